// ReportFile.h - a report as its .rpt file describes it: a title, one query over the
// export database, the columns to show, an optional grouping with its heading, count
// and sums, and the order of the rows. The file is sectioned text ("[Report]",
// "[Group]", "[Column1]".."[ColumnN]") that users may write themselves.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace print {

enum class ReportAlign { Left, Right, Center };
// How a column shows its value: as stored, a whole or a decimal number, money with two
// decimals, a date (the export keeps dates as day numbers), or Y/N for a flag.
enum class ReportFormat { Text, Integer, Number, Money, Date, YesNo };

struct ReportColumn {
    QString heading;
    QString field;
    int width = 12; // characters
    ReportAlign align = ReportAlign::Left;
    ReportFormat format = ReportFormat::Text;
};

struct ReportGroup {
    QString field;
    QString key;       // what tells two groups apart (default: field): devices may share a name
    QString label;     // heading of the group's column in the data files (default: field)
    QString heading;   // the line above each group, %1 = the group's value
    QString footer;    // the line below each group, %1 = its row count; empty: none
    QString footerOne; // the footer of a group of one row (default: footer)
    QString empty;     // what a group without a value shows as its value
    ReportFormat format = ReportFormat::Text; // how the group's value shows
    QStringList sums; // fields of numeric columns summed below each group and at the end
};

struct ReportSortKey {
    QString field;
    bool descending = false;
};

struct ReportDefinition {
    QString fileName; // the file's name, for the texts of errors
    QString title;
    QString query;
    QList<ReportColumn> columns;
    std::optional<ReportGroup> group;
    QList<ReportSortKey> sort;
    QString total;       // the last line, %1 = the row count; empty: none
    QString totalOne;    // the last line when there is one row (default: total)
    int orientation = 0; // 0 portrait, 1 landscape
};

// Reads outside input: any bytes give a definition or raise vb error 321 (invalid file
// format) whose text names the file, the section and what is wrong. name: the file's
// name for those texts.
ReportDefinition parseReportFile(const QByteArray &source, const QString &name);
// The file itself: a missing file raises 53 and an unreadable one 75, naming it.
ReportDefinition readReportFile(const QString &path);

} // namespace print
