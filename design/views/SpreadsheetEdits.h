// SpreadsheetEdits.h - an edited cell of the device or media grid written back to what
// its row shows: device fields through the item's surrogate, media fields to the
// framework media of the segment's logical media. Texts are read as dates and numbers
// by the user's locale; a text that cannot be read, or a value the object refuses,
// is a refusal (false, logged) and changes nothing.
#pragma once

#include <QDate>
#include <QString>

namespace controls {
class GridModel;
}

namespace kvdesign {

class cSheetWindow;
struct RowTexts;

// Writes field (the column key) of the item at itemPosition of the window's
// ScreenObjects; true when written.
bool DvcUpdateField(cSheetWindow &window, qint64 itemPosition, int field, const QString &text);
// Writes field of the segment at segmentPosition of the window's Medias; the Calculate
// Length and Length fields also rewrite each other's cell in the segment's row of grid.
bool MedUpdateField(cSheetWindow &window, controls::GridModel &grid, int row, const RowTexts &texts,
                    qint64 segmentPosition, int field, const QString &text);

// A date as the user types it: the locale's short and long forms (the short one with
// two or four digits of the year) and ISO; error 13 when it is none of them.
QDate dateFromUserText(const QString &text);

} // namespace kvdesign
