// Tests of the guard of window procedures: entries pushed and popped on normal exits,
// left on the stack when an error passes, reported and cut back by the handler.
#include "foundation/TraceGuard.h"
#include "FoundationTestSupport.h"
#include "foundation/AnswerProvider.h"
#include "foundation/SevereErrorReport.h"
#include "platform/common/Sanitizers.h"
#include "platform/vb/VbError.h"

#include <atomic>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

// Counts the allocations of the whole test program (Qt's containers and operator new both
// come here), so that a test can see that a stretch of code made none. The calls go on to
// the C library's own allocator, so memory from either side may be freed by the other.
// Not under AddressSanitizer, whose allocator must serve the whole program: it frees what
// it handed out, and it starts before anything else.
static std::atomic<long> g_allocations{0};

#if !KV_ADDRESS_SANITIZER
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void __libc_free(void *);

void *malloc(std::size_t size) {
    ++g_allocations;
    return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size) {
    ++g_allocations;
    return __libc_calloc(count, size);
}
void *realloc(void *p, std::size_t size) {
    ++g_allocations;
    return __libc_realloc(p, size);
}
void free(void *p) {
    __libc_free(p);
}
}
#endif

using namespace kv;

namespace {

QStringList stack() {
    return procStackState().entries();
}

// What the severe-error dialog showed, seen through the answer provider.
struct ReportWatcher : AnswerProvider {
    QList<SevereErrorReport::Row> rows;
    int reports = 0;
    UserAnswer answer(const Question &q) override {
        if (q.kind == Question::Kind::SevereError) {
            ++reports;
            rows = SevereErrorShowing()->stackRows();
        }
        return UserAnswer::click(0);
    }
};

class TraceGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        procStackState() = ProcStackState();
        vb::Err::current().Clear();
    }
    ReportWatcher watcher;
    ScopedAnswerProvider provider{&watcher};
};

void calcDepth(bool fail) {
    KV_TRACE(u"MDICHILD", u"-CalcDepth");
    if (fail)
        vb::raise(vb::Err::DivisionByZero);
}

void drawGrid(bool fail) {
    KV_TRACE(u"MDICHILD", u"-DrawGrid");
    calcDepth(fail);
}

void formPaint(bool fail) {
    KV_TRACE(u"MDICHILD", u"+Form_Paint");
    try {
        drawGrid(fail);
    } catch (...) {
        kvTrace.handleError();
    }
}

TEST_F(TraceGuardTest, NormalExitsPopTheirEntries) {
    {
        KV_TRACE(u"MDIFORM1", u"+MDIForm_Load");
        formPaint(false);
        EXPECT_EQ(stack(), QStringList{"+MDIFORM1(MDIForm_Load)"});
    }
    EXPECT_TRUE(stack().isEmpty());
    EXPECT_EQ(watcher.reports, 0);
}

TEST_F(TraceGuardTest, AMinusProcedureUnwindsWhatItsCalleesLeft) {
    KV_TRACE(u"MDIFORM1", u"-Refresh");
    TracePush({u"LEFT", u"-Behind"}); // a callee whose error was swallowed without its handler
    TracePush({u"LEFT", u"-Over"});
    TraceUnwindPop(kvTraceSite);
    EXPECT_TRUE(stack().isEmpty());
    EXPECT_EQ(watcher.reports, 0);
    TracePush(kvTraceSite); // the guard pops it again on the way out
}

TEST_F(TraceGuardTest, AnErrorLeavesTheEntriesForTheHandlerToReport) {
    KV_TRACE(u"MDIFORM1", u"+MDIForm_Load");
    formPaint(true);

    ASSERT_EQ(watcher.reports, 1);
    ASSERT_EQ(watcher.rows.size(), 4);
    EXPECT_EQ(watcher.rows[1].text, " \t>>\t+\tMDICHILD(Form_Paint)"); // the trap: the handler
    EXPECT_EQ(watcher.rows[3].text, ">>\t \t \tMDICHILD(CalcDepth)");  // the origin: where it failed
    EXPECT_EQ(vb::Err::current().Number, vb::Err::DivisionByZero);
    EXPECT_EQ(vb::Err::current().Description, "Division by zero");
    EXPECT_EQ(stack(), QStringList{"+MDIFORM1(MDIForm_Load)"}); // handled, reported, cut back, popped
}

TEST_F(TraceGuardTest, ErrorsOtherThanTheRuntimesAreReportedToo) {
    const struct {
        std::function<void()> fail;
        int number;
    } cases[] = {
        {[] { throw std::runtime_error("broken invariant"); }, 51},
        {[] { throw std::bad_alloc(); }, vb::Err::OutOfMemory},
        {[] { throw 42; }, 51},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        RunTraced({u"FRMX", u"+cmdGo_Click"}, c.fail);
        EXPECT_EQ(vb::Err::current().Number, c.number);
        EXPECT_TRUE(stack().isEmpty());
    }
    EXPECT_EQ(watcher.reports, 3);
}

TEST_F(TraceGuardTest, HandlerOutsideACatchStillReports) {
    KV_TRACE(u"FRMX", u"+Odd");
    kvTrace.handleError();
    EXPECT_EQ(watcher.reports, 1);
    EXPECT_TRUE(stack().isEmpty());
}

TEST_F(TraceGuardTest, SteadyStateAllocatesNothing) {
    if (KV_ADDRESS_SANITIZER)
        GTEST_SKIP() << "AddressSanitizer's allocator is not counted";
    KV_TRACE(u"MDIFORM1", u"+MDIForm_Load");
    formPaint(false); // the first call may create the slots
    const long before = g_allocations;
    for (int i = 0; i < 1000; ++i) {
        formPaint(false);
        RunTraced({u"MDICHILD", u"+Picture1_MouseMove"}, [] {});
    }
    EXPECT_EQ(g_allocations - before, 0);
    const QString made = QString::number(123456789); // the counter does see Qt's allocations
    EXPECT_GT(g_allocations - before, 0);
}

} // namespace
