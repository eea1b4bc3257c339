// Connection checks: the messages parsed and listed without a window, then a check of
// sample devices with the real rules shown in the results window, which highlights the
// devices of the selected result and clears every highlight when it closes.
#include "design/dialogs/DeviceDialogs.h"
#include "design/dialogs/ErrorDisplay.h"
#include "design/dialogs/ValidationMessages.h"
#include "design/sheet/tests/MediaFixture.h"
#include "foundation/AnswerProvider.h"
#include "platform/controls/Colors.h"
#include "platform/controls/Shape.h"
#include "platform/rules/RuleEngine.h"
#include "testing/LogCatcher.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>

namespace kvsheettest {
namespace {

using namespace kvdesign;

// The entries are null because only their number matters to the callers: with no device the
// outline ends in error 441, with one in 442.
std::shared_ptr<kvrule::SegmentResult> resultWith(int devices) {
    auto result = std::make_shared<kvrule::SegmentResult>();
    for (int i = 0; i < devices; ++i)
        result->devices.append(nullptr);
    return result;
}

// A message reads as a letter with a number, a count, then the text. The letter decides between
// Warning and Failed only when number and count are both above zero: W7 with count 3 warns, E12
// with count 4 fails, but E12 with count 0 and E0 with count 5 pass. The help number survives a
// pass, so "E12 - 0" still gives 12. Text that does not fit the pattern passes with number 0.
TEST(ValidationMessages, OutcomesAndHelpNumbers) {
    kvtest::RunDir run;
    struct Case {
        const char *text, *outcome;
        int number;
    } cases[] = {
        {"E0 - 5 - fine", "T: Passed", 0},
        {"E12 - 0 - counted none", "T: Passed", 12},
        {"W7 - 0 - nothing", "T: Passed", 7},
        {"W7 - 3 - too many", "T: Warning", 7},
        {"E12 - 4 - too long", "T: Failed", 12},
        {"E12 -4 - too long", "T: Failed", 12},
        {"no number at all", "T: Passed", 0},
        {"", "T: Passed", 0},
        {"X - - -", "T: Passed", 0},
    };
    for (const Case &c : cases) {
        // Names the message in any failure, since all cases share the same two checks.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ValidationOutcome(QString::fromUtf8(c.text), QStringLiteral("T")),
                  QString::fromUtf8(c.outcome));
        EXPECT_EQ(ValidationMessageNumber(QString::fromUtf8(c.text)), c.number);
    }
}

// The segment name stands between "@x" and the next "@", and is cut out of the stored text;
// without a closing "@" it runs to the end. A message without a name gets the heading "Test 1".
// The error tells why the outline stopped: 443 for no messages, 440 for a missing result, 441 for
// a result without devices and 442 for one with a single device.
TEST(ValidationMessages, OutlineHeadingsSegmentsAndTheErrorsThatEndIt) {
    kvtest::RunDir run;
    {
        ValidationMessages none;
        QList<ValidationRow> rows;
        EXPECT_EQ(none.FillValidationResults(rows), 443);
    }
    struct Case {
        const char *text;
        std::shared_ptr<kvrule::SegmentResult> result;
        int error;
        const char *heading, *stored;
    } cases[] = {
        {"E12 - 4 - @xLobby@ is too long", resultWith(0), 441, "Segment Lobby: Failed",
         "E12 - 4 -  is too long"},
        {"E12 - 4 - too long", nullptr, 440, "Test 1: Failed", "E12 - 4 - too long"},
        {"W1 - 2 - lone @xLobby", resultWith(1), 442, "Segment Lobby: Warning", "W1 - 2 - lone "},
        {"W1 - 2 - @", resultWith(1), 442, "Segment : Warning", "W1 - 2 - "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ValidationMessages messages;
        messages.StoreValidationMessage(QString::fromUtf8(c.text), c.result);
        QList<ValidationRow> rows;
        EXPECT_EQ(messages.FillValidationResults(rows), c.error);
        // The heading row is expected even when filling ends in an error. The check is an ASSERT
        // because the next line reads that row.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].text, QString::fromUtf8(c.heading));
        // The name is removed where it stood and the blanks around it stay, hence the two spaces
        // in "E12 - 4 -  is too long".
        EXPECT_EQ(messages.messages[0].strText, QString::fromUtf8(c.stored));
    }
}

// Runs each test with the real connection rules installed and takes them out again afterwards, so
// that they do not reach tests outside this fixture.
class Validation : public MediaTest {
protected:
    void SetUp() override {
        // The base class goes first, since the lines below use its sheets and form. The form is
        // made current before the dialogs are built on the same context.
        MediaTest::SetUp();
        kvrule::installConnectionRules();
        sheets.currentDrawingForm = form;
        dialogs = std::make_unique<DeviceDialogs>(sheets);
    }
    void TearDown() override {
        // The dialogs go before the rules are removed.
        dialogs.reset();
        kvf::setConnectionRules(nullptr);
    }
    std::unique_ptr<DeviceDialogs> dialogs;
};

// A message may end in "^", a kind letter and an id, which name the object at fault. The escape is
// cut from the stored text in every case, even when nothing can be found for it.
TEST_F(Validation, EscapesNameObjectsAndTheRestIsTheText) {
    const std::shared_ptr<kvf::FrameworkRecord> named =
        deviceOf(deviceOn(*top, "CRV-H824", QStringLiteral("Core"), 1500, 1500));
    QList<std::pair<QChar, qint64>> asked;
    // Stands in for the search through the design and notes each request. Id 7 is found; id 9 is
    // asked for but yields null, so that message is kept without a named object.
    ValidationMessages messages([&](QChar kind, qint64 id) -> std::shared_ptr<kvf::FrameworkRecord> {
        asked.append({kind, id});
        return id == 7 ? named : nullptr;
    });
    kvtest::LogCatcher log;
    struct Case {
        const char *text, *stored;
        bool named;
    } cases[] = {
        {"E12 - too long^D7", "E12 - too long", true},
        {"W3 - near^M9", "W3 - near", false},
        {"E1 - odd^X4", "E1 - odd", false},
        {"E1 - plain", "E1 - plain", false},
        {"E1 - bad id^Dabc", "E1 - bad id", false},
        {"", "", false},
    };
    for (const Case &c : cases)
        messages.StoreValidationMessage(QString::fromUtf8(c.text), nullptr);
    // Each message is stored, even the empty one. The sizes must agree before the loop, which
    // reads both lists with the same index.
    ASSERT_EQ(messages.messages.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < messages.messages.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(messages.messages[i].strText, QString::fromUtf8(cases[i].stored));
        EXPECT_EQ(messages.messages[i].objNamed != nullptr, cases[i].named);
    }
    // Only two of the six messages lead to a search: kind X is logged as unknown, "abc" is not a
    // number, and the other two carry no escape.
    EXPECT_EQ(asked, (QList<std::pair<QChar, qint64>>{{QLatin1Char('D'), 7}, {QLatin1Char('M'), 9}}));
    EXPECT_TRUE(log.holds(
        QStringLiteral("Unidentified discriminant Xfound in escaped return string from validation")));
}

// The colour marking an item, or none (an invalid colour) when it is not marked.
QColor markerOf(cScreenObject *item) {
    return item->marker() && item->marker()->isVisible() ? item->marker()->BackColor() : QColor();
}

TEST_F(Validation, EthernetResultsOfSampleDevicesShowAndClearTheirHighlights) {
    cScreenObject *a = deviceOn(*top, "CRV-H824", QStringLiteral("Core"), 1500, 1500);
    cScreenObject *b = deviceOn(*top, "CRV-H824", QStringLiteral("Edge"), 3500, 1500);
    connect(*a, *b);
    // The check starts from this item, yet the result covers both ends of the connection, so b is
    // expected to be marked as well.
    top->setObjActiveItem(a);
    dialogs->ValidateConnections(top.get(), 1);
    ErrorDisplay *window = dialogs->errorDisplay();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(dialogs->booValidationLoaded());
    EXPECT_TRUE(ErrorDisplay::shown());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Validation Results"));
    ASSERT_EQ(window->ErrorOutline->topLevelItemCount(), 1);
    QTreeWidgetItem *segment = window->ErrorOutline->topLevelItem(0);
    EXPECT_EQ(segment->text(0), QStringLiteral("Segment 10BASE-T 1: Passed"));
    // One row for each of the two connected devices.
    ASSERT_EQ(segment->childCount(), 2);
    EXPECT_TRUE(segment->child(0)->text(0).startsWith(QStringLiteral("Core")));
    // The segment name has gone into the heading, so no marker character may be left in the text
    // shown.
    EXPECT_FALSE(window->ErrorShortText->toPlainText().contains(QLatin1Char('@')));
    EXPECT_TRUE(states.calls.contains(QStringLiteral("SetState: ST_Validation")));
    const QColor highlight = controls::fromVbColor(model.MediaPalette.lngHighlightColor);
    EXPECT_EQ(markerOf(a), highlight) << "the first result is selected and its devices marked";
    EXPECT_EQ(markerOf(b), highlight);

    // The state machine stays in validation while the window is loaded: the closing
    // window must count as gone when it resets the state, or the sheet stays stuck.
    std::optional<bool> loadedAtReset;
    states.onReset = [&] { loadedAtReset = dialogs->booValidationLoaded(); };
    window->Command1[3]->click();
    // Deferred deletions normally wait for the event loop, which does not run here, so they are
    // delivered by hand. The reset handler stays set until afterwards, to catch a reset that comes
    // only with the deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The handler refers to a local variable, so it is cleared before the test returns.
    states.onReset = nullptr;
    // The optional tells three outcomes apart: empty if the reset never came, true if the window
    // still counted as loaded, and false, the only one accepted.
    EXPECT_EQ(loadedAtReset, std::optional<bool>(false));
    EXPECT_FALSE(dialogs->booValidationLoaded());
    EXPECT_FALSE(ErrorDisplay::shown());
    EXPECT_FALSE(markerOf(a).isValid());
    EXPECT_FALSE(markerOf(b).isValid());
    EXPECT_TRUE(states.calls.contains(QStringLiteral("ResetToBaseState")));
}

// The named device c is not among the result's devices, so its red mark can only come from the
// escape in the message.
TEST_F(Validation, ANamedDeviceIsDrawnInRedWheneverItsResultIsSelected) {
    cScreenObject *a = deviceOn(*top, "CRV-H824", QStringLiteral("Core"), 1500, 1500);
    cScreenObject *b = deviceOn(*top, "CRV-H824", QStringLiteral("Edge"), 3500, 1500);
    cScreenObject *c = deviceOn(*top, "CRV-H824", QStringLiteral("Wall"), 5500, 1500);
    auto result = std::make_shared<kvrule::SegmentResult>();
    result->devices = {deviceOf(a), deviceOf(b)};
    ValidationMessages messages([&](QChar, qint64 id) -> std::shared_ptr<kvf::FrameworkRecord> {
        return id == deviceOf(c)->ID() ? deviceOf(c) : nullptr;
    });
    // Gives the heading "Segment Lobby: Failed" and help number 31, and names c by its id. The
    // second message shares the result but names nothing, passes and has help number 0.
    messages.StoreValidationMessage(
        QStringLiteral("E31 - 5 - too many repeaters @xLobby@^D%1").arg(deviceOf(c)->ID()), result);
    messages.StoreValidationMessage(QStringLiteral("E0 - 0 - fine @xHall@"), result);
    QList<ValidationRow> rows;
    ASSERT_EQ(messages.FillValidationResults(rows), 0);
    // The messages are moved into the window and must not be used here afterwards. The test owns
    // the window and deletes it below.
    auto *window = new ErrorDisplay(sheets, std::move(messages), rows);
    window->show();
    // In a Visual Basic colour the lowest byte is red, so 255 is pure red.
    const QColor red = controls::fromVbColor(255);
    EXPECT_EQ(window->ErrorOutline->topLevelItem(0)->text(0), QStringLiteral("Segment Lobby: Failed"));
    EXPECT_EQ(window->ErrorShortText->toPlainText(), QStringLiteral("E31 - 5 - too many repeaters "));
    EXPECT_EQ(window->helpContext(), 31);
    // This button follows the help number: enabled for 31 here, disabled for 0 further down.
    EXPECT_TRUE(window->Command1[2]->isEnabled());
    EXPECT_EQ(markerOf(c), red);
    // A device row of that result: its domain cleared, the device marked, the named one red.
    window->ErrorOutline_Click(window->ErrorOutline->topLevelItem(0)->child(1));
    EXPECT_FALSE(markerOf(a).isValid());
    EXPECT_TRUE(markerOf(b).isValid());
    EXPECT_EQ(markerOf(c), red);
    window->ErrorOutline_Click(window->ErrorOutline->topLevelItem(1));
    EXPECT_EQ(window->helpContext(), 0);
    EXPECT_FALSE(window->Command1[2]->isEnabled());
    window->Command1[0]->click(); // Highlight All
    EXPECT_TRUE(markerOf(a).isValid());
    // Deleting the window must clear the marks too, including those just set by Highlight All.
    delete window;
    for (cScreenObject *item : {a, b, c})
        EXPECT_FALSE(markerOf(item).isValid());
}

// Each failed check asks the user one message box and stops there. The first has no active item
// (KV203), the second an active device without connections (KV206).
TEST_F(Validation, ChecksThatCannotShowResultsTellWhyAndOpenNoWindow) {
    kv::ScriptedAnswers answers;
    // One click is queued for each of the two messages expected.
    answers.then(kv::UserAnswer::click(0)).then(kv::UserAnswer::click(0));
    kv::ScopedAnswerProvider provider(&answers);
    dialogs->ValidateConnections(top.get(), 1); // nothing active
    cScreenObject *lonely = deviceOn(*top, "CRV-H824", QStringLiteral("Alone"), 1500, 1500);
    top->setObjActiveItem(lonely);
    dialogs->ValidateConnections(top.get(), 1); // no Ethernet connections
    // Must hold before the two entries are read; it also shows that neither check asked more than
    // once.
    ASSERT_EQ(answers.asked().size(), 2);
    EXPECT_TRUE(answers.asked()[0].prompt.startsWith(QStringLiteral("KV203")));
    EXPECT_TRUE(answers.asked()[1].prompt.startsWith(QStringLiteral("KV206")));
    EXPECT_FALSE(dialogs->booValidationLoaded());
}

} // namespace
} // namespace kvsheettest
