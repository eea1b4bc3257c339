// Tests of the two log levels: repeat suppression and the DXF server's older form.
#include "FoundationFixtures.h"

#include "foundation/Log.h"

using kvtest::LogLine;

namespace {

enum class Call { Trace, Message };
struct Step {
    Call call;
    QString text;
};

std::vector<LogLine> run(const std::vector<Step> &steps) {
    kvtest::LogCatcher log;
    for (const Step &s : steps)
        (s.call == Call::Trace ? kv::LogTrace : kv::LogMessage)(s.text);
    return log.lines;
}

} // namespace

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

TEST(Log, DxfServerTitlesEveryLineAndRepeats) {
    kvtest::ProgramScope dxf(kv::ProgramId::Dxf, "KVDXF");
    const Call T = Call::Trace, M = Call::Message;
    EXPECT_EQ(run({{T, "a"}, {T, "a"}, {T, ""}, {M, "b"}, {M, "B"}, {M, ""}}),
              (std::vector<LogLine>{{1, "KVDXF debugging msg: a"},
                                    {1, "KVDXF debugging msg: a"},
                                    {3, "KVDXF critical condition: b"},
                                    {3, "KVDXF critical condition: B"}}));
}
