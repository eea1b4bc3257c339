// Tests of the path, text and value helpers.
#include "FoundationFixtures.h"

#include "foundation/PathText.h"

#include <QDateTime>
#include <QSysInfo>

using namespace kv;

// Checks small helpers for paths, menu texts, searches, number reading, comparison and the
// system's name, mostly through tables whose failing row is named by SCOPED_TRACE. Where a helper
// also logs, the test creates its LogCatcher before the call and then compares the caught lines.
// This first test covers the split of a path behind its last separator, of either kind:
// "c:\a/b\c.kds" gives "c:\a/b\" and "c.kds". The separator stays with the folder, so folder and
// name joined give the path again, and a path ending in a separator has an empty name.
TEST(PathText, PathOnlyAndFileNameOnly) {
    struct Case {
        QString path, folder, name;
    } cases[] = {
        {"c:\\a\\b.kds", "c:\\a\\", "b.kds"},
        {"b.kds", "", "b.kds"},
        {"/home/ann/plan.kds", "/home/ann/", "plan.kds"},
        {"c:\\a/b\\c.kds", "c:\\a/b\\", "c.kds"},
        {"c:\\a\\", "c:\\a\\", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(PathOnly(c.path), c.folder);
        EXPECT_EQ(FileNameOnly(c.path), c.name);
    }
}

// The result is in lower case and keeps the last part whole, with "..." for the folders left out.
// In the first row "c:\program files\...\plan.kds" has 29 characters; adding "office\" would make
// 36, over the 30 asked for.
TEST(PathText, CompactPath) {
    struct Case {
        QString path;
        // This guides the shortening but does not cap the result: a name of 37 characters without
        // a folder comes back whole for a limit of 10.
        int maxLen;
        QString expected;
    } cases[] = {
        {"C:\\Program Files\\Office\\Drawings\\Sheets\\Plan.kds", 30, "c:\\program files\\...\\plan.kds"},
        {"C:\\Sheets\\Plan.KDS", 30, "c:\\sheets\\plan.kds"}, // short: lower case only
        {"C:\\123456789\\12345678\\Plan.kds", 30, "c:\\123456789\\12345678\\plan.kds"}, // exactly 30
        {"C:\\a\\b\\c\\d\\e\\f\\g\\h\\Plan.kds", 24, "c:\\a\\b\\c\\...\\plan.kds"},     // fourth "\" fits
        {"C:\\Folder\\Another\\Third\\Plan.kds", 20, "c:\\...\\plan.kds"},              // only the drive fits
        {"/home/ann/Drawings/Sheets/Level1/Plan.kds", 30, "/home/ann/drawings/.../plan.kds"},
        {"C:\\Folder\\Another\\Third\\", 12, "c:\\...\\third\\"}, // trailing "\" is no name
        {"AVeryLongFileNameWithoutAnyFolder.kds", 10, "averylongfilenamewithoutanyfolder.kds"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(CompactPath(c.path, c.maxLen), c.expected);
    }
}

// Qt menus take a single "&" as the mark of a shortcut key and show "&&" as one. Each "&" is
// doubled whatever stands next to it, so the function must be applied just once to a name.
TEST(PathText, MenuTextAsWrittenDoublesEveryAmpersand) {
    const struct {
        QString name, menuText;
    } cases[] = {
        {"/home/ann/plans.kds", "/home/ann/plans.kds"},
        {"/home/ann/R&D.kds", "/home/ann/R&&D.kds"},
        {"<img src=&#47;tmp&#47;red.svg>.kds", "<img src=&&#47;tmp&&#47;red.svg>.kds"},
        {"&&&", "&&&&&&"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(MenuTextAsWritten(c.name), c.menuText);
    }
}

// Positions count from 1, and 0 means not found. The match must start at or before the character
// that is fromEnd places from the end, counting the last as 1. In "a\b\c" a value of 2 still
// reaches the separator at 4, while 3 starts at the "b" and finds the one at 2. Zero and negative
// values search from the end, a value beyond the length finds nothing, and case does not matter.
TEST(PathText, InStrReverse) {
    struct Case {
        int fromEnd;
        QString text, find;
        int expected;
    } cases[] = {
        {0, "a\\b\\c", "\\", 4},  {1, "a\\b\\c", "\\", 4}, {2, "a\\b\\c", "\\", 4}, {3, "a\\b\\c", "\\", 2},
        {-5, "a\\b\\c", "\\", 4}, {9, "a\\b\\c", "\\", 0}, {0, "", "\\", 0},        {0, "abc", "", 0},
        {0, "ab", "abc", 0},      {0, "xABxab", "Ab", 5},  {2, "xABxab", "ab", 5},  {3, "xABxab", "ab", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.fromEnd) + " " + c.text.toStdString() + " " + c.find.toStdString());
        EXPECT_EQ(InStrReverse(c.fromEnd, c.text, c.find), c.expected);
    }
}

TEST(PathText, SmallTexts) {
    // The inserted text holds the searched one; it must not be searched again, or the replacing
    // would not end.
    EXPECT_EQ(ReplaceAll("%1 and %1", "%1", "%1%1"), "%1%1 and %1%1");
    EXPECT_EQ(YesNo(true), "Yes");
    EXPECT_EQ(YesNo(false), "No");
    EXPECT_EQ(FirstTwoChars("KV100"), "KV");
    // A text shorter than two characters gives an empty result, not the one character it has.
    EXPECT_EQ(FirstTwoChars("K"), "");
    EXPECT_EQ(FirstTwoChars(""), "");
    EXPECT_EQ(InfoUnavailableText(), "unavailable at this time...");
}

// The result has one blank before each CR LF pair and one at its end. A run of blanks at the end
// shrinks to one, and an empty text becomes a single blank.
TEST(PathText, PadLineEnds) {
    struct Case {
        QString text, expected;
    } cases[] = {
        {"a\r\nb", "a \r\nb "},        {"a \r\nb", "a \r\nb "}, // already has its blank
        {"\r\nb", " \r\nb "},                                   // at the very start
        {"a\nb\r", "a\nb\r "},                                  // a lone LF or CR is no pair
        {"a\r\n\r\n", "a \r\n \r\n "}, {"trailing   ", "trailing "}, {"", " "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(PadLineEnds(c.text), c.expected);
    }
}

// The number at the start counts and what follows it is ignored, so "12.5 cm" is 12.5. Full-width
// characters are read like their plain forms, and a text without a number gives 0.
TEST(PathText, JValue) {
    struct Case {
        QString text;
        float expected;
    } cases[] = {
        {"12.5 cm", 12.5f},
        {QString::fromUtf8("１２．５"), 12.5f}, // full-width digits and point
        {QString::fromUtf8("－３"), -3.0f},
        {QString::fromUtf8("　４２"), 42.0f}, // ideographic space
        {"abc", 0.0f},
        {"", 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_FLOAT_EQ(JValue(c.text), c.expected);
    }
}

TEST(PathText, JValueOverflowIsLoggedAndZero) {
    kvtest::LogCatcher log;
    // 1E300 is far above the largest float, about 3.4E38. The caller gets 0, the same as for a
    // text without a number, so only the log tells them apart.
    EXPECT_EQ(JValue("1E300"), 0.0f);
    EXPECT_EQ(log.lines,
              (std::vector<kvtest::LogLine>{{3, "Message: error calculating JValue -- 6: Overflow"}}));
}

// The result is one of the two operands with its type kept: the smaller of 2.5 and 2 is the
// integer 2, and an empty value that wins as 0 comes back empty.
TEST(PathText, VarMaxAndVarMin) {
    struct Case {
        QVariant a, b, max, min;
    } cases[] = {
        {3, 10, 10, 3},
        {10, 3, 10, 3},
        {2.5, 2, 2.5, 2},
        {"b", "A", "b", "A"},             // texts without regard to case
        {"10", "9", "9", "10"},           // texts compare as texts
        {5, "a", "a", 5},                 // a number is smaller than a text
        {-1, QVariant(), QVariant(), -1}, // an empty value is 0
        {QDate(2024, 1, 2), QDate(2023, 5, 6), QDate(2024, 1, 2), QDate(2023, 5, 6)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a.toString().toStdString() + " / " + c.b.toString().toStdString());
        EXPECT_EQ(VarMax(c.a, c.b), c.max);
        EXPECT_EQ(VarMin(c.a, c.b), c.min);
    }
    // Equal values: the second one, as "A when greater, else B".
    EXPECT_EQ(VarMax("x", "X").toString(), "X");
    EXPECT_EQ(VarMin("x", "X").toString(), "X");
}

TEST(PathText, OsVersionReportsLinuxKernel) {
    kvtest::LogCatcher log;
    const QString shortForm = GetOSVersionString();
    const QString longForm = GetOSVersionString(true);
    // The expectations below hold on Linux alone, so another system stops the test here.
    ASSERT_EQ(QSysInfo::kernelType(), "linux");
    EXPECT_EQ(shortForm, "Linux");
    // A kernel version such as "5.15.0-91-generic" is cut at the first dash and split into 5, 15
    // and 0; the long form is then "Linux 5.15". Reading the parts with value() gives an empty
    // text when one is missing.
    const QStringList version = QSysInfo::kernelVersion().section('-', 0, 0).split('.');
    EXPECT_EQ(longForm, "Linux " + version.value(0) + "." + version.value(1));
    // Both calls write to the same catcher, so there may be more than the four lines checked.
    ASSERT_GE(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0].text, "Trace: platform: Linux");
    EXPECT_EQ(log.lines[1].text, "Trace: version major: " + version.value(0));
    EXPECT_EQ(log.lines[2].text, "Trace: version minor: " + version.value(1));
    EXPECT_EQ(log.lines[3].text, "Trace: version build: " + QString::number(version.value(2).toInt()));
}
