// ReportOutput.h - the lines of a report run as a print file of one of the six types,
// or as pages on the print surface. The pages and Text Format, which wrap values onto further
// lines, raise 7 where those lines would pass kReportWrapBytes, before they are made.
#pragma once

#include "platform/print/ReportRun.h"

#include <QByteArray>

namespace print {

class PrintSurface;

// The print file types by their codes (the Reports window's item data).
enum ReportFileType : int {
    RecordFormat = 0,     // fixed-width columns at their widths, one record a line
    TabSeparated = 1,     // a heading line and one record a line, values between tabs
    TextFormat = 2,       // the printed pages as plain text, pages split by form feeds
    DifFormat = 3,        // Data Interchange Format
    CommaSeparated = 4,   // a heading line and one record a line, values quoted as needed
    TabSeparatedText = 6, // every line of the printed report, cells between tabs
};
bool isReportFileType(int code);

// What a further line of a wrapped value costs in Text Format, charged against kReportWrapBytes.
qint64 textFormatLineBytes(const QList<ReportColumn> &columns);

// The print file's contents (UTF-8). Records in the data file types (0, 1, 3, 4) lead with
// their group's value when the report is grouped.
QByteArray reportFileBytes(const ReportResult &result, int type);

// Lays the report out as a new document on the surface: the title in every page's header,
// the page number in its footer, the column headings on every page, then the lines. The
// caller ends the document.
void drawReport(PrintSurface &surface, const ReportResult &result);

} // namespace print
