// ReportFileWriters.cpp - the six print file types of a report run.
#include "platform/print/ReportOutput.h"

#include <algorithm>

namespace print {

namespace {

// All lines of a page, with the title, the blank line after it and the column headings included.
constexpr int kTextLinesPerPage = 60;

// Keeps a value on one line and within one tab-separated cell. Each character is replaced by one
// blank, so the length stays the same and a CR LF pair becomes two blanks.
QString cleanCell(const QString &text) {
    QString cell = text;
    for (QChar &c : cell)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return cell;
}

// Works on its own copy of the text. A text of blanks only becomes empty.
QString rstripped(QString text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].isSpace())
        --n;
    text.truncate(n);
    return text;
}

// Gives exactly `width` characters for a positive width: the text is cleaned, cut on the right if
// too long, then filled with blanks. Line breaks go before the cut, so that they count as the
// blanks they become.
QString padded(const QString &text, int width, ReportAlign align) {
    const QString cut = cleanCell(text).left(width);
    switch (align) {
    case ReportAlign::Right:
        return cut.rightJustified(width);
    case ReportAlign::Center: {
        // An odd blank goes to the right: "abc" in 10 gets (10 - 3) / 2 = 3 blanks before it and 4
        // after it.
        const qsizetype before = (width - cut.size()) / 2;
        return (QString(before, u' ') + cut).leftJustified(width);
    }
    case ReportAlign::Left:
        break;
    }
    return cut.leftJustified(width);
}

// The heading and the records of the data file types, the group's value leading.
struct Records {
    // Entry i here, heading i and cell i of a row belong together, and recordFormat() and
    // difFormat() index the columns by the cell's position. In a grouped report entry 0 is the
    // group's column.
    QList<ReportColumn> columns;
    QStringList headings;
    QList<QStringList> rows;
};

// Flattens the report for programs that read data: group headings, footers and totals are left
// out, and each record carries its group's value instead, so that it can be understood alone.
Records recordsOf(const ReportResult &result) {
    const ReportDefinition &definition = result.definition;
    Records records;
    const bool grouped = definition.group.has_value();
    if (grouped) {
        // Alignment and format keep their defaults, left and text, so difFormat() writes the
        // group's value as a string even if it looks like a number.
        ReportColumn group;
        group.heading = definition.group->label;
        group.field = definition.group->field;
        // Only recordFormat() pads and cuts by this width; the other data types write the value
        // whole.
        group.width = 20;
        records.columns.append(group);
    }
    records.columns.append(definition.columns);
    // A column without a heading is named by its field here, whereas headingLines() leaves its
    // place blank.
    for (const ReportColumn &column : std::as_const(records.columns))
        records.headings.append(column.heading.isEmpty() ? column.field : column.heading);
    records.rows.reserve(result.rowCount);
    for (const ReportLine &line : result.lines) {
        if (line.kind != ReportLine::Row)
            continue;
        QStringList row;
        if (grouped)
            row.append(line.group);
        row.append(line.cells);
        records.rows.append(std::move(row));
    }
    return records;
}

// Quotes a cell only where needed, and doubles the quotes inside: 5" pipe becomes "5"" pipe". Line
// breaks stay in the value, since the quotes hold it together. Blanks at either end are quoted so
// that they are seen to belong to the value.
QString csvCell(const QString &text) {
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r') || text.startsWith(u' ') || text.endsWith(u' ');
    if (!quote)
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// The separator decides the rest: a comma brings quoting and CR LF line ends, any other separator
// brings cleaned cells and LF. Without quoting, a tab left inside a value would shift all the
// cells after it.
QString separated(const Records &records, QChar separator) {
    QString out;
    const QString lineEnd = separator == u',' ? QStringLiteral("\r\n") : QStringLiteral("\n");
    auto write = [&](const QStringList &cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                out += separator;
            out += separator == u',' ? csvCell(cells[i]) : cleanCell(cells[i]);
        }
        out += lineEnd;
    };
    write(records.headings);
    for (const QStringList &row : records.rows)
        write(row);
    return out;
}

// Fixed places instead of separators: with widths 20 and 12 the second cell starts at character 21
// of every line. Trailing blanks are therefore kept, and headings are cut to the width like
// values.
QString recordFormat(const Records &records) {
    QString out;
    auto write = [&](const QStringList &cells) {
        for (qsizetype i = 0; i < cells.size(); ++i)
            out += padded(cells[i], records.columns[i].width, records.columns[i].align);
        out += u'\n';
    };
    write(records.headings);
    for (const QStringList &row : records.rows)
        write(row);
    return out;
}

// DIF is read line by line, so a break inside a string would upset the lines that follow; cleaning
// comes before quoting.
QString difString(const QString &text) {
    return u'"' + cleanCell(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// Dates are not among them, so a DIF file holds them as text in the form the report shows.
bool numericFormat(ReportFormat format) {
    return format == ReportFormat::Integer || format == ReportFormat::Number || format == ReportFormat::Money;
}

QString difFormat(const Records &records, const QString &title) {
    QString out;
    const QString crlf = QStringLiteral("\r\n");
    // A header item is three lines: its topic, "0," with a number, and a quoted string.
    auto item = [&](const QString &topic, qsizetype number, const QString &text) {
        out += topic + crlf + QStringLiteral("0,%1").arg(number) + crlf + text + crlf;
    };
    auto cell = [&](const QString &text, const ReportColumn &column) {
        bool ok = false;
        // The cells are already formatted for reading, so the commas between thousands go first:
        // "1,234.50" is written as 0,1234.5 with the line V. An empty cell or one that is no
        // number leaves ok false and is written as a string, as is every cell of a column that is
        // not numeric.
        const double number = numericFormat(column.format) ? QString(text).remove(u',').toDouble(&ok) : 0.0;
        if (ok)
            out += QStringLiteral("0,%1").arg(number, 0, 'g', 15) + crlf + QStringLiteral("V") + crlf;
        else
            out += QStringLiteral("1,0") + crlf + difString(text) + crlf;
    };
    item(QStringLiteral("TABLE"), 1, difString(title));
    item(QStringLiteral("VECTORS"), records.columns.size(), QStringLiteral("\"\""));
    // One more than the records, for the heading row: 10 records give 11 tuples. The count has to
    // match the rows written below.
    item(QStringLiteral("TUPLES"), records.rows.size() + 1, QStringLiteral("\"\""));
    out += QStringLiteral("DATA") + crlf + QStringLiteral("0,0") + crlf + QStringLiteral("\"\"") + crlf;
    auto row = [&](const QStringList &cells, bool heading) {
        out += QStringLiteral("-1,0") + crlf + QStringLiteral("BOT") + crlf;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // Headings skip cell(), which would turn a heading such as "2024" over a numeric
            // column into a number.
            if (heading)
                out += QStringLiteral("1,0") + crlf + difString(cells[i]) + crlf;
            else
                cell(cells[i], records.columns[i]);
        }
    };
    row(records.headings, true);
    for (const QStringList &cells : records.rows)
        row(cells, false);
    out += QStringLiteral("-1,0") + crlf + QStringLiteral("EOD") + crlf;
    return out;
}

// The lines of the printed report, cells padded to their columns (or between tabs). A row
// whose values go on to further lines is a block of lines that a page keeps together; every
// other line is a block of its own.
struct PrintedLines {
    QStringList lines;
    // Ascending indexes into lines. A block ends where the next begins, the last one at the end of
    // lines.
    QList<qsizetype> blocks; // where each block begins
};

PrintedLines reportLines(const ReportResult &result, bool tabs) {
    const QList<ReportColumn> &columns = result.definition.columns;
    QList<int> widths;
    for (const ReportColumn &column : columns)
        widths.append(column.width);
    // One allowance serves all rows of the report, and it is given the memory that one further
    // line costs.
    ReportWrapAllowance allowance(result.definition.fileName, textFormatLineBytes(columns));
    PrintedLines printed;
    // A starting size, not a limit: wrapped rows and sums add lines beyond it.
    printed.lines.reserve(result.lines.size() + 8);
    printed.blocks.reserve(result.lines.size() + 8);
    const auto block = [&](const QString &first) {
        // The index is taken before the line is appended, so it is that line's own.
        printed.blocks.append(printed.lines.size());
        printed.lines.append(first);
    };
    // Puts one blank between cells: widths 5 and 3 make 9 characters before the end is stripped.
    // An empty cell still fills its width, which keeps the cells after it in their columns. The
    // cells come through a function, so whole and wrapped rows share this code.
    const auto padLine = [&](qsizetype cells, const auto &cellAt) {
        QString text;
        for (qsizetype i = 0; i < cells; ++i)
            text += (i > 0 ? QStringLiteral(" ") : QString()) +
                    padded(cellAt(i), columns[i].width, columns[i].align);
        return rstripped(text);
    };
    auto row = [&](const QStringList &cells) {
        // Between tabs a value is neither cut nor wrapped, however wide it is.
        if (tabs) {
            QStringList clean;
            for (const QString &c : cells)
                clean.append(cleanCell(c));
            block(clean.join(u'\t'));
            return;
        }
        if (fitsReportColumns(cells, widths)) {
            block(padLine(cells.size(), [&](qsizetype i) { return cells[i]; }));
            return;
        }
        const QList<QStringList> wrapped = allowance.wrap(cells, widths);
        const int height = reportRowHeight(wrapped);
        // Line by line across the cells: wrapped[i] holds the lines of cell i, and a cell with
        // fewer lines than the row gives empty text for the rest.
        for (int line = 0; line < height; ++line) {
            const QString text = padLine(wrapped.size(), [&](qsizetype i) {
                return line < wrapped[i].size() ? wrapped[i][line] : QString();
            });
            // Only the first line opens a block; the others are appended without an index and so
            // belong to it.
            if (line == 0)
                block(text);
            else
                printed.lines.append(text);
        }
    };
    for (const ReportLine &line : result.lines) {
        switch (line.kind) {
        case ReportLine::Row:
            row(line.cells);
            break;
        case ReportLine::GroupHeading:
            block(cleanCell(line.text));
            break;
        case ReportLine::GroupFooter:
        case ReportLine::Total:
            if (!line.text.isEmpty())
                block(cleanCell(line.text));
            // Sums follow the text as a row of their own, and only if there is one to show;
            // otherwise a blank line would appear.
            if (std::any_of(line.cells.cbegin(), line.cells.cend(),
                            [](const QString &c) { return !c.isEmpty(); }))
                row(line.cells);
            break;
        }
    }
    return printed;
}

// Gives one line between tabs, and otherwise two, the second ruling off each column: widths 5 and
// 3 give "----- ---". textFormat() takes the number of lines from its page.
QStringList headingLines(const ReportResult &result, bool tabs) {
    const QList<ReportColumn> &columns = result.definition.columns;
    QStringList headings, rules;
    for (const ReportColumn &column : columns) {
        headings.append(tabs ? cleanCell(column.heading)
                             : padded(column.heading, column.width, column.align));
        rules.append(QString(column.width, u'-'));
    }
    if (tabs)
        return {headings.join(u'\t')};
    return {rstripped(headings.join(u' ')), rules.join(u' ')};
}

QString textFormat(const ReportResult &result) {
    const PrintedLines body = reportLines(result, false);
    const QStringList headings = headingLines(result, false);
    const QString title = cleanCell(result.definition.title);
    QString out;
    // Body lines to a page: 60 less the title, its blank line and two heading lines leaves 56.
    const qsizetype perPage = kTextLinesPerPage - 2 - headings.size();
    qsizetype onPage = 0;
    const auto startPage = [&] {
        // The form feed goes between pages, so none stands before the first.
        if (!out.isEmpty())
            out += u'\f';
        out += title + u'\n' + u'\n';
        for (const QString &heading : headings)
            out += heading + u'\n';
        onPage = 0;
    };
    // Called before the loop, so a report without lines still has its title and headings.
    startPage();
    for (qsizetype b = 0; b < body.blocks.size(); ++b) {
        const qsizetype first = body.blocks[b];
        // With 56 lines to a page and 54 used, a block of 4 moves to the next page whole. A block
        // of 60 fits no page, so after 10 lines it starts at once: 46 lines fill this page and 14
        // go on the next.
        const qsizetype end = b + 1 < body.blocks.size() ? body.blocks[b + 1] : body.lines.size();
        // A block that does not fit the page's rest starts the next, unless no page holds it.
        if (onPage > 0 && onPage + (end - first) > perPage && end - first <= perPage)
            startPage();
        for (qsizetype line = first; line < end; ++line) {
            // Reached only within a block longer than a page. The page is turned when a line is
            // waiting, so a full last page is not followed by an empty one.
            if (onPage == perPage)
                startPage();
            out += body.lines[line] + u'\n';
            ++onPage;
        }
    }
    return out;
}

// The report as printed, with title, group headings, footers and totals, but with tabs in place of
// padding and without pages.
QString tabSeparatedText(const ReportResult &result) {
    QStringList lines{cleanCell(result.definition.title)};
    lines.append(headingLines(result, true));
    lines.append(reportLines(result, true).lines);
    return lines.join(u'\n') + u'\n';
}

} // namespace

// A further line as wide as the columns, held as a line of its own, again in the file's text
// (which may take twice its size as it grows) and once more as UTF-8.
qint64 textFormatLineBytes(const QList<ReportColumn> &columns) {
    qint64 chars = 0;
    for (const ReportColumn &column : columns)
        chars += column.width + 1; // a blank after it, or the line's end
    // Seven bytes a character: 2 for the line itself, 4 for the file's text at twice its size and
    // 1 in UTF-8. Widths 12 and 20 make 34 characters, hence 100 + 238 = 338 bytes.
    return 100 + 7 * chars;
}

// Code 5 lies inside the range but names no type. Each code accepted here needs a case in
// reportFileBytes(), whose default returns no bytes.
bool isReportFileType(int code) {
    return code >= RecordFormat && code <= TabSeparatedText && code != 5;
}

// The record, tab, DIF and comma types are built from recordsOf(); the two text types follow the
// report's own lines, groups and totals included.
QByteArray reportFileBytes(const ReportResult &result, int type) {
    switch (type) {
    case RecordFormat:
        return recordFormat(recordsOf(result)).toUtf8();
    case TabSeparated:
        return separated(recordsOf(result), u'\t').toUtf8();
    case TextFormat:
        return textFormat(result).toUtf8();
    case DifFormat:
        return difFormat(recordsOf(result), result.definition.title).toUtf8();
    case CommaSeparated:
        return separated(recordsOf(result), u',').toUtf8();
    case TabSeparatedText:
        return tabSeparatedText(result).toUtf8();
    default:
        return {};
    }
}

} // namespace print
