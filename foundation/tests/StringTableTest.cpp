// Tests of the string-table reader and of how the table and its language are chosen.
#include "FoundationFixtures.h"

#include "foundation/StringTable.h"
#include "foundation/modResource.h"

#include <QLocale>

using kv::StringTable::find;
using kv::StringTable::parse;

using kvtest::EnvScope;

// Checks how table text becomes a map from number to text, and which table answers a lookup. The
// running program and the language, taken from KV_LANG or else the default locale, select the
// table. A loaded table is shared by the whole process and stays in force until a reset, so cases
// that change the language reset before looking anything up, and reset again at the end to leave
// nothing behind for later tests.
TEST(StringTable, ReadsEscapesAndSkipsWhatIsNoText) {
    const auto texts = parse("# texts of a test\r\n"
                             "\r\n"
                             "1\tplain\r\n"
                             "2\tline\\nfeed and\\ttab\n"
                             "3\tC:\\\\PATH\\\\ and \\x kept, trailing \\\n"
                             "x4\tnot a number\n"
                             "\tno number\n"
                             "1\tsecond text of 1\n"
                             "5\t\n"
                             "6\t\xE5\x9B\xB3\xE9\x9D\xA2\n"
                             "7\ttab\tinside");
    // The first text of a number wins; the later line for 1 is dropped.
    EXPECT_EQ(texts.value(1), "plain");
    EXPECT_EQ(texts.value(2), "line\nfeed and\ttab");
    // A doubled backslash becomes one, while an unknown escape and a lone backslash at the end of
    // a line stay as written.
    EXPECT_EQ(texts.value(3), "C:\\PATH\\ and \\x kept, trailing \\");
    // Needed beside the next check, because value() also returns an empty string for a number that
    // is absent.
    EXPECT_TRUE(texts.contains(5));
    EXPECT_EQ(texts.value(5), "");
    EXPECT_EQ(texts.value(6), QString::fromUtf8("図面"));
    // Only the first tab separates number from text.
    EXPECT_EQ(texts.value(7), "tab\tinside");
    // The numbers 1, 2, 3, 5, 6 and 7 remain; the comment, the blank line, the two lines without a
    // valid number and the duplicate add nothing.
    EXPECT_EQ(texts.size(), 6);
}

TEST(StringTable, LoadedFileServesUntilReset) {
    {
        kvtest::TestTable table("42\tforty-two\n");
        ASSERT_TRUE(find(42).has_value());
        EXPECT_EQ(*find(42), "forty-two");
        EXPECT_FALSE(find(43).has_value());
    }
    // The test table is gone: the program's own table answers again.
    const auto own = find(42);
    // Either outcome is fine for the program's own table, as long as the test text is gone.
    EXPECT_TRUE(!own || *own != "forty-two");
}

TEST(StringTable, MissingFileGivesEmptyTable) {
    EXPECT_FALSE(kv::StringTable::loadFromFile("/nonexistent/strings.tsv"));
    // A failed load leaves an empty table in force instead of falling back to the program's own.
    EXPECT_FALSE(find(9).has_value());
    kv::StringTable::reset();
}

TEST(StringTable, LanguageFromEnvironmentThenLocale) {
    struct Case {
        const char *kvLang;
        QLocale::Language locale;
        // KV_LANG wins in either letter case. An empty or unsupported value such as "de" defers to
        // the locale, and a locale that is neither Japanese nor English ends at "en".
        const char *language;
    } cases[] = {
        {"en", QLocale::Japanese, "en"}, {"ja", QLocale::English, "ja"}, {"JA", QLocale::English, "ja"},
        {"", QLocale::Japanese, "ja"},   {"", QLocale::German, "en"},    {"de", QLocale::Japanese, "ja"},
    };
    const QLocale before;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kvLang) + " / " + QLocale::languageToString(c.locale).toStdString());
        EnvScope env("KV_LANG", c.kvLang);
        QLocale::setDefault(QLocale(c.locale));
        EXPECT_EQ(kv::StringTable::language(), c.language);
    }
    QLocale::setDefault(before);
}

TEST(StringTable, ProgramWithoutTableHasNoTexts) {
    kvtest::ProgramScope splash(kv::ProgramId::Splash, "Splash");
    kv::StringTable::reset();
    EXPECT_FALSE(find(9).has_value());
    EXPECT_EQ(kv::StringTable::resourcePath("kvdxf", "ja"), ":/strings/kvdxf/strings.ja.tsv");
}

TEST(StringTable, ProgramTableInTheChosenLanguage) {
    kvtest::ProgramScope dxf(kv::ProgramId::Dxf, "KVDXF");
    const QString face = QString::fromUtf8("ＭＳ Ｐゴシック");
    struct Case {
        const char *language;
        QString font;
        std::vector<kvtest::LogLine> logged;
    } cases[] = {
        {"en", "Arial", {}},
        {"ja", face, {{1, "KVDXF debugging msg: mismatch at number 9: Arial<>" + face}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        EnvScope env("KV_LANG", c.language);
        kv::StringTable::reset();
        kvtest::LogCatcher log;
        // The table's text is returned even when it differs from the default passed in; the
        // difference is only logged, as the Japanese case shows.
        EXPECT_EQ(kv::LoadResText(9, QString("Arial")), c.font);
        EXPECT_EQ(log.lines, c.logged);
    }
    kv::StringTable::reset();
}

TEST(StringTable, EachProgramHasItsOwnNumbers) {
    EnvScope env("KV_LANG", "en");
    kv::StringTable::reset();
    kvtest::ProgramScope merge(kv::ProgramId::Merge, "Merge");
    EXPECT_EQ(find(1012).value_or("missing"), "Kavolent Merge Utility");
    // No reset follows here: the change of program alone must switch tables, so 1012 gives another
    // text.
    kv::setProgram(kv::ProgramId::Dxf); // another program: its own table from now on
    EXPECT_EQ(find(1012).value_or("missing"), "When Drawing");
    kv::StringTable::reset();
}

TEST(StringTable, DesignApplicationTexts) {
    EnvScope env("KV_LANG", "en");
    kv::StringTable::reset();
    EXPECT_EQ(kv::ResFirstLine(2628), "&Open...");
    EXPECT_EQ(kv::ResSecondPart(2628), "Opens a Design Sheet");
    EXPECT_EQ(kv::ResThirdPart(2628), "Open");
    // A text without "%" comes back exactly as stored.
    EXPECT_EQ(kv::GetResString(4029, {"unused"}),
              "KV998: Procedure stack synchronization error. Recovery will be attempted.");
    kv::StringTable::reset();
}
