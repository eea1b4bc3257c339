// DisplayStats.cpp - the statistics message of the loaded drawing.
#include "dxf/DisplayStats.h"

#include "dxf/DxfReader.h"
#include "dxf/ErrorReporter.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

namespace kvdxf {

// Builds the statistics of a loaded drawing as one text, read from the tables without changing
// them, and shows it as an information message. The text function needs no reader, so it can be
// called on any tables; the reader's method passes its own tables and turns a VbError into an
// error report.
QString DisplayStatsText(const DrawingTables &tables, const QString &FileName) {
    const QString LB = QStringLiteral("\n");
    auto count = [](int n) { return vb::FormatNumber(n, QStringLiteral("#,##0")); };
    // Coordinates keep at most two decimals, so 1234.567 reads 1,234.57.
    auto place = [](float v) { return vb::FormatNumber(double(v), QStringLiteral("#,##0.##")); };
    const WorldWindow &e = tables.DrawingExtents;
    // Blocks and attributes are written without grouping: 1200 lines read 1,200 but 1200 blocks
    // read 1200.
    return FileName + LB + LB +                                       //
           "Entities: " + count(tables.NumEntities()) + LB +          //
           "Lines: " + count(tables.NumLines()) + LB +                //
           "Polylines: " + count(tables.NumPolySegments()) + LB +     //
           "Arcs and circles: " + count(tables.NumArcs()) + LB +      //
           "Solids: " + count(tables.NumSolids()) + LB +              //
           "Text: " + count(tables.NumTexts()) + LB +                 //
           "Layers: " + count(tables.NumLayers()) + LB +              //
           "Blocks: " + QString::number(tables.NumBlocks()) + LB +    //
           "Attributes: " + QString::number(tables.NumAttributes()) + //
           LB + LB +                                                  //
           "Left: " + place(e.Left) + LB +                            //
           "Top: " + place(e.Top) + LB +                              //
           "Right: " + place(e.Right) + LB +                          //
           "Bottom: " + place(e.Bottom) + LB;
}

void DxfReader::DisplayStats(const QString &FileName) {
    try {
        m_reporter.feedback().showMessage(DisplayStatsText(m_tables, FileName), vb::vbInformation);
    } catch (const vb::VbError &e) {
        // The pointer is restored before the error is reported. Exceptions other than VbError pass
        // on to the caller.
        m_reporter.feedback().restorePointer();
        m_reporter.ReportError("DisplayStats", "Dxfin275", e);
    }
}

} // namespace kvdxf
