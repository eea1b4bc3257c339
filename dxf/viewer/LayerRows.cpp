// LayerRows.cpp - layer table to grid rows and back.
#include "dxf/viewer/LayerRows.h"

#include "dxf/DrawingTables.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

namespace kvdxf {

// Moves layers between the drawing tables and editable grid rows, one text form each way. Row i of
// the zero-based list stands for layer i + 1, so the rows must keep their order between the two
// calls, and both calls need the same on text.
QList<LayerRow> LayerRows(const DrawingTables &tables, const QString &strOn, const QString &strOff) {
    QList<LayerRow> rows;
    const int count = tables.NumLayers();
    rows.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const LayerRecord &layer = tables.Layers[i];
        // Padding only lengthens: a name over 20 characters stays whole.
        rows.append({layer.Name.leftJustified(20, QLatin1Char(' ')), QString::number(layer.Color),
                     layer.State == -1 ? strOn : strOff});
    }
    return rows;
}

void WriteLayerRows(DrawingTables &tables, const QList<LayerRow> &rows, const QString &strOn) {
    // The shorter side sets the count, so surplus rows are ignored and surplus layers keep their
    // values.
    const int count = std::min(int(rows.size()), tables.NumLayers());
    // All colours are parsed into this list first; the second loop, the only one that writes,
    // starts once none has failed.
    QList<int> colors;
    colors.reserve(count);
    for (int i = 0; i < count; ++i) {
        try {
            colors.append(vb::CLng(QVariant(rows[i].color.trimmed())));
        } catch (const vb::VbError &e) {
            vb::raise(e.number(), QStringLiteral("The colour \"%1\" of layer %2 (%3) is not a whole number.")
                                      .arg(rows[i].color, QString::number(i + 1), rows[i].name.trimmed()));
        }
    }
    for (int i = 0; i < count; ++i) {
        LayerRecord &layer = tables.Layers[i + 1];
        layer.Color = colors[i];
        layer.State = rows[i].onOff.compare(strOn, Qt::CaseInsensitive) == 0 ? -1 : 0;
    }
}

} // namespace kvdxf
