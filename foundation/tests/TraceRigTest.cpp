// Tests of the trace stack: pushes and pops, the out-of-sync repair, unwinding, the
// severe-error report with its marks, cascaded errors and errors inside the reporting.
#include "FoundationTestSupport.h"
#include "foundation/AnswerProvider.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "foundation/SevereErrorReport.h"
#include "foundation/modTraceRig.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Drives the trace stack through numbered operations, as window procedures do, and observes the
// effects from outside. Pushes and pops change one stack shared by the whole process, so each test
// starts from a fresh state. Dialogs end up as questions at the scripted provider, log lines at
// the catcher and calls to the application at the fake shell. An error report names its handler,
// which must be on the stack for the entries above it to be cut away.
class TraceRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        procStackState() = ProcStackState();
        setTraceRigShell(&shell);
    }
    // The shell is a member of the fixture and dies with it, so the global pointer to it is
    // cleared first.
    void TearDown() override { setTraceRigShell(nullptr); }

    // The caller's strings, as a window procedure passes them.
    void op(short code, const QString &module, const QString &marked, int number = 0, QString text = {}) {
        // TraceRig takes its strings by reference and some operations write into them, so it gets
        // copies.
        QString m = module, n = marked;
        TraceRig(code, number, text, m, n);
    }
    void push(const QString &module, const QString &marked) { op(PUSH_PROC, module, marked); }
    QStringList stack() {
        QString text, m, n;
        TraceRig(LIST_STACK, 0, text, m, n);
        // Splitting an empty text would give a list with one empty entry, which would look like a
        // stack of depth one.
        return text.isEmpty() ? QStringList() : text.split(',');
    }
    QStringList newLog() const { return kvtest::texts(log); }

    kvtest::ProgramScope program{ProgramId::Design, "Draftwell Designer"};
    ScriptedAnswers answers;
    // Holds a pointer to the answers, so it is declared after them and destroyed before them.
    ScopedAnswerProvider provider{&answers};
    kvtest::FakeShell shell;
    kvtest::LogCatcher log;
};

// An empty stack is the quiet case: the same pop on a stack that has entries but not this one
// would bring up the warning.
TEST_F(TraceRigTest, PopOnEmptyStackLeavesDepthZeroAndShowsNothing) {
    op(POP_PROC, "MDICHILD", "+Form_Load");
    EXPECT_EQ(procStackState().depth(), 0);
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_TRUE(newLog().isEmpty());
}

TEST_F(TraceRigTest, SlotsGrowByEightAndKeepTheirEntries) {
    const struct {
        int pushes;
        // Room grows in blocks of eight, and only when the last slot is taken: the eighth push
        // still fits into 8, the ninth makes 16 and the seventeenth 24.
        int usable;
    } cases[] = {{1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 24}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pushes);
        procStackState() = ProcStackState();
        for (int i = 1; i <= c.pushes; ++i)
            push("FRM", QStringLiteral("+P%1").arg(i));
        EXPECT_EQ(procStackState().depth(), c.pushes);
        EXPECT_EQ(procStackState().usableSlots(), c.usable);
        // The first and last entries together show that growing lost none of the old contents.
        EXPECT_EQ(stack().front(), "+FRM(P1)");
        EXPECT_EQ(stack().back(), QStringLiteral("+FRM(P%1)").arg(c.pushes));
    }
}

TEST_F(TraceRigTest, PairedPushAndPopLeaveTheStackAsItWas) {
    push("MDIFORM1", "+MDIForm_Load");
    push("MDICHILD", "+Form_Load");
    op(POP_PROC, "MDICHILD", "+Form_Load");
    EXPECT_EQ(stack(), QStringList{"+MDIFORM1(MDIForm_Load)"});
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(TraceRigTest, PopOfAnEntryBelowTheTopRepairsTheStack) {
    push("A", "+One");
    push("B", "+Two");
    push("C", "-Three");
    push("D", "+Four");
    op(POP_PROC, "B", "+Two");

    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().kind, Question::Kind::MessageBox);
    // The user sees only this short prompt; the names of the two procedures go to the last message
    // and the log.
    EXPECT_EQ(answers.last().prompt,
              "KV998: Procedure stack synchronization error. Recovery will be attempted.");
    // The mask keeps the icon part of the message box style and ignores buttons and other flags.
    EXPECT_EQ(answers.last().style & 0x70, vbExclamation);
    EXPECT_EQ(answers.last().title, applicationTitle());
    const QString message =
        "The procedure stack is out of sync.  Check the following procedures for improperly "
        "paired PUSH_PROC and POP_PROC commands.\n\nLast Push:\n+D(Four)\n\nThis Pop:\n"
        "+B(Two)\n\nA re-sync will be attempted.";
    EXPECT_EQ(procStackState().lastMessage, message);
    EXPECT_TRUE(newLog().join('\n').contains(message));
    EXPECT_EQ(stack(), QStringList{"+A(One)"}); // the popped entry and all above it are gone
}

TEST_F(TraceRigTest, PopOfAnEntryNotOnTheStackWarnsAndLeavesItUnchanged) {
    push("A", "+One");
    push("B", "+Two");
    op(POP_PROC, "X", "+Other");
    EXPECT_EQ(answers.asked().size(), 1);
    // With no match there is no depth to cut back to, so after the warning both entries stay.
    EXPECT_EQ(stack(), (QStringList{"+A(One)", "+B(Two)"}));
}

TEST_F(TraceRigTest, EntriesCompareExactly) {
    push("MDICHILD", "+Form_Load");
    op(POP_PROC, "MdiChild", "+Form_Load"); // another case is another entry
    EXPECT_EQ(procStackState().depth(), 1);
    op(POP_PROC, "MDICHILD", "-Form_Load"); // another sign too
    EXPECT_EQ(procStackState().depth(), 1);
    EXPECT_EQ(answers.asked().size(), 2);
}

// Unwinding cuts down to the named entry and keeps it, while the popping form removes that entry
// too. Both starts have three entries: unwinding to A leaves one, and popping B also leaves one,
// because C above it goes as well. A name that is not found changes nothing and, unlike a pop,
// raises no question.
TEST_F(TraceRigTest, UnwindDropsWhatStandsAboveTheCaller) {
    push("A", "+One");
    push("B", "-Two");
    push("C", "-Three");
    op(UNWIND_PROC, "X", "+Missing");
    EXPECT_EQ(procStackState().depth(), 3);
    op(UNWIND_PROC, "A", "+One");
    EXPECT_EQ(stack(), QStringList{"+A(One)"});
    push("B", "-Two");
    push("C", "-Three");
    op(UNWIND_POP_PROC, "B", "-Two");
    EXPECT_EQ(stack(), QStringList{"+A(One)"});
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(TraceRigTest, ErrorMessageOfTheReportingOps) {
    const struct {
        int number;
        QString text;
        QString message;
    } cases[] = {
        {0, "", "<none>"},
        {-5, "", "<none>"},
        {32768, "", "<none>"},
        {6, "", "Overflow."},
        {53, "", "File not found."},
        {1234, "", "Application-defined or object-defined error."},
        {6, "My own words", "My own words"},
        {0, "Ends in a dot.", "Ends in a dot."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(TraceErrorMessage(c.number, c.text), c.message);
    }
}

TEST_F(TraceRigTest, ErrorProcReportsLogsAndUnwindsToTheReporter) {
    push("MDIFORM1", "+MDIForm_Load");
    push("MDICHILD", "+Form_Load");
    push("MDICHILD", "-DrawGrid");
    push("TRIG", "-Angle");
    // The note goes to the entry on top at this moment, so it shows up behind TRIG(Angle) in the
    // trace.
    SetTrapNote("step 3");

    op(ERROR_PROC, "MDICHILD", "+Form_Load", 6);

    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().kind, Question::Kind::SevereError);
    EXPECT_TRUE(answers.last().prompt.contains("KV999: An unexpected error has occurred."));
    EXPECT_TRUE(answers.last().prompt.contains("Overflow."));
    // In each trace line the first mark column shows where the error arose, the top entry 4, and
    // the second shows who handled it, entry 2. The plus sign is printed, a minus sign is left
    // blank.
    EXPECT_EQ(newLog(), (QStringList{
                            "Severe error KV999 has been issued. System error 6, system message Overflow.",
                            "Severe error stack trace 1:     + PROCEDURE: MDIFORM1(MDIForm_Load)",
                            "Severe error stack trace 2:   >> + PROCEDURE: MDICHILD(Form_Load)",
                            "Severe error stack trace 3:       PROCEDURE: MDICHILD(DrawGrid)",
                            "Severe error stack trace 4: >>     PROCEDURE: TRIG(Angle).step 3",
                        }));
    // The handler's entry is on top again; its own POP_PROC follows in the procedure.
    EXPECT_EQ(stack(), (QStringList{"+MDIFORM1(MDIForm_Load)", "+MDICHILD(Form_Load)"}));
    // The order counts as well, because the lists are compared element by element.
    EXPECT_EQ(shell.calls, (QStringList{"ShowActiveForm", "ShowProgress 0", "ReleaseWindowUpdateLock",
                                        "ResetToBaseState"}));
    // The report can be reached only while its dialog is open, so code that runs later must not
    // rely on it.
    EXPECT_FALSE(SevereErrorShowing());
}

TEST_F(TraceRigTest, OpTwoBuildsTheMessageWithoutDialogAndUnwinds) {
    push("A", "+One");
    push("B", "-Two");
    // Cuts back to the handler like the full report does, but asks the user nothing: B goes and A
    // stays.
    op(2, "A", "+One", 6);
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(stack(), QStringList{"+A(One)"});
}

TEST_F(TraceRigTest, OpOneIsErrorProcAndUnknownOpsDoNothing) {
    push("A", "+One");
    // The bare number must act like the named operation, so one question is asked and the
    // handler's entry survives.
    op(1, "A", "+One", 5);
    EXPECT_EQ(answers.asked().size(), 1);
    for (short unknown : {0, 9, 11, -1}) {
        // B is not on the stack, so an unknown code that was mistaken for a push would show as a
        // second entry.
        op(unknown, "B", "+Two");
        EXPECT_EQ(stack(), QStringList{"+A(One)"});
    }
}

TEST_F(TraceRigTest, ReportRowsMarkOriginAndTrap) {
    // The second list runs parallel to the entries and holds each one's note with its leading dot,
    // or an empty string.
    const SevereErrorReport report(6, "Overflow.", {"+A(One)", "-B(Two)", "-C(Three)"}, {"", ".n", ""}, "B",
                                   "-Two");
    // Positions count from 1 at the bottom: the origin is the top entry, 3, and the trap is the
    // handler's, 2. A row's index is therefore one less than its position.
    EXPECT_EQ(report.origin(), 3);
    EXPECT_EQ(report.trap(), 2);
    ASSERT_EQ(report.stackRows().size(), 3);
    // Tabs separate the origin mark, the trap mark, the sign and the name. An unused column holds
    // a space, so the columns keep their places.
    EXPECT_EQ(report.stackRows()[0].text, " \t \t+\tA(One)");
    EXPECT_FALSE(report.stackRows()[0].flagged);
    EXPECT_EQ(report.stackRows()[1].text, " \t>>\t \tB(Two).n");
    // Either mark is enough to flag a row.
    EXPECT_TRUE(report.stackRows()[1].flagged);
    EXPECT_EQ(report.stackRows()[2].text, ">>\t \t \tC(Three)");
    EXPECT_TRUE(report.stackRows()[2].flagged);
}

TEST_F(TraceRigTest, RecursiveProcedureIsTrappedAtItsHighestOccurrence) {
    push("FRMTREE", "+Expand");
    push("FRMTREE", "-Walk");
    push("FRMTREE", "+Expand");
    push("FRMTREE", "-Walk");
    short origin = 0, trap = 0;
    FindStackFrames("FRMTREE", "+Expand", procStackState().entries(), origin, trap);
    EXPECT_EQ(origin, 4);
    // Expand stands at 1 and 3, and the search must find 3. Taking the lower one would make the
    // handler cut away entries 2 and 3, which belong to calls still running.
    EXPECT_EQ(trap, 3);
    op(ERROR_PROC, "FRMTREE", "+Expand", 9);
    // Entry 4 is cut, and the handler's own entry 3 stays for its later pop.
    EXPECT_EQ(procStackState().depth(), 3);
}

TEST_F(TraceRigTest, ErrorWhileTheDialogIsOpenBecomesOneCascadeRow) {
    push("MDICHILD", "+Form_Load");
    // The provider stands for the modal dialog: a paint event fails while it is open.
    struct PaintDuringDialog : AnswerProvider {
        int dialogs = 0;
        QStringList cascade;
        UserAnswer answer(const Question &q) override {
            if (q.kind != Question::Kind::SevereError)
                return UserAnswer::escape();
            // A second dialog for the paint error would come through here again and raise the
            // count to 2.
            ++dialogs;
            QString text, module = "MDICHILD", marked = "+Form_Paint";
            // Plays a complete failing procedure: its entry is pushed, its handler reports the
            // error and its normal exit pops. The stack is then back to its state when the dialog
            // opened.
            TraceRig(PUSH_PROC, 0, text, module, marked);
            TraceRig(ERROR_PROC, 11, text, module, marked);
            TraceRig(POP_PROC, 0, text, module, marked);
            // Has to be read here, because the report is gone once the dialog has returned.
            cascade = SevereErrorShowing()->cascadeRows();
            return UserAnswer::click(0);
        }
    } dialog;
    ScopedAnswerProvider during(&dialog);
    // The catcher keeps collecting, so only the growth in lines is compared.
    const qsizetype before = newLog().size();

    op(ERROR_PROC, "MDICHILD", "+Form_Load", 6);

    EXPECT_EQ(dialog.dialogs, 1);
    EXPECT_EQ(dialog.cascade, QStringList{"11\t+\tMDICHILD(Form_Paint)"});
    EXPECT_EQ(newLog().size() - before, 2); // the issue line and one stack row, nothing for the paint
    EXPECT_EQ(stack(), QStringList{"+MDICHILD(Form_Load)"});
}

TEST_F(TraceRigTest, CascadeRowsOfTheReport) {
    SevereErrorReport report(6, "Overflow.", {}, {}, "A", "+One");
    QStringList told;
    // The callback receives each row as it is added, which lets an open dialog append it without
    // reading the list again.
    report.onCascade = [&](const QString &row) { told << row; };
    report.addCascade(11, "MDICHILD", "+Form_Paint");
    report.addCascade(91, "PALETTE", "-Refresh");
    // A row holds the error number, the sign and the procedure; the minus sign of PALETTE becomes
    // a space.
    EXPECT_EQ(report.cascadeRows(), (QStringList{"11\t+\tMDICHILD(Form_Paint)", "91\t \tPALETTE(Refresh)"}));
    EXPECT_EQ(told, report.cascadeRows());
}

TEST_F(TraceRigTest, ListsOfEntriesAndNotes) {
    QString text, module = "A", marked = "+One";
    TraceRig(LIST_STACK, 0, text, module, marked);
    EXPECT_EQ(text, "");
    // Listing overwrites the names as well, here with empty strings because there are no entries.
    EXPECT_EQ(module, "");
    EXPECT_EQ(marked, "");

    push("A", "+One");
    SetTrapNote("first");
    push("B", "-Two");
    SetTrapNote(""); // an empty note sets nothing
    push("A", "+One");
    // The first listing emptied both names, so they are filled again before the next call.
    module = "A";
    marked = "+One";
    TraceRig(LIST_STACK, 0, text, module, marked);
    EXPECT_EQ(text, "+A(One),-B(Two),+A(One)");
    EXPECT_EQ(module, "+A(One)");
    EXPECT_EQ(marked, "+A(One)");
    TraceRig(LIST_TRAP_NOTES, 0, text, module, marked);
    // One field for each entry, empty ones included: the note was set while only the first entry
    // existed, and the two commas stand for the entries without notes.
    EXPECT_EQ(text, ".first,,");

    QStringList list;
    QString joined;
    ProcStack(LIST_STACK, "", joined, list);
    EXPECT_EQ(list, (QStringList{"+A(One)", "-B(Two)", "+A(One)"}));
    EXPECT_EQ(joined, "+A(One),-B(Two),+A(One)");
    QString note = "again";
    // Reaches the top entry as SetTrapNote does, so the third field becomes ".again" while
    // ".first" stays where it was.
    ProcStack(SET_TRAP_NOTE, "", note, list);
    ProcStack(LIST_TRAP_NOTES, "", joined, list);
    EXPECT_EQ(list, (QStringList{".first", "", ".again"}));
}

TEST_F(TraceRigTest, APushedEntryStartsWithoutNote) {
    push("A", "+One");
    push("B", "-Two");
    SetTrapNote("old");
    op(UNWIND_POP_PROC, "B", "-Two");
    push("C", "-Three"); // reuses the slot that held the note
    // Only entries in use are listed, so there are two fields, and the second is empty because
    // "old" must not pass to the new entry.
    EXPECT_EQ(procStackState().notes(), (QStringList{"", ""}));
}

TEST_F(TraceRigTest, EntryTextsBothWays) {
    const struct {
        // The sign moves from the front of the procedure's name to the front of the whole entry:
        // "+Form_Load" in MDICHILD becomes "+MDICHILD(Form_Load)". A name without a sign gives an
        // entry without one.
        QString module, marked, entry;
    } formats[] = {
        {"MDICHILD", "+Form_Load", "+MDICHILD(Form_Load)"},
        {"FRMASK", "-UserQuery", "-FRMASK(UserQuery)"},
        {"PREFERS", "Form_Load", "PREFERS(Form_Load)"},
        {"", "", "()"},
    };
    for (const auto &f : formats) {
        SCOPED_TRACE(f.entry.toStdString());
        EXPECT_EQ(FormatStackEntry(f.module, f.marked), f.entry);
    }
    const struct {
        // A missing closing parenthesis is tolerated and the rest is taken as the name, but
        // without an opening one nothing can be split and all three parts come back empty.
        QString entry, module, marked, note;
    } parses[] = {
        {"+MDICHILD(Form_Load).abc", "MDICHILD", "+Form_Load", "abc"},
        {"-FRMASK(UserQuery)", "FRMASK", "-UserQuery", ""},
        {"PREFERS(Form_Load)", "PREFERS", "Form_Load", ""},
        {"+MDICHILD(Form_Load", "MDICHILD", "+Form_Load", ""},
        {"no parenthesis", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto &p : parses) {
        SCOPED_TRACE(p.entry.toStdString());
        // Filled beforehand, so that a part left untouched by the parser would be noticed.
        QString module = "x", marked = "x", note = "x";
        ParseStackEntry(p.entry, module, marked, note);
        EXPECT_EQ(module, p.module);
        EXPECT_EQ(marked, p.marked);
        EXPECT_EQ(note, p.note);
    }
}

TEST_F(TraceRigTest, ErrorContextNamesOriginAndTrap) {
    push("A", "+One");
    push("B", "-Two");
    SetTrapNote("n");
    EXPECT_EQ(FormatErrorContext(5, "Bad call", "A", "+One"),
              "Err=5, ErrMsg=Bad call, Origin=-B(Two).n, Trap=+A(One)");
    // A handler that is not on the stack leaves the trap empty, while the origin is still known,
    // since it depends only on the top entry.
    EXPECT_EQ(FormatErrorContext(5, "Bad call", "X", "+None"),
              "Err=5, ErrMsg=Bad call, Origin=-B(Two).n, Trap=");
}

TEST_F(TraceRigTest, InternalErrorReport) {
    // With -1 as the application's error number, both its number and its explanation are reported
    // as N/A. The second report passes 6 instead and shows the number and text given.
    ReportInternalError(9, "Subscript out of range", "ProcStack", -1, "", "MDICHILD", "+Form_Load");
    const QString rule(50, '-');
    const QString block = "Message: KV997: " + applicationTitle() + "\n" + rule +
                          "\nError: 9\n\nExplanation: Subscript out of range\n\nProcedure: ProcStack\n\n\n\n"
                          "Application\n" +
                          rule + "\nError: N/A\n\nExplanation: N/A\n\nProcedure: +MDICHILD(Form_Load)\n";
    EXPECT_EQ(newLog(), QStringList{block});
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().prompt, "KV997: Internal error in error recovery.");
    EXPECT_EQ(answers.last().style & 0x70, vbExclamation);

    ReportInternalError(5, "x", "ShowError", 6, "Overflow.", "A", "-B");
    EXPECT_TRUE(newLog().back().contains("\nError: 6\n\nExplanation: Overflow.\n\nProcedure: -A(B)\n"));
}

TEST_F(TraceRigTest, AFullStackReportsAnOverflowInsteadOfGrowingPastItsDepth) {
    for (int i = 0; i < ProcStackState::kMaxDepth; ++i)
        TracePush({u"DEEP", u"-Recurse"});
    // Filling the stack exactly to its limit is still allowed; the error comes with the next push.
    EXPECT_TRUE(answers.asked().isEmpty());
    TracePush({u"DEEP", u"-Recurse"});
    // The extra entry is dropped and the existing ones stay, so runaway recursion cannot make the
    // stack grow without end.
    EXPECT_EQ(procStackState().depth(), ProcStackState::kMaxDepth);
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().prompt, "KV997: Internal error in error recovery.");
    EXPECT_TRUE(newLog().back().contains("Error: 6\n\nExplanation: Overflow\n\nProcedure: ProcStack"));
}

} // namespace
