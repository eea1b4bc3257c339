// Tests of the two log levels: repeat suppression and the DXF server's older form.
#include "FoundationFixtures.h"

#include "foundation/Log.h"
#include "platform/common/Log.h"
#include "testing/RunDir.h"

#include <QFile>

using kvtest::LogLine;

namespace {

// Feeds sequences of trace and message calls to the log and compares the lines that come out, each
// with its level number: 1 for a trace, 3 for a message. The table tests pass their steps through
// run, which catches the lines of one sequence; two tests read the common library's log file
// instead, and the last one checks when traces are wanted. What the log remembers of earlier texts
// outlives a call, as does the verbosity, so the tests of the file clear that memory before and
// after, and tests that change the verbosity put it back.
enum class Call { Trace, Message };
struct Step {
    Call call;
    QString text;
};

// The catcher lives just for this call, so the lines of one sequence do not mix with those of the
// next.
std::vector<LogLine> run(const std::vector<Step> &steps) {
    kvtest::LogCatcher log;
    for (const Step &s : steps)
        (s.call == Call::Trace ? kv::LogTrace : kv::LogMessage)(s.text);
    return log.lines;
}

} // namespace

// Each level compares a text with its own last one, without regard to case. In "levels apart" the
// second trace "x" is dropped although a message came between. An empty text at the start counts
// as a repeat, but after "x" it is logged once.
TEST(Log, SkipsARepeatOfItsOwnLevel) {
    const Call T = Call::Trace, M = Call::Message;
    struct Case {
        const char *name;
        std::vector<Step> steps;
        std::vector<LogLine> lines;
    } cases[] = {
        {"same twice", {{T, "a"}, {T, "a"}}, {{1, "Trace: a"}}},
        {"A B A", {{T, "A"}, {T, "B"}, {T, "A"}}, {{1, "Trace: A"}, {1, "Trace: B"}, {1, "Trace: A"}}},
        {"empty at start", {{T, ""}, {M, ""}}, {}},
        {"case only", {{M, "Open"}, {M, "OPEN"}}, {{3, "Message: Open"}}},
        {"levels apart", {{T, "x"}, {M, "x"}, {T, "x"}}, {{1, "Trace: x"}, {3, "Message: x"}}},
        {"empty after text", {{T, "x"}, {T, ""}, {T, ""}}, {{1, "Trace: x"}, {1, "Trace: "}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.steps), c.lines);
    }
}

// Here a repeat is kept, whether exact or differing in case, and an empty text is dropped: six
// steps give four lines.
TEST(Log, DxfServerTitlesEveryLineAndRepeats) {
    kvtest::ProgramScope dxf(kv::ProgramId::Dxf, "KVDXF");
    const Call T = Call::Trace, M = Call::Message;
    EXPECT_EQ(run({{T, "a"}, {T, "a"}, {T, ""}, {M, "b"}, {M, "B"}, {M, ""}}),
              (std::vector<LogLine>{{1, "KVDXF debugging msg: a"},
                                    {1, "KVDXF debugging msg: a"},
                                    {3, "KVDXF critical condition: b"},
                                    {3, "KVDXF critical condition: B"}}));
}

TEST(Log, LinesReachTheCommonLibraryLog) {
    kvtest::RunDir dir;
    const int verbosity = kvcomm::KVGetVerbosityLevel();
    // Traces have level 1, so the verbosity must be down at 1 for them to reach the file.
    kvcomm::KVSetVerbosityLevel(1);
    // Without this, a text left from earlier calls could make the first trace count as a repeat.
    kv::resetLogMemory();
    kv::LogTrace("sheet opened");
    // Differs from the last trace in case alone and is skipped, so three calls leave two lines.
    kv::LogTrace("SHEET OPENED");
    kv::LogMessage("sheet opened");
    // Restored before the assertions, since a failing ASSERT leaves the test at once.
    kvcomm::KVSetVerbosityLevel(verbosity);
    kv::resetLogMemory();

    QFile log(kvcomm::KVLogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(" L1 Trace: sheet opened")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" L3 Message: sheet opened")) << lines[1].toStdString();
}

TEST(Log, LinesCarryTheApplicationTitle) {
    kvtest::RunDir dir;
    {
        // The title is written into the line when it is logged, so the file can be read after this
        // scope has ended.
        kvtest::ProgramScope program(kv::ProgramId::Static, "Kavolent Static Field Editor");
        kv::resetLogMemory();
        kv::LogMessage("fields loaded");
        kv::resetLogMemory();
    }
    QFile log(kvcomm::KVLogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(" Kavolent Static Field Editor [")) << text.toStdString();
    EXPECT_TRUE(text.contains(" L3 Message: fields loaded")) << text.toStdString();
}

TEST(Log, TraceIsWantedByAWriterOrAtVerbosityOne) {
    const int verbosity = kvcomm::KVGetVerbosityLevel();
    kvcomm::KVSetVerbosityLevel(3);
    EXPECT_FALSE(kv::TraceWanted());
    {
        // While a catcher lives, traces are wanted even at verbosity 3; once it is gone, the
        // verbosity decides again.
        kvtest::LogCatcher log;
        EXPECT_TRUE(kv::TraceWanted());
    }
    EXPECT_FALSE(kv::TraceWanted());
    kvcomm::KVSetVerbosityLevel(1);
    EXPECT_TRUE(kv::TraceWanted());
    kvcomm::KVSetVerbosityLevel(verbosity);
}
