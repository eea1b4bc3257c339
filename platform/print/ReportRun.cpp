// ReportRun.cpp - query, order, groups and sums of a report run.
#include "platform/print/ReportRun.h"

#include "platform/dao/JetSql.h"
#include "platform/dao/Sqlite.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"

#include <QDateTime>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace print {

namespace {

// The values a run needs of one result row, in the order of the fields it asked for.
using ReportRow = QVariantList;

// Only these three types count as numbers here. A text of digits is still a text, so it sorts
// after the real numbers.
bool isNumber(const QVariant &value) {
    const int type = value.typeId();
    return type == QMetaType::LongLong || type == QMetaType::Double || type == QMetaType::Int;
}

// Nulls first, numbers before texts, numbers by value, texts without regard to case.
int compareValues(const QVariant &a, const QVariant &b) {
    // A null sorts before a value (0 - 1 = -1), and two nulls are equal, so rows with a null group
    // value fall together.
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    const bool numberA = isNumber(a), numberB = isNumber(b);
    if (numberA && numberB) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (numberA != numberB)
        return numberA ? -1 : 1;
    // Texts that differ only in case are equal, both for the order and for sameGroup, so "North"
    // and "NORTH" share a group.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

// What a held row and each of its values cost in memory, about: the lines laid out from
// them take as much again.
constexpr qint64 kRowCost = 64;
// A text is charged two bytes a character: one of 10 characters costs 32 + 24 + 20 = 76, a number
// 32.
qint64 valueCost(const QVariant &value) {
    constexpr qint64 kValueCost = 32;
    switch (value.typeId()) {
    case QMetaType::QString:
        return kValueCost + 24 + 2 * value.toString().size();
    case QMetaType::QByteArray:
        return kValueCost + 24 + value.toByteArray().size();
    default:
        return kValueCost;
    }
}

// Runs a report in three steps that share m_fields and m_rows. Each held row has its values in the
// order of m_fields, and the m_...At members hold places in that list. The definition is held by
// reference and must outlive the runner.
class ReportRunner {
public:
    ReportRunner(const ReportDefinition &definition, const QString &dataFile)
        : m_definition(definition), m_dataFile(dataFile) {}

    ReportResult run() {
        readRows();
        sortRows();
        return layOut();
    }

private:
    // The place of a field in m_fields, added on first use.
    int need(const QString &field) {
        // Names are matched without regard to case, so a field that is both shown and summed gets
        // one place. sumCells depends on this to find the column of a sum.
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
                return i;
        m_fields.append(field);
        return int(m_fields.size() - 1);
    }

    void readRows() {
        // Every field must be registered before the query's columns are matched below, because
        // m_fields decides what is read from each row and in what order.
        for (const ReportColumn &column : m_definition.columns)
            m_columnAt.append(need(column.field));
        if (m_definition.group) {
            m_groupAt = need(m_definition.group->field);
            m_groupKeyAt = need(m_definition.group->key);
            for (const QString &sum : m_definition.group->sums)
                m_sumAt.append(need(sum));
        }
        for (const ReportSortKey &key : m_definition.sort)
            m_sortAt.append(need(key.field));

        dao::refuseOtherReadingForms(m_definition.query);
        const dao::ConnectionPtr conn = dao::openFilterConnection(m_dataFile);
        dao::Statement statement(conn, m_definition.query);
        QList<int> resultAt;
        // Finds each field's column in the query's result, the first one where a name comes twice.
        // A missing field is raised here, before a row is read.
        for (const QString &field : std::as_const(m_fields)) {
            int found = -1;
            for (int i = 0; i < statement.columnCount() && found < 0; ++i)
                if (statement.columnName(i).compare(field, Qt::CaseInsensitive) == 0)
                    found = i;
            if (found < 0)
                vb::raise(
                    vb::Err::InvalidFileFormat,
                    QStringLiteral("The report file %1 shows the field %2, which its query does not return")
                        .arg(m_definition.fileName, field));
            resultAt.append(found);
        }
        qint64 held = 0;
        while (statement.step()) {
            ReportRow row;
            row.reserve(resultAt.size());
            held += kRowCost;
            for (int at : std::as_const(resultAt)) {
                row.append(statement.value(at));
                held += valueCost(row.constLast());
            }
            m_rows.append(std::move(row));
            // Checked after each row, so the memory held passes the limit by one row at most. A
            // row of one number and a 10-character text adds 64 + 32 + 76 = 172 bytes.
            if (held > kReportRowBytes)
                vb::raise(vb::Err::OutOfMemory,
                          QStringLiteral("The report file %1 gives more rows than a report can hold: %2 rows "
                                         "took more than %3 MB and it had not ended. Narrow its query")
                              .arg(m_definition.fileName)
                              .arg(m_rows.size())
                              .arg(kReportRowBytes / (1024 * 1024)));
        }
        // All rows are in m_rows by now, so sorting and layout need neither the statement nor the
        // connection.
        statement.reset();
        conn->close();
    }

    void sortRows() {
        QList<QPair<int, bool>> keys;
        // The group's fields come before the report's own sort keys, which keeps the rows of a
        // group next to each other. layOut finds groups by comparing neighbours and would open the
        // same group twice without this.
        if (m_groupAt >= 0) {
            keys.append({m_groupAt, false});
            if (m_groupKeyAt != m_groupAt)
                keys.append({m_groupKeyAt, false});
        }
        for (int i = 0; i < m_sortAt.size(); ++i)
            keys.append({m_sortAt[i], m_definition.sort[i].descending});
        // With no group and no sort keys, the rows stay in the order the query gave them.
        if (keys.isEmpty())
            return;
        // The sort is stable: rows equal in every key keep the query's order, so an ORDER BY in
        // the query still settles ties.
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const ReportRow &a, const ReportRow &b) {
            for (const auto &[at, descending] : keys) {
                const int order = compareValues(a[at], b[at]);
                // Descending turns the whole order round, so nulls come last and texts come before
                // numbers.
                if (order != 0)
                    return descending ? order > 0 : order < 0;
            }
            return false;
        });
    }

    // Rows of one group: the same value, and the same key where the key is another field.
    bool sameGroup(const ReportRow &a, const ReportRow &b) const {
        // Uses the same comparison as sortRows. The two must agree, or rows sorted as equal could
        // be split into separate groups.
        return compareValues(a[m_groupAt], b[m_groupAt]) == 0 &&
               (m_groupKeyAt == m_groupAt || compareValues(a[m_groupKeyAt], b[m_groupKeyAt]) == 0);
    }

    // Sums under the columns of the summed fields; other columns empty.
    QStringList sumCells(const QList<double> &sums) const {
        QStringList cells;
        for (int c = 0; c < m_definition.columns.size(); ++c) {
            // Columns and sums are matched by their place in m_fields. A summed field that no
            // column shows is added up but appears nowhere, and one shown in two columns has its
            // sum under both.
            const int s = m_sumAt.indexOf(m_columnAt[c]);
            cells.append(s >= 0 ? formatReportValue(sums[s], m_definition.columns[c].format) : QString());
        }
        return cells;
    }

    QString groupText(const QVariant &value) const {
        // A null value gives an empty text in every format but YesNo, where it gives "N", so the
        // definition's text for an empty group is not used there.
        const QString shown = formatReportValue(value, m_definition.group->format);
        return shown.isEmpty() ? m_definition.group->empty : shown;
    }

    // Builds the lines in one pass over the sorted rows. Groups A, A, B with footers and a total
    // give heading, row, row, footer, heading, row, footer, total: 8 lines for 3 rows.
    ReportResult layOut() {
        ReportResult result;
        result.definition = m_definition;
        result.rowCount = int(m_rows.size());
        result.lines.reserve(m_rows.size() + 8);
        QList<double> groupSums(m_sumAt.size(), 0.0), totalSums(m_sumAt.size(), 0.0);
        int groupCount = 0;
        // Reads groupCount and groupSums as they stand when it is called, so it must run before
        // they are reset for the next group.
        auto closeGroup = [&] {
            if (m_definition.group->footer.isEmpty() && m_sumAt.isEmpty())
                return;
            const QString &footer =
                groupCount == 1 ? m_definition.group->footerOne : m_definition.group->footer;
            // The text is copied first because replace() changes the string it is called on, and
            // the definition has to stay as it is for the next group.
            result.lines.append({ReportLine::GroupFooter,
                                 QString(footer).replace(QStringLiteral("%1"), QString::number(groupCount)),
                                 sumCells(groupSums),
                                 {}});
        };
        for (int r = 0; r < m_rows.size(); ++r) {
            const ReportRow &row = m_rows[r];
            // The first row opens a group without a comparison, as there is no row before it.
            if (m_groupAt >= 0 && (r == 0 || !sameGroup(row, m_rows[r - 1]))) {
                if (r > 0)
                    closeGroup();
                result.lines.append({ReportLine::GroupHeading,
                                     QString(m_definition.group->heading)
                                         .replace(QStringLiteral("%1"), groupText(row[m_groupAt])),
                                     {},
                                     {}});
                groupCount = 0;
                groupSums.fill(0.0);
            }
            ReportLine line;
            line.cells.reserve(m_columnAt.size());
            for (int c = 0; c < m_columnAt.size(); ++c)
                line.cells.append(formatReportValue(row[m_columnAt[c]], m_definition.columns[c].format));
            if (m_groupAt >= 0)
                line.group = groupText(row[m_groupAt]);
            result.lines.append(std::move(line));
            ++groupCount;
            for (int s = 0; s < m_sumAt.size(); ++s) {
                const QVariant &value = row[m_sumAt[s]];
                // A null adds nothing to a sum, and neither does a text that cannot be read as a
                // number.
                const double number = value.isValid() ? value.toDouble() : 0.0;
                groupSums[s] += number;
                totalSums[s] += number;
            }
        }
        // Footers are otherwise written when the next group begins, so the last group needs its
        // own call. Without rows no group was opened and there is nothing to close.
        if (m_groupAt >= 0 && !m_rows.isEmpty())
            closeGroup();
        // The singular text is for exactly one row; a report without rows uses the other one with
        // 0 in place of %1.
        const QString &total = result.rowCount == 1 ? m_definition.totalOne : m_definition.total;
        if (!total.isEmpty() || !m_sumAt.isEmpty())
            result.lines.append(
                {ReportLine::Total,
                 QString(total).replace(QStringLiteral("%1"), QString::number(result.rowCount)),
                 sumCells(totalSums),
                 {}});
        return result;
    }

    const ReportDefinition &m_definition;
    QString m_dataFile;
    QStringList m_fields; // the result columns a run reads, each once
    // Places in m_fields, in the order of the definition's columns, group sums and sort keys, so
    // index i here belongs to entry i there.
    QList<int> m_columnAt, m_sumAt, m_sortAt;
    // -1 means the report has no group; sortRows and layOut test m_groupAt for this.
    int m_groupAt = -1, m_groupKeyAt = -1;
    QList<ReportRow> m_rows;
};

} // namespace

QString formatReportValue(const QVariant &value, ReportFormat format) {
    // Handled before the null test below, so a null shows as "N" and not as an empty cell. Of the
    // texts only "true", in any case, gives "Y".
    if (format == ReportFormat::YesNo) {
        const bool yes =
            value.isValid() &&
            (isNumber(value) ? value.toDouble() != 0
                             : value.toString().trimmed().compare(u"true", Qt::CaseInsensitive) == 0);
        return yes ? QStringLiteral("Y") : QStringLiteral("N");
    }
    if (!value.isValid())
        return {};
    bool numeric = isNumber(value);
    // A text that reads as a number is formatted like one: " 12 " becomes 12. One with thousands
    // separators, such as "1,234", does not convert and is shown as it stands.
    double number = numeric ? value.toDouble() : value.toString().trimmed().toDouble(&numeric);
    static const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    switch (format) {
    case ReportFormat::Integer:
        if (numeric)
            return QString::number(qint64(std::llround(number)));
        break;
    case ReportFormat::Number:
        // Whole numbers lose their decimals and others get two: 3.0 gives "3", 3.5 gives "3.50".
        // The bound of 1e15 keeps the conversion to qint64 within range.
        if (numeric)
            return number == std::floor(number) && std::abs(number) < 1e15 ? QString::number(qint64(number))
                                                                           : QString::number(number, 'f', 2);
        break;
    case ReportFormat::Money:
        if (numeric)
            return grouped.toString(number, 'f', 2);
        break;
    case ReportFormat::Date:
        if (numeric) {
            // A number that gives no valid date falls through to the plain display at the end.
            const QDateTime when = vb::FromOleDate(number);
            if (when.isValid())
                return when.date().toString(QStringLiteral("yyyy-MM-dd"));
        }
        break;
    case ReportFormat::Text:
    case ReportFormat::YesNo:
        break;
    }
    // Fifteen digits hide the rounding noise of binary fractions: 0.1 + 0.2 shows as 0.3.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

namespace {

bool endsALine(QChar c) {
    return c == u'\n' || c == u'\r';
}

// Where the text from `from` to `to` ends once the blanks at its end are left out.
qsizetype endOfWords(QStringView text, qsizetype from, qsizetype to) {
    while (to > from && text[to - 1].isSpace())
        --to;
    return to;
}

// One line of a cell broken into lines of at most `chars` characters, each given to `take`,
// which returns false to stop; false when it stopped. Each line looks at no more of the text
// than it can hold, so a long text without a break costs no more than others.
template <typename Take> bool wrapLine(QStringView line, int chars, const Take &take) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
    // Blanks at the end of the line are left out from the start, so they never cause a further
    // line.
    const qsizetype end = endOfWords(line, 0, line.size());
    qsizetype start = 0;
    while (end - start > chars) {
        // The furthest break after which the words before it fit (blanks after them may go
        // past the column); none: the first word is too long, and what fits of it is the line.
        qsizetype fits = -1;
        // With 9 characters, "the quick fox" can break after "the " (4) and after "quick " (10).
        // Position 10 is past the column but is reached because the character before it is a
        // blank. The lines are "the quick" and "fox". A break with only blanks before it is passed
        // over, as it would give an empty line.
        for (qsizetype at = start + 1; at < end && (at - start <= chars || line[at - 1].isSpace()); ++at) {
            breaks.setPosition(int(at));
            if (breaks.isAtBoundary() && endOfWords(line, start, at) > start)
                fits = at;
        }
        if (fits < 0) {
            // "abcdefgh" in 3 characters becomes "abc", "def", "gh". The cut moves back by one
            // where it would split a surrogate pair, unless that left nothing on the line and the
            // loop could not advance.
            qsizetype cut = start + chars;
            if (line[cut].isLowSurrogate() && cut - 1 > start)
                --cut;
            if (!take(line.sliced(start, cut - start)))
                return false;
            start = cut;
        } else {
            if (!take(line.sliced(start, endOfWords(line, start, fits) - start)))
                return false;
            start = fits;
        }
    }
    // An empty or all-blank line still gives one empty line, so a cell takes at least one line and
    // blank lines within a text are kept.
    return take(line.sliced(start, std::max<qsizetype>(0, end - start)));
}

// A cell's text in the lines it takes in a column `chars` wide, each given to `take` (which
// returns false to stop): a line for each line of the text ("\r\n", "\r" or "\n" ending it),
// each wrapped.
template <typename Take> void wrapCell(const QString &text, int chars, const Take &take) {
    // A width below 1 would keep wrapLine from advancing.
    chars = std::max(1, chars);
    const QStringView all(text);
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = std::find_if(all.begin() + from, all.end(), endsALine) - all.begin();
        if (!wrapLine(all.sliced(from, end - from), chars, take) || end == all.size())
            return;
        // "\r\n" is skipped as one line end, so "a\r\nb" gives two lines and not three. A text
        // that ends with a line end gets an empty last line.
        from = end + (all[end] == u'\r' && end + 1 < all.size() && all[end + 1] == u'\n' ? 2 : 1);
    }
}

// A cell's lines in a column `chars` wide, at most most + 1 of them.
QStringList wrapCellUpTo(const QString &text, int chars, qsizetype most) {
    if (fitsReportColumn(text, chars))
        return {text};
    QStringList lines;
    wrapCell(text, chars, [&](QStringView line) {
        lines.append(line.toString());
        // Stops once most + 1 lines are held. That one extra line tells the caller that the limit
        // was passed, without wrapping the rest of a long text.
        return lines.size() <= most;
    });
    return lines;
}

// How many lines a cell takes in a column `chars` wide, counted to most + 1 at the most.
qsizetype cellLinesUpTo(const QString &text, int chars, qsizetype most) {
    if (fitsReportColumn(text, chars))
        return 1;
    qsizetype lines = 0;
    // Stops at the same count as wrapCellUpTo but makes no strings, so a height can be asked for
    // cheaply.
    wrapCell(text, chars, [&](QStringView) { return ++lines <= most; });
    return lines;
}

} // namespace

bool fitsReportColumn(const QString &text, int chars) {
    // Uses the same least width of 1 as wrapCell, so a text that fits here is one that wrapping
    // would not break.
    return text.size() <= std::max(1, chars) && std::none_of(text.cbegin(), text.cend(), endsALine);
}

bool fitsReportColumns(const QStringList &cells, const QList<int> &chars) {
    for (qsizetype i = 0; i < cells.size() && i < chars.size(); ++i)
        if (!fitsReportColumn(cells[i], chars[i]))
            return false;
    return true;
}

int reportRowHeight(const QList<QStringList> &wrapped) {
    // Starts at 1, so an empty list also counts as one line; the pager subtracts that line when a
    // footer or total has no sums.
    qsizetype lines = 1;
    for (const QStringList &cell : wrapped)
        lines = std::max(lines, cell.size());
    return int(lines);
}

ReportWrapAllowance::ReportWrapAllowance(const QString &reportFileName, qint64 lineBytes, qint64 charBytes)
    : m_fileName(reportFileName), m_lineBytes(std::max<qint64>(1, lineBytes)), m_charBytes(charBytes) {}

qsizetype ReportWrapAllowance::linesLeft() const {
    // The most further lines that could still be paid for, as if they were all empty. It does not
    // go below zero, since wrap raises before m_bytes would pass the limit.
    return qsizetype((kReportWrapBytes - m_bytes) / m_lineBytes);
}

void ReportWrapAllowance::refuse(qsizetype lines) const {
    vb::raise(vb::Err::OutOfMemory,
              QStringLiteral("The report file %1 wraps its values onto more lines than a report can hold: "
                             "%2 lines beyond their first took more than %3 MB and it had not ended. "
                             "Widen its columns or narrow its query")
                  .arg(m_fileName)
                  .arg(m_lines + lines)
                  .arg(kReportWrapBytes / (1024 * 1024)));
}

QList<QStringList> ReportWrapAllowance::wrap(const QStringList &cells, const QList<int> &chars) {
    QList<QStringList> lines;
    lines.reserve(std::min(cells.size(), chars.size()));
    for (qsizetype i = 0; i < cells.size() && i < chars.size(); ++i) {
        // The cell may come back cut short, but only with linesLeft() + 1 further lines, which
        // cost more than what is left. A cut cell is therefore refused below and never returned.
        lines.append(wrapCellUpTo(cells[i], chars[i], linesLeft() + 1));
        const QStringList &cell = lines.constLast();
        qint64 bytes = 0;
        // Starts at 1 because a cell's first line is free. At the pager's rates of 256 a line and
        // 14 a character, further lines of 10 and 5 characters cost 396 + 326 = 722.
        for (qsizetype n = 1; n < cell.size(); ++n)
            bytes += m_lineBytes + m_charBytes * cell[n].size();
        if (m_bytes + bytes > kReportWrapBytes)
            refuse(cell.size() - 1);
        m_lines += cell.size() - 1;
        m_bytes += bytes;
    }
    return lines;
}

// Charges nothing: the pager asks for the height of a group's first row before drawing the
// heading, and the row is charged when it is wrapped itself. Only the number of lines is tested
// here, so wrap can still refuse a row that passes.
int ReportWrapAllowance::height(const QStringList &cells, const QList<int> &chars) const {
    const qsizetype left = linesLeft();
    qsizetype lines = 1;
    for (qsizetype i = 0; i < cells.size() && i < chars.size(); ++i) {
        lines = std::max(lines, cellLinesUpTo(cells[i], chars[i], left + 1));
        if (lines - 1 > left)
            refuse(lines - 1);
    }
    return int(lines);
}

ReportResult runReport(const ReportDefinition &definition, const QString &dataFile) {
    return ReportRunner(definition, dataFile).run();
}

} // namespace print
