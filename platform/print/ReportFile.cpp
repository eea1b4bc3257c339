// ReportFile.cpp - the .rpt reader: the sections through the profile-file syntax, then
// each key checked, so that a user's mistake is named rather than guessed around.
#include "platform/print/ReportFile.h"

#include "platform/vb/VbError.h"
#include "platform/win/IniDocument.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace print {

namespace {

// A report file is a few kilobytes; anything past this is not one.
constexpr qint64 kMaxReportFileBytes = 1024 * 1024;
// The highest N for which read() looks up a [ColumnN] section.
constexpr int kMaxColumns = 64;
// The highest N of a QueryN key. The plain Query key counts as the first line, so a statement has
// at most 200 lines.
constexpr int kMaxQueryLines = 200;
// In characters. column() refuses a wider column, and the error text quotes this same constant.
constexpr int kMaxColumnWidth = 200;

// Turns one parsed report file into a ReportDefinition. read() drives the work and the other
// methods each fetch one section, key or list. Nothing is changed after construction, and every
// mistake found leaves through fail(), which throws, so a definition that is returned has passed
// all the checks here.
class ReportReader {
public:
    ReportReader(const QByteArray &source, const QString &name)
        : m_ini(win::IniDocument::parse(source)), m_name(name) {}

    // Never returns, which is why align() and format() may end in a call to it without a value.
    // The three texts go in with a single arg() call, so a "%2" inside a file name or a value is
    // not taken for a place marker.
    [[noreturn]] void fail(const QString &section, const QString &what) const {
        vb::raise(vb::Err::InvalidFileFormat,
                  QStringLiteral("The report file %1 cannot be read: [%2] %3").arg(m_name, section, what));
    }

    // A missing key and a key with a blank value both come back empty, so both get the caller's
    // default.
    QString text(const QString &section, const QString &key) const {
        return m_ini.value(section, key).value_or(QString()).trimmed();
    }

    // Since text() trims, a key holding only blanks counts as missing too.
    QString required(const QString &section, const QString &key) const {
        const QString value = text(section, key);
        if (value.isEmpty())
            fail(section, QStringLiteral("has no %1").arg(key));
        return value;
    }

    // Query, Query2, Query3..: one statement written over several lines.
    QString query() const {
        QStringList lines{required(QStringLiteral("Report"), QStringLiteral("Query"))};
        for (int n = 2; n <= kMaxQueryLines; ++n) {
            // Asked of the document directly rather than through text(), because a missing key has
            // to be told from a blank one: a blank Query3 is kept as an empty line, while a
            // missing Query3 ends the statement even if there is a Query4.
            const std::optional<QString> more =
                m_ini.value(QStringLiteral("Report"), QStringLiteral("Query%1").arg(n));
            if (!more)
                break;
            lines.append(more->trimmed());
        }
        // The lines were trimmed, so the line break is what keeps the last word of one apart from
        // the first word of the next.
        return lines.join(u'\n');
    }

    ReportColumn column(const QString &section) const {
        ReportColumn column;
        column.field = required(section, QStringLiteral("Field"));
        column.heading = text(section, QStringLiteral("Heading"));
        const QString width = text(section, QStringLiteral("Width"));
        // Without a width the column keeps the 12 characters that ReportColumn starts with.
        if (!width.isEmpty()) {
            bool ok = false;
            // toInt() takes the whole text or nothing: "12.5" and "12 chars" clear ok, while "0"
            // and "201" are numbers but out of range. The writers pad and cut by this width, so it
            // has to be positive.
            column.width = width.toInt(&ok);
            if (!ok || column.width < 1 || column.width > kMaxColumnWidth)
                fail(section, QStringLiteral("has the width \"%1\"; a width is 1 to %2 characters")
                                  .arg(width)
                                  .arg(kMaxColumnWidth));
        }
        column.align = align(section);
        column.format = format(section);
        return column;
    }

    // An absent alignment means left, and case does not matter.
    ReportAlign align(const QString &section) const {
        const QString value = text(section, QStringLiteral("Align")).toLower();
        if (value.isEmpty() || value == u"left")
            return ReportAlign::Left;
        if (value == u"right")
            return ReportAlign::Right;
        if (value == u"center" || value == u"centre")
            return ReportAlign::Center;
        fail(section, QStringLiteral("has the alignment \"%1\"; it is left, right or center").arg(value));
    }

    // Serves both columns and the group's value. The names in the table must be lower case, as the
    // value is lowered before it is compared, and the error text below lists them again, so a new
    // format goes in both places.
    ReportFormat format(const QString &section) const {
        static const QList<QPair<QString, ReportFormat>> names = {
            {QStringLiteral("text"), ReportFormat::Text},
            {QStringLiteral("integer"), ReportFormat::Integer},
            {QStringLiteral("number"), ReportFormat::Number},
            {QStringLiteral("money"), ReportFormat::Money},
            {QStringLiteral("date"), ReportFormat::Date},
            {QStringLiteral("yesno"), ReportFormat::YesNo}};
        const QString value = text(section, QStringLiteral("Format")).toLower();
        if (value.isEmpty())
            return ReportFormat::Text;
        for (const auto &[name, format] : names)
            if (name == value)
                return format;
        fail(section,
             QStringLiteral("has the format \"%1\"; it is text, integer, number, money, date or yesno")
                 .arg(value));
    }

    // Splits at commas and drops blank parts: "a, ,b," gives a and b. Each part returned has at
    // least one character that is no space, which sort() relies on when it takes the first word.
    static QStringList fieldList(const QString &value) {
        QStringList fields;
        for (const QString &part : value.split(u',', Qt::SkipEmptyParts))
            if (!part.trimmed().isEmpty())
                fields.append(part.trimmed());
        return fields;
    }

    QList<ReportSortKey> sort() const {
        QList<ReportSortKey> keys;
        for (const QString &part : fieldList(text(QStringLiteral("Report"), QStringLiteral("Sort")))) {
            // "Name" and "Name asc" sort upwards and "Name desc" downwards. "Name down" is
            // refused, and so is "Unit Price desc" with its three words: a field whose name holds
            // a blank cannot be a sort key.
            const QStringList words = part.split(u' ', Qt::SkipEmptyParts);
            ReportSortKey key{words.first(), false};
            if (words.size() == 2 && words[1].compare(u"desc", Qt::CaseInsensitive) == 0)
                key.descending = true;
            else if (words.size() != 1 &&
                     !(words.size() == 2 && words[1].compare(u"asc", Qt::CaseInsensitive) == 0))
                fail(QStringLiteral("Report"), QStringLiteral("sorts by \"%1\"; a sort key is a field, "
                                                              "optionally followed by asc or desc")
                                                   .arg(part));
            keys.append(key);
        }
        return keys;
    }

    // No [Group] section means an ungrouped report. The order of reading matters, since label and
    // key fall back on the field and the footer of one row falls back on the footer.
    std::optional<ReportGroup> group() const {
        const QString section = QStringLiteral("Group");
        if (!m_ini.sectionNames().contains(section, Qt::CaseInsensitive))
            return std::nullopt;
        ReportGroup group;
        group.field = required(section, QStringLiteral("Field"));
        group.label = text(section, QStringLiteral("Label"));
        if (group.label.isEmpty())
            group.label = group.field;
        group.heading = text(section, QStringLiteral("Heading"));
        // The bare place marker makes the heading line the group's value alone.
        if (group.heading.isEmpty())
            group.heading = QStringLiteral("%1");
        group.key = text(section, QStringLiteral("Key"));
        if (group.key.isEmpty())
            group.key = group.field;
        group.footer = text(section, QStringLiteral("Footer"));
        group.footerOne = text(section, QStringLiteral("FooterOne"));
        if (group.footerOne.isEmpty())
            group.footerOne = group.footer;
        group.empty = text(section, QStringLiteral("Empty"));
        group.format = format(section);
        // Only split here; read() compares the fields with the columns.
        group.sums = fieldList(text(section, QStringLiteral("Sum")));
        return group;
    }

    ReportDefinition read() const {
        const QString report = QStringLiteral("Report");
        // Tested first, so that a file of another kind is told that [Report] is missing rather
        // than that it has no Query.
        if (!m_ini.sectionNames().contains(report, Qt::CaseInsensitive))
            fail(report, QStringLiteral("is missing"));
        ReportDefinition definition;
        definition.fileName = m_name;
        definition.title = text(report, QStringLiteral("Title"));
        definition.query = query();
        definition.sort = sort();
        definition.total = text(report, QStringLiteral("Total"));
        definition.totalOne = text(report, QStringLiteral("TotalOne"));
        if (definition.totalOne.isEmpty())
            definition.totalOne = definition.total;
        const QString orientation = text(report, QStringLiteral("Orientation")).toLower();
        if (orientation == u"landscape")
            definition.orientation = 1;
        else if (!orientation.isEmpty() && orientation != u"portrait")
            fail(report,
                 QStringLiteral("has the orientation \"%1\"; it is portrait or landscape").arg(orientation));
        // Columns are numbered without gaps: the first missing number ends the list, so with
        // Column1, Column2 and Column4 only two are read.
        for (int n = 1; n <= kMaxColumns; ++n) {
            const QString section = QStringLiteral("Column%1").arg(n);
            if (!m_ini.sectionNames().contains(section, Qt::CaseInsensitive))
                break;
            definition.columns.append(column(section));
        }
        if (definition.columns.isEmpty())
            fail(QStringLiteral("Column1"), QStringLiteral("is missing: a report shows at least one column"));
        definition.group = group();
        if (definition.group)
            for (const QString &sum : definition.group->sums) {
                // A sum is shown beneath its own column, so its field must be one of those shown.
                // Case is ignored: "amount" matches a column whose field is "Amount".
                const bool shown = std::any_of(
                    definition.columns.cbegin(), definition.columns.cend(),
                    [&](const ReportColumn &c) { return c.field.compare(sum, Qt::CaseInsensitive) == 0; });
                if (!shown)
                    fail(QStringLiteral("Group"),
                         QStringLiteral("sums \"%1\", which is no column of the report").arg(sum));
            }
        return definition;
    }

private:
    win::IniDocument m_ini;
    QString m_name;
};

} // namespace

ReportDefinition parseReportFile(const QByteArray &source, const QString &name) {
    return ReportReader(source, name).read();
}

// The checks run from the general to the particular, so that each mistake gets its own error: no
// path, nothing there, a folder or too large a file, and last a file that does not open.
ReportDefinition readReportFile(const QString &path) {
    const QFileInfo info(path);
    if (path.trimmed().isEmpty())
        vb::raise(vb::Err::BadFileName, QStringLiteral("No report file is chosen"));
    if (!info.exists())
        vb::raise(vb::Err::FileNotFound, QStringLiteral("The report file %1 does not exist").arg(path));
    if (!info.isFile() || info.size() > kMaxReportFileBytes)
        vb::raise(vb::Err::InvalidFileFormat, QStringLiteral("%1 is not a report file").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        vb::raise(vb::Err::PathFileAccess, QStringLiteral("The report file %1 cannot be read").arg(path));
    // The read is capped as well, so the limit holds even if the file has grown since its size was
    // taken. From here on errors name the file without its folder.
    return parseReportFile(file.read(kMaxReportFileBytes), info.fileName());
}

} // namespace print
