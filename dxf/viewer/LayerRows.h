// LayerRows.h - the layer table as the rows of the layer dialog's grid, and the grid's
// rows written back into the layer table.
#pragma once

#include <QList>
#include <QString>

namespace kvdxf {

class DrawingTables;

// Dialogs refuse a drawing with more layers than this.
inline constexpr int kMaxEditableLayers = 2000;

struct LayerRow {
    QString name;  // the layer's name, padded with blanks to 20 characters
    QString color; // the Windows RGB value as a decimal whole number
    QString onOff; // strOn or strOff
};

// One row per layer, from layer 1.
QList<LayerRow> LayerRows(const DrawingTables &tables, const QString &strOn, const QString &strOff);

// Writes colour and state of each row into layer 1, 2, ...: a state is on (-1) when the
// row's text equals strOn without regard to case, else off (0). Every colour is checked
// before anything is written, so a colour that is not a whole number (error 13, or 6
// when too large) changes no layer; the error names the layer.
void WriteLayerRows(DrawingTables &tables, const QList<LayerRow> &rows, const QString &strOn);

} // namespace kvdxf
