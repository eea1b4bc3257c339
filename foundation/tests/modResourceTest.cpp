// Tests of texts by number: arguments, lettered placeholders, expected texts and the
// parts of tool texts, on a table written for the test.
#include "FoundationFixtures.h"

#include "foundation/UserIdentity.h"
#include "foundation/modResource.h"
#include "platform/common/SuiteVersion.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

#include <QDateTime>

using namespace kv;

namespace {

const QByteArray kTable = "1\tHello %1 and %1 again\n"
                          "2\tNo placeholder at all: 100 per cent\n"
                          "3\t%1 by %A\n"
                          "4\tLine%nbreak%N\n"
                          "5\tPage %d of %s: %1\n"
                          "6\t%U of %C, version %V\n"
                          "7\tError %E\n"
                          "8\tAt %t\n"
                          "9\tArial\n"
                          "10\t8\n"
                          "14\t\n"
                          "15\t%2-%1\n"
                          "16\tToday %D\n"
                          "17\tWidth %\n"
                          "2628\t&Open...\\nOpens a Design Sheet\\nOpen\n"
                          "2629\tCaption\\nDescription only\n"
                          "2630\tCaption only\n";

// Every test gets the table, a known title, version and identity, and no error.
class Texts : public ::testing::Test {
protected:
    Texts() : m_table(kTable) {
        setApplicationTitle("Draftwell");
        setProgramVersion(2, 5, 7);
        setUserIdentityProvider([] { return QString("Ann"); }, [] { return QString("Acme"); });
        vb::Err::current().Clear();
    }
    ~Texts() override {
        setApplicationTitle({});
        setProgramVersion(kvcomm::kVersionMajor, kvcomm::kVersionMinor, kvcomm::kVersionRevision);
        setUserIdentityProvider({}, {});
        vb::Err::current().Clear();
    }
    kvtest::TestTable m_table;
};

QString nowMediumTime() {
    return vb::Format(QDateTime::currentDateTime(), "Medium Time");
}

} // namespace

TEST_F(Texts, GetResStringFillsArgumentsThenPlaceholders) {
    struct Case {
        int id;
        QVariantList args;
        QString expected;
    } cases[] = {
        {999, {"x", 1}, ""},                               // missing number, even with arguments
        {2, {"x"}, "No placeholder at all: 100 per cent"}, // no "%": exactly as stored
        {1, {"x"}, "Hello x and x again"},                 // %1 twice gets the first argument twice
        {1, {}, "Hello %1 and %1 again"},                  // no argument: its placeholder stays
        {3, {"%A"}, "Draftwell by Draftwell"},             // arguments come first
        {4, {}, "Line\r\nbreak\r\n"},                      // %n works as %N
        {5, {3}, "Page %d of %s: 3"},                      // other "%" sequences stay
        {6, {}, "Ann of Acme, version 2.5.7"},             // %U %C %V
        {7, {}, "Error 0: "},                              // no current error
        {14, {"x"}, ""},                                   // an empty text
        {15, {"a", 2.5}, "2.5-a"},                         // numbers as the runtime writes them
        {15, {true, qlonglong(-3)}, "-3-True"},            // booleans as True and False
        {15, {"%2", "b"}, "b-b"},                          // an argument's own %2 filled by the next
        {1, {"%1"}, "Hello %1 and %1 again"},              // a value holding its own placeholder ends
        {16, {}, "Today %D"},                              // %D is the DXF server's only
        {17, {}, "Width %"},                               // a lone "%"
        {1, {QVariant(QMetaType::fromType<int>())}, "Hello %1 and %1 again"}, // Null: that step is skipped
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetResString(c.id, c.args), c.expected);
    }
}

TEST_F(Texts, CurrentErrorAndTime) {
    vb::Err::current().set(vb::VbError(vb::Err::FileNotFound));
    EXPECT_EQ(GetResString(7), "Error 53: File not found");
    const QString before = nowMediumTime();
    const QString text = GetResString(8);
    const QString after = nowMediumTime();
    EXPECT_TRUE(text == "At " + before || text == "At " + after) << text.toStdString();
}

TEST_F(Texts, DatesInTheRuntimesForm) {
    const QDate day(2024, 3, 9);
    EXPECT_EQ(GetResString(15, {"x", day}), "3/9/2024-x");
}

TEST_F(Texts, ExpandPlaceholdersFillsIdentityFirst) {
    struct Case {
        QString text;
        QVariantList args;
        QString expected;
    } cases[] = {
        {"%1 by %A", {"%A"}, "%A by Draftwell"}, // %A is done before the arguments
        {"%u/%c/%v", {}, "Ann/Acme/2.5.7"},
        {"plain", {"x"}, "plain"},
        {"", {"x"}, ""},
        {"%1%N%2", {"a", "b"}, "a\r\nb"},
        {"%E", {}, "0: "},
        {"%A%A", {}, "DraftwellDraftwell"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ExpandPlaceholders(c.text, c.args), c.expected);
    }
}

TEST_F(Texts, DxfServerAlsoFillsTheDate) {
    kvtest::ProgramScope dxf(ProgramId::Dxf, "KVDXF");
    const auto today = [] { return vb::Format(QDateTime(QDate::currentDate(), QTime(0, 0)), "Medium Date"); };
    const QString before = today();
    const QString text = ExpandPlaceholders("%A on %d at %%1", {"x"});
    const QString after = today();
    EXPECT_TRUE(text == "KVDXF on " + before + " at %x" || text == "KVDXF on " + after + " at %x")
        << text.toStdString();
}

TEST_F(Texts, ToolTextParts) {
    struct Case {
        int id;
        QString first, second, third;
    } cases[] = {
        {2628, "&Open...", "Opens a Design Sheet", "Open"},
        {2629, "Caption", "Description only", "Description only"},
        {2630, "Caption only", "", ""},
        {999, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ResFirstLine(c.id), c.first);
        EXPECT_EQ(ResSecondPart(c.id), c.second);
        EXPECT_EQ(ResThirdPart(c.id), c.third);
    }
}

TEST_F(Texts, LoadResTextChecksTheExpectedText) {
    struct Case {
        int id;
        std::optional<QString> expected;
        QString result;
        QString logged; // "" when nothing is logged
    } cases[] = {
        {9, "Arial", "Arial", ""},
        {9, "ARIAL", "Arial", ""}, // compared without regard to case
        {9, "Helvetica", "Arial", "Trace: mismatch at number 9: Helvetica<>Arial"},
        {9, std::nullopt, "Arial", ""},
        {999, "Fallback", "Fallback", "Trace: mismatch at number 999: Fallback<>"},
        {999, std::nullopt, "Error", ""},
        {14, std::nullopt, "Error", ""},          // an empty text counts as none
        {3, std::nullopt, "%1 by Draftwell", ""}, // expanded without arguments
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        kvtest::LogCatcher log;
        EXPECT_EQ(LoadResText(c.id, c.expected), c.result);
        if (c.logged.isEmpty())
            EXPECT_TRUE(log.lines.empty());
        else
            EXPECT_EQ(log.lines, (std::vector<kvtest::LogLine>{{1, c.logged}}));
    }
}

TEST(TextsJapanese, LoadResTextLogsTheJapaneseFace) {
    kvtest::TestTable japanese(
        "9\t\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF\n");
    const QString face = QString::fromUtf8("ＭＳ Ｐゴシック");
    kvtest::LogCatcher log;
    EXPECT_EQ(LoadResText(9, QString("Arial")), face);
    EXPECT_EQ(log.lines, (std::vector<kvtest::LogLine>{{1, "Trace: mismatch at number 9: Arial<>" + face}}));
}

TEST(ResReplace, EndsAndIgnoresCase) {
    struct Case {
        QString text, find, replacement, expected;
    } cases[] = {
        {"%a and %A", "%A", "<%A>", "<%A> and <%A>"}, // replacement holds its own placeholder
        {"aaa", "a", "aa", "aaaaaa"},
        {"AbA", "a", "x", "xbx"},
        {"%x %N%", "%n", "|", "%x |%"}, // a "%" that starts no placeholder
        {"x%Nx", "%n", "\r\n", "x\r\nx"},
        {"abc", "", "x", "abc"}, // nothing to look for
        {"", "%1", "x", ""},
        {"%1%1", "%1", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.find.toStdString());
        EXPECT_EQ(ResReplace(c.text, c.find, c.replacement), c.expected);
    }
}
