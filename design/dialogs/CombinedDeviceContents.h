// CombinedDeviceContents.h - what the combined-device dialogs decide without a window:
// the candidate primary devices of a selection, the rows of a combined device's contents
// list, and taking a combined device apart again on its sheet window.
#pragma once

#include "design/model/ObjectDialogs.h"

#include <QList>
#include <QString>
#include <memory>

namespace kvf {
class FrameworkAggregate;
class FrameworkPort;
} // namespace kvf

namespace kvdesign {

class cSheetWindow;

// The error raised when a selection holds no device.
inline constexpr int kNoDevicesInSelection = 3001;

// The entries of the primary device list for the selected items (each entry's ItemData
// the 1-based position of its item in the selection), the identifier of a combined
// device among them (empty when none) and the entry of its primary member (-1 when
// none). Error 3001 "No devices." when no entry results.
AggOptsAnswer PrimaryDeviceChoices(const QList<cScreenObject *> &selected);

// One row of the contents list: member rows first (data: the member's index), a
// separator " " (data -1), then three rows per internal media (data: its index).
struct ContentsRow {
    enum Kind { Member, Separator, Media } kind;
    QString text;
    int ItemData;
};
QList<ContentsRow> CombinedDeviceRows(const kvf::FrameworkAggregate &aggregate);
// A port as the contents list names it: its device's identifier, manufacturer tag and
// name and the port's place, joined by blanks.
QString DescFromPort(const kvf::FrameworkPort &port);

// Takes the combined device apart on the window: each member becomes a device item
// again, in a row 32 pixels (at the item's zoom) apart centred on the combined item's
// left edge along its top; media ends on the combined item move to the member they
// belong to; internal media are drawn again; the combined item and its aggregate go.
void UncombineAggregate(cSheetWindow &window, const std::shared_ptr<kvf::FrameworkAggregate> &aggregate);

} // namespace kvdesign
