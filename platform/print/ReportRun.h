// ReportRun.h - a report run over a data file: its query run where it can only read,
// the rows put in order, grouped, counted and summed, and every value formatted as
// its column says. Every output (pages, print files) is made from the lines this gives.
#pragma once

#include "platform/print/ReportFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace print {

struct ReportLine {
    enum Kind { GroupHeading, Row, GroupFooter, Total };
    Kind kind = Row;
    QString text;      // a heading, footer or total line: its text
    QStringList cells; // a row: each column's text; a footer or total: sums under their columns
    QString group;     // a row: its group's value as shown
};

struct ReportResult {
    ReportDefinition definition;
    QList<ReportLine> lines;
    int rowCount = 0;
};

// The most a run holds of the rows its query gives, counted as their values take memory
// (a million rows of a few short fields, some 20,000 pages): the rows, and the lines laid
// out from them, are held while the program and its designs go on beside them, and a
// query that joins a table to itself a few times gives more rows than any report means.
inline constexpr qint64 kReportRowBytes = 128 * 1024 * 1024;

// Runs the definition's query over dataFile on a read-only connection that allows one
// reading statement only. A missing file, a query that fails or tries to write, or a
// field the query does not return raise the database engine's or 321's error with a text
// that names the cause; a query that gives more than kReportRowBytes of rows raises 7.
ReportResult runReport(const ReportDefinition &definition, const QString &dataFile);

// A stored value as a column of that format shows it (Null: empty, or "N" for a flag).
QString formatReportValue(const QVariant &value, ReportFormat format);

// True when the text is the one line it takes in a column `chars` characters wide.
bool fitsReportColumn(const QString &text, int chars);
// The same for each cell of a row, cell i in a column chars[i] wide: most rows fit.
bool fitsReportColumns(const QStringList &cells, const QList<int> &chars);
// The lines a wrapped row takes: those of its tallest cell, at least one.
int reportRowHeight(const QList<QStringList> &wrapped);

// The most that the further lines of a run's wrapped values may take where an output lays them
// out (each value's first line is its row's, held within kReportRowBytes): a value of a few
// million short words in a narrow column would otherwise go on to a line a word.
inline constexpr qint64 kReportWrapBytes = 128 * 1024 * 1024;

// Wraps the rows of one output of a run and charges their further lines against
// kReportWrapBytes, each at what it holds there: `lineBytes`, and `charBytes` for each of its
// characters. A row whose lines would pass the bound raises 7 before its lines are made.
class ReportWrapAllowance {
public:
    ReportWrapAllowance(const QString &reportFileName, qint64 lineBytes, qint64 charBytes = 0);

    // Each cell of the row as the lines it takes in a column chars[i] characters wide, where a
    // page or a text file shows it: a line for each line of its text, each broken where a line
    // may break (after blanks and hyphens, between ideographs) into lines of at most chars[i]
    // characters, a word longer than that broken between its characters. Blanks at a break are
    // left out, and so are cells beyond the columns. The lines beyond each cell's first are
    // charged.
    QList<QStringList> wrap(const QStringList &cells, const QList<int> &chars);
    // The lines the row takes (reportRowHeight), nothing charged.
    int height(const QStringList &cells, const QList<int> &chars) const;

private:
    // The most lines beyond its first that a cell may take while the allowance lasts.
    qsizetype linesLeft() const;
    [[noreturn]] void refuse(qsizetype lines) const;

    QString m_fileName;
    qint64 m_lineBytes, m_charBytes;
    qint64 m_lines = 0; // further lines charged
    qint64 m_bytes = 0; // what they hold
};

} // namespace print
