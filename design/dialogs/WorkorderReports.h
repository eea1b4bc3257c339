// WorkorderReports.h - the content of the work-order and bill-of-materials windows and
// prints, read from a design's work-order log and devices.
#pragma once

#include "design/dialogs/Report.h"

namespace kvf {
class FrameworkDesignSheet;
class KFWLog;
} // namespace kvf

namespace kvdesign {

// The named workorder with its engineer, comment, start and entries; every workorder of
// the log when name is empty.
Report workorderReport(const kvf::KFWLog &log, const QString &name, const QString &designName);

// The design's devices, each followed by the cards in its slots, with manufacturer, part
// number, name and price, and the total of the prices known. A device or card without
// a price shows "no price" and adds nothing to the total.
Report billOfMaterials(kvf::FrameworkDesignSheet &sheet);

// The text an entry kind of the log shows ("Connect" -> "Connected").
QString entryKindText(const QString &kind);

} // namespace kvdesign
