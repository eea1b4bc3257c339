// SpreadsheetRows.h - the cell texts of one row of the spreadsheet view: a device item,
// a media segment, or one personality of a port. A row is built whole before it is
// added, so a value that cannot be read leaves no half row behind: the builder raises
// and the caller skips the row.
#pragma once

#include "platform/framework/DeviceParts.h"

#include <QString>
#include <QStringList>

namespace kvdesign {

class cDesignSheet;
class cScreenObject;
class SheetSegment;

// The texts a form loads once and every row uses.
struct RowTexts {
    QString strYes;   // text 2396
    QString strNo;    // text 2397
    QString strTConn; // text 3628, "%1" the personality
    QString strNotBindable; // text 3708
    static RowTexts load();
};

// The next cell of a row: text, a tab, next. A tab inside a value would move every
// later cell one column on, so it becomes a blank.
QString AddField(const QString &text, const QString &next);
// A row's line from its cells, as the grid takes it.
QString rowLine(const QStringList &cells);

// A yes/no value as strYes or strNo.
QString SayX(const QVariant &value, const RowTexts &texts);
// A date as the user's short date; empty before 1 January 1920 (day 7306) and for an
// unset or unreadable date.
QString CleanDate(const QVariant &value);

// The header cells of the device grid: the titles, with the design's user-field titles.
QStringList deviceHeader(const cDesignSheet *design);
QStringList mediaHeader();
QStringList fixedPortHeader();

// The cells of an item's device row (kind 1 or 6), the row number first. Raises what the
// surrogate raises.
QStringList deviceRowCells(const cScreenObject &item, int rowNumber, const RowTexts &texts);
// The cells of a segment's media row.
QStringList mediaRowCells(const SheetSegment &segment, int rowNumber, const RowTexts &texts);
// A device's identifier, read once for the rows of all its ports.
struct KnownIdentifier {
    const kvf::FrameworkDevice *device = nullptr;
    QString text;
};
// The row number and the six fixed cells of a port row for a personality (1, or 2 for the
// second row of a T-connector port); known: the identifier of the port's device when the
// caller has it.
QStringList portRowCells(const kvf::PortPtr &port, int rowNumber, int personality, const RowTexts &texts,
                         const KnownIdentifier *known = nullptr);

} // namespace kvdesign
