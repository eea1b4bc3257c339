// Tests of the numbered user error messages: every code of the table, the texts with
// arguments and system errors, the composed validation texts, the log line.
#include "foundation/ErrorMessages.h"
#include "FoundationTestSupport.h"
#include "foundation/AnswerProvider.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "platform/vb/VbError.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// Drives ShowUserError with scripted answers in place of a user and compares what it shows, what
// it logs and what it does to the mouse pointer. A call becomes a Question handed to the installed
// AnswerProvider, and the tests read that question back from the fixture. The texts depend on
// state that outlives a call: the current program gives the title, and vb::Err::current() gives
// the error named in the log. SetUp clears that error, so a test that wants one has to set it
// before it calls ShowUserError.
class ErrorMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { vb::Err::current().Clear(); }
    kvtest::ProgramScope program{ProgramId::Design, "Draftwell Designer"};
    ScriptedAnswers answers;
    // Holds a pointer to answers, so it is declared after it. Members are destroyed in reverse
    // order, and the provider is gone before the object it points at.
    ScopedAnswerProvider provider{&answers};
    kvtest::LogCatcher log;
};

// Runs the codes through one table so that a changed word, line break or number fails under its
// own code. The last three rows, 157, 0 and -3, have no text of their own and fall to the general
// wording, which repeats the number: -3 gives "KV-3: Unidentified error code: -3".
TEST_F(ErrorMessagesTest, EveryCodeShowsItsText) {
    const QString title = applicationTitle();
    const struct {
        int code;
        QVariant arg1;
        // Empty means that no system error is handed over, and the expected text then has no
        // closing paragraph about one. With 61 the text of code 151 gains a blank line and "System
        // error number 61: Disk full".
        std::optional<int> errNumber;
        QString shown;
    } cases[] = {
        {100, {}, {}, "KV100: " + title + " is already running."},
        {139, {}, {}, "KV139: There are no valid ports on this auto-suggested device. "},
        {140, {}, {}, "KV140: Invalid configuration on this auto-suggested device."},
        {151,
         {},
         61,
         "KV151: Unexpected error during print processing.\r\n\r\nSystem error number 61: Disk full"},
        {154,
         {},
         {},
         "KV154: The mapped groundview you specified for this sheet does not contain any distribution "
         "frames with offpage tie cables.\r\n\r\nYou should fix this problem ASAP."},
        {155,
         {},
         {},
         "KV155: There are some wiring domains on this sheet which cannot be interconnected via the "
         "given tie cable definitions. Results may be unpredictable."},
        {156,
         {},
         481,
         "KV156: Unexpected error acquiring the sheet image.\r\n\r\nSystem error number 481: Invalid "
         "picture"},
        {159,
         {},
         {},
         "KV159: Encountered a problem reloading mapped groundview. The tie cable definition is incorrect."},
        {160, {}, {}, "KV160: Unexpected error in device uplift processing."},
        {161, {}, {}, "KV161: Unexpected error in device uplift processing of media."},
        {164, {}, {}, "KV164: Error loading mapped groundview. The tie cable definition is incorrect."},
        {165, {}, {}, "KV165: An error has occurred reading the map definition."},
        {166, {}, {}, "KV166: Unable to load background bitmap."},
        {203,
         {},
         {},
         "KV203: Validation Error\r\rThere is no device selected to begin the validation process. "
         "Please select a device with an appropriate connection and try again."},
        {205,
         {},
         {},
         "KV205: Validation Error\r\rThe Kavolent dynamic link library 'KVRULE.DLL' was not found on "
         "your system. There may be a problem with system installation."},
        {206,
         {},
         {},
         "KV206: Validation Error\r\rThe current active device has no connections of the designated "
         "type to perform validation on."},
        {440, {}, {}, "KV440: There is no network of the specified type to validate."},
        {441, {}, {}, "KV441: There is no network of the specified type to validate."},
        {442, {}, {}, "KV442: Mismatch in device count and contents in validation segment analysis."},
        {443, {}, {}, "KV443: Null response from rules validation routine."},
        {473,
         "furlongs",
         {},
         "KV473: Unable to identify the specified scale units: furlongs. Addition of design "
         "sheet scale cancelled."},
        {474, {}, {}, "KV474: Scale length out of range."},
        {475, {}, {}, "KV475: Overestimation factor out of range."},
        {510, "/mnt/plans", {}, "KV510: Directory /mnt/plans does not exist. Please find an alternative."},
        {511,
         {},
         53,
         "KV511: Unexpected error in preferences selection.\r\n\r\nSystem error number 53: File not found"},
        {512, {}, {}, "KV512: Drive unavailable."},
        {157, {}, {}, "KV157: Unidentified error code: 157"},
        {0, {}, {}, "KV0: Unidentified error code: 0"},
        {-3, {}, {}, "KV-3: Unidentified error code: -3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The third argument is filled in for each code although no expected text contains it, so
        // a text that picked up the wrong argument would show "unused". No answer is scripted
        // here, and the call still has to return 0.
        EXPECT_EQ(ShowUserError(c.code, c.arg1, QVariant("unused"), c.errNumber), 0);
        // Stops the test before last() is read when nothing was asked at all.
        ASSERT_FALSE(answers.asked().isEmpty());
        const Question &shown = answers.last();
        EXPECT_EQ(shown.kind, Question::Kind::MessageBox);
        EXPECT_EQ(shown.prompt, c.shown);
        EXPECT_EQ(shown.style, vbOKOnly); // OK only, no icon
        EXPECT_EQ(shown.title, title);
    }
}

// The number and the source in the log come from vb::Err::current(), not from the arguments:
// ShowUserError(166) is given no system error, yet its log line names 75 and KVFramework.Sheet.
TEST_F(ErrorMessagesTest, TheLogNamesTheLastSystemError) {
    vb::Err::current().set(vb::VbError(vb::Err::PathFileAccess, {}, "KVFramework.Sheet"));
    ShowUserError(166);
    // Compares the whole list, so a second log line for the same message would fail as well.
    EXPECT_EQ(
        kvtest::texts(log),
        QStringList{"Message: Issued user error message KV166: Unable to load background bitmap. -- last "
                    "system error was 75 from KVFramework.Sheet"});
    // A cleared error has number 0 and an empty source. The log line keeps its fixed form all the
    // same, which is why the expected text below ends in "from " with a trailing space.
    vb::Err::current().Clear();
    ShowUserError(474);
    EXPECT_EQ(kvtest::texts(log).back(),
              "Message: Issued user error message KV474: Scale length out of range. -- "
              "last system error was 0 from ");
}

// A message that comes up during long work must show the arrow while it waits for the user, and
// give the wait pointer back afterwards.
TEST_F(ErrorMessagesTest, ThePointerComesBackAfterTheMessage) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Looks at the pointer at the one moment that counts, while the question is being answered.
    // The shape starts as the wait cursor, so the check for the arrow also fails if no question
    // arrives.
    struct PointerSeen : AnswerProvider {
        Qt::CursorShape shape = Qt::WaitCursor;
        UserAnswer answer(const Question &) override {
            shape = QGuiApplication::overrideCursor()->shape();
            return UserAnswer::click(0);
        }
    } seen;
    // Takes over from the fixture's provider until the end of the test. It is declared after seen,
    // so it is removed before the object it points at is destroyed.
    ScopedAnswerProvider during(&seen);
    ShowUserError(512);
    EXPECT_EQ(seen.shape, Qt::ArrowCursor);
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Override cursors form a stack shared by the whole application. The one pushed at the start
    // has to be popped here, or later tests in the same process would start with it.
    QGuiApplication::restoreOverrideCursor();
}

} // namespace
