// BiffWriter.h - a small Excel 5.0 (BIFF5) or Excel 97 (BIFF8) workbook in an OLE2
// compound file, written by the tests since no sample file may be committed: workbook
// globals (code page, fonts, formats with a date format, the sheet list) and one stream
// part per worksheet with text, number and date cells.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace sourcetest {

// Cells by row and column; an invalid QVariant leaves the cell out. Texts are written in
// Windows-1252, numbers as doubles, QDate and QDateTime values as dates.
struct BiffSheet {
    QString name;
    QList<QVariantList> rows;
};

struct BiffOptions {
    bool protectedWorkbook = false; // a FILEPASS record: the workbook is encrypted
    bool biff8 = false;             // Excel 97: Unicode texts, the stream named "Workbook"
};

QByteArray biff5Workbook(const QList<BiffSheet> &sheets, const BiffOptions &options = {});

// The same stream wrapped in an OLE2 compound file, for tests that want other content.
QByteArray compoundFile(const QByteArray &stream, const QString &streamName);

} // namespace sourcetest
