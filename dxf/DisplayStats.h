// DisplayStats.h - the text of the drawing statistics that the viewer's Properties
// command shows: counts of the tables and the drawing extents.
#pragma once

#include <QString>

namespace kvdxf {

class DrawingTables;

// The statistics of the tables after a load of FileName, one line per figure.
QString DisplayStatsText(const DrawingTables &tables, const QString &FileName);

} // namespace kvdxf
