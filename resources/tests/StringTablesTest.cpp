// Checks the string tables of every program as the programs see them: read from the
// compiled resources, both languages parsed strictly and compared entry by entry.
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const char *const kPrograms[] = {"kvdesign", "kvdxf", "kvimport", "devmerge", "kvstatic"};

struct Table {
    std::map<int, QString> texts; // number -> text with its escapes undone
    QStringList errors;           // one line per fault, with the line number
};

QString resourcePath(const QString &program, const QString &lang) {
    return QStringLiteral(":/strings/%1/strings.%2.tsv").arg(program, lang);
}

// Undoes \n, \t and \\; any other backslash sequence is a fault of the table.
bool unescape(const QString &raw, QString &out) {
    out.clear();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'\\') {
            out += raw[i];
            continue;
        }
        if (++i == raw.size())
            return false;
        switch (raw[i].unicode()) {
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case '\\':
            out += u'\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

// Reads one table strictly: every line "number<TAB>text", numbers rising, valid UTF-8.
Table readTable(const QString &program, const QString &lang) {
    Table table;
    QFile file(resourcePath(program, lang));
    if (!file.open(QIODevice::ReadOnly)) {
        table.errors << QStringLiteral("cannot open %1").arg(file.fileName());
        return table;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString content = decoder(bytes);
    if (decoder.hasError())
        table.errors << QStringLiteral("not valid UTF-8");
    if (bytes.startsWith("\xEF\xBB\xBF"))
        table.errors << QStringLiteral("starts with a byte order mark");
    if (!content.endsWith(u'\n'))
        table.errors << QStringLiteral("last line has no line feed");

    QStringList lines = content.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    int previous = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const QString where = QStringLiteral("line %1: ").arg(i + 1);
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0 || line.contains(u'\r')) {
            table.errors << where + QStringLiteral("not \"number<TAB>text\"");
            continue;
        }
        bool isNumber = false;
        const QString digits = line.left(tab);
        const int number = digits.toInt(&isNumber);
        if (!isNumber || !digits.front().isDigit() || number > 32767) {
            table.errors << where + QStringLiteral("bad number \"%1\"").arg(digits);
            continue;
        }
        if (number <= previous)
            table.errors << where + QStringLiteral("number %1 out of order or twice").arg(number);
        previous = number;
        QString text;
        if (!unescape(line.mid(tab + 1), text))
            table.errors << where + QStringLiteral("unknown escape");
        if (line.mid(tab + 1).contains(u'\t'))
            table.errors << where + QStringLiteral("raw tab in the text");
        table.texts[number] = text;
    }
    return table;
}

// Placeholders the programs fill (%1.., the lettered ones) and the print control's %d and %s.
std::multiset<QString> placeholders(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral("%(\\d+|[AUCVETNDSaucvetnds])"));
    std::multiset<QString> found;
    for (const auto &match : pattern.globalMatch(text))
        found.insert(match.captured(0));
    return found;
}

// True when the text marks an access key: a single "&" ("&&" shows an ampersand).
bool hasAccessKey(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

class StringTables : public ::testing::TestWithParam<const char *> {};

TEST_P(StringTables, BothLanguagesParse) {
    for (const char *lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        const Table table = readTable(GetParam(), QString::fromLatin1(lang));
        EXPECT_TRUE(table.errors.isEmpty()) << table.errors.join(u'\n').toStdString();
        EXPECT_FALSE(table.texts.empty());
    }
}

TEST_P(StringTables, JapaneseMatchesEnglishEntryByEntry) {
    const Table en = readTable(GetParam(), QStringLiteral("en"));
    const Table ja = readTable(GetParam(), QStringLiteral("ja"));
    std::set<int> enNumbers, jaNumbers;
    for (const auto &[number, text] : en.texts)
        enNumbers.insert(number);
    for (const auto &[number, text] : ja.texts)
        jaNumbers.insert(number);
    EXPECT_EQ(enNumbers, jaNumbers);

    for (const auto &[number, english] : en.texts) {
        const auto found = ja.texts.find(number);
        if (found == ja.texts.end())
            continue;
        const QString &japanese = found->second;
        SCOPED_TRACE(
            QStringLiteral("text %1 \"%2\" / \"%3\"").arg(number).arg(english, japanese).toStdString());
        // Every placeholder the English text hands to the filling code must be there to fill.
        const auto jaPlaceholders = placeholders(japanese);
        for (const QString &placeholder : placeholders(english))
            EXPECT_TRUE(jaPlaceholders.count(placeholder)) << "missing " << placeholder.toStdString();
        // Menu and tool texts are split at their line feeds into caption, description and tooltip.
        EXPECT_EQ(english.count(u'\n'), japanese.count(u'\n'));
        EXPECT_EQ(hasAccessKey(english), hasAccessKey(japanese));
        EXPECT_EQ(english.isEmpty(), japanese.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, StringTables, ::testing::ValuesIn(kPrograms),
                         [](const auto &info) { return std::string(info.param); });

// A few entries other code depends on by number, so that a table rebuilt by hand keeps them.
TEST(StringTableEntries, KnownTextsSitUnderTheirNumbers) {
    struct Case {
        const char *program, *lang;
        int number;
        const char *text; // nullptr: the number must be absent
    };
    const Case cases[] = {
        {"kvdesign", "en", 1, "Kavolent Expert Draftwell"},
        {"kvdesign", "en", 2628, "&Open...\nOpens a Design Sheet\nOpen"},
        {"kvdesign", "en", 9, "Arial"},
        {"kvdesign", "en", 11, "8"},
        {"kvdesign", "ja", 11, "9"},
        {"kvdesign", "en", 2126, " "},
        {"kvdesign", "en", 2477, "\\"},
        {"kvdxf", "en", 1000, "Kavolent DXF Import"},
        {"kvdxf", "en", 11, "8"},
        {"kvdxf", "ja", 11, "9"},
        {"kvimport", "en", 1000, "Kavolent Draftwell - Import Wizard"},
        {"kvimport", "en", 1010, nullptr}, // stands for "empty" because the table lacks it
        {"kvimport", "ja", 1010, nullptr},
        {"devmerge", "en", 1098, "Quit"},
        {"kvstatic", "en", 50, "Kavolent Static Field Editor"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.program, c.lang).arg(c.number).toStdString());
        const Table table = readTable(c.program, QString::fromLatin1(c.lang));
        const auto found = table.texts.find(c.number);
        if (!c.text) {
            EXPECT_EQ(found, table.texts.end());
            continue;
        }
        ASSERT_NE(found, table.texts.end());
        EXPECT_EQ(found->second, QString::fromUtf8(c.text));
    }
}

TEST(StringTableEntries, SplashServerHasNoTable) {
    EXPECT_FALSE(QFile::exists(resourcePath(QStringLiteral("kvsplash"), QStringLiteral("en"))));
}

} // namespace
