// Tests of the question box and the text prompt through the answer provider: captions,
// answers, negation by the check box, keys, Esc, layout and placement.
#include "FoundationTestSupport.h"
#include "foundation/AnswerProvider.h"
#include "foundation/AskQuestion.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "foundation/frmAsk.h"
#include "foundation/frmInputBox.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Puts questions through the dialog functions with scripted answers in place of a user, and checks
// both the result and the question that was asked. A test sets the next answer with then and calls
// the function, which hands a Question to the provider and turns the answer into its return value;
// last and asked show afterwards what was put to the user. Without an answer set, the script
// replies as if Esc had been pressed. The tests of layout and placement need no answer: they
// compute sizes and positions and compare them.
class PromptDialogsTest : public ::testing::Test {
protected:
    // Questions without a title of their own take the application's title, so a program has to be
    // set for the title checks.
    kvtest::ProgramScope program{ProgramId::Design, "Draftwell Designer"};
    ScriptedAnswers answers;
    // Holds a pointer to answers and is therefore declared after it: members are destroyed in
    // reverse order, so the provider goes before the object it points to.
    ScopedAnswerProvider provider{&answers};
};

// The result is the code of the chosen button, negated when the check box is shown and ticked.
// Clicks count buttons from 0, so a click on 1 in a yes/no box gives vbNo, which is 7, or -7 when
// ticked. Esc, a key that fits no caption and a button that is not there all give 0.
TEST_F(PromptDialogsTest, UserQueryAnswers) {
    const struct {
        const char *name;
        // The yes/no bit is looked at first: 5 is vbYesNo (4) plus vbOKCancel (1) and shows Yes
        // and No. Without either bit, as with vbOKOnly, the box has OK and Cancel. An icon flag
        // such as vbQuestion does not change the buttons.
        int style;
        bool showCheckbox;
        UserAnswer action;
        int expected;
    } cases[] = {
        {"yes/no ticked, Yes", vbYesNo, true, UserAnswer::click(0, true), -vbYes},
        {"yes/no, No", vbYesNo | vbQuestion, false, UserAnswer::click(1), vbNo},
        {"yes/no ticked, No", vbYesNo, true, UserAnswer::click(1, true), -vbNo},
        {"OK/cancel, key c", vbOKCancel, false, UserAnswer::type('c'), vbCancel},
        {"OK/cancel, key O", vbOKCancel, false, UserAnswer::type('O'), vbOK},
        {"OK/cancel ticked, key c", vbOKCancel, true, UserAnswer::type('c', true), -vbCancel},
        {"yes/no, key n", vbYesNo, false, UserAnswer::type('n'), vbNo},
        {"a key no button starts with", vbYesNo, false, UserAnswer::type('q'), 0},
        {"Esc", vbYesNo, true, UserAnswer::escape(), 0},
        {"box hidden, tick ignored", vbOKCancel, false, UserAnswer::click(0, true), vbOK},
        {"a button that is not there", vbOKCancel, false, UserAnswer::click(2), 0},
        // The answers follow the captions: a box never shows Yes and answers OK.
        {"yes/no with the OK/cancel bit", 5, false, UserAnswer::click(0), vbYes},
        {"neither bit: OK and Cancel", vbOKOnly, false, UserAnswer::click(1), vbCancel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answers.then(c.action);
        EXPECT_EQ(UserQuery("Save changes?", c.style, {}, c.showCheckbox), c.expected);
    }
}

TEST_F(PromptDialogsTest, UserQueryShowsTwoButtonsAndTheCheckBoxCaption) {
    answers.then(UserAnswer::click(0));
    UserQuery("Replace the picture?", vbYesNo, "Pictures", true);
    // Used only until the next question is asked; the checks after that call last() again, as it
    // then stands for the newer question.
    const Question &q = answers.last();
    EXPECT_EQ(q.kind, Question::Kind::UserQuery);
    EXPECT_EQ(q.prompt, "Replace the picture?");
    EXPECT_EQ(q.title, "Pictures");
    EXPECT_EQ(q.buttons, (QStringList{"Yes", "No"}));
    EXPECT_TRUE(q.showCheckbox);
    EXPECT_EQ(q.checkboxCaption, "Don't ask this question again.");

    // No answer is set for this one, so it ends as with Esc; the question is recorded all the
    // same.
    UserQuery("Go on?", vbOKCancel);
    EXPECT_EQ(answers.last().buttons, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(answers.last().title, applicationTitle());
    EXPECT_FALSE(answers.last().showCheckbox);
}

// The result is the button's number counted from 1, negated when ticked, and 0 for Esc. A key is
// matched with the first letter of the visible captions without regard to case: "s" fits both Save
// and Skip and takes the lower, 1, while "k" finds Keep only when three buttons are shown. A count
// above three is treated as three.
TEST_F(PromptDialogsTest, CustomQueryAnswers) {
    const struct {
        const char *name;
        int count;
        UserAnswer action;
        int expected;
    } cases[] = {
        {"third of three", 3, UserAnswer::click(2), 3},
        {"Esc", 3, UserAnswer::escape(), 0},
        {"second ticked", 2, UserAnswer::click(1, true), -2},
        {"the only one", 1, UserAnswer::click(0), 1},
        {"key picks the lowest button", 3, UserAnswer::type('s'), 1},
        {"key of the third", 3, UserAnswer::type('k'), 3},
        {"key of a hidden button", 1, UserAnswer::type('k'), 0},
        {"more than three are three", 5, UserAnswer::click(2), 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answers.then(c.action);
        EXPECT_EQ(CustomQuery("Restore the file?", c.count, {}, true, "Save", "Skip", "Keep"), c.expected);
    }
}

TEST_F(PromptDialogsTest, CustomQueryWithoutButtonsAsksNothing) {
    for (int count : {0, -1}) {
        EXPECT_EQ(CustomQuery("Anything?", count, {}, true, "A", "B", "C"), 0);
        // The result 0 is also that of Esc, so only the empty list proves that no question was
        // put.
        EXPECT_TRUE(answers.asked().isEmpty());
    }
}

TEST_F(PromptDialogsTest, CustomQueryCaptions) {
    // With a count of 2 the third caption is passed but must not appear among the buttons.
    CustomQuery("Recover?", 2, "Autosave", true, "Restore", "Delete", "unused", "Remember my choice");
    EXPECT_EQ(answers.last().kind, Question::Kind::CustomQuery);
    EXPECT_EQ(answers.last().buttons, (QStringList{"Restore", "Delete"}));
    EXPECT_EQ(answers.last().checkboxCaption, "Remember my choice");
    CustomQuery("Recover?", 1, {}, true, "Close");
    EXPECT_EQ(answers.last().buttons, QStringList{"Close"});
    EXPECT_EQ(answers.last().checkboxCaption, "Don't ask this question again.");
}

// Each position builds on the one before. With 400 passed to layout, the buttons start at 360 +
// 400 = 760, the check box at 240 + 760 + 495 = 1495, and the inner height is 120 + 1495 + 255 =
// 1870.
TEST_F(PromptDialogsTest, QuestionLayout) {
    AskQuestion user = AskQuestion::userQuery("p", vbYesNo, {}, true);
    user.layout(400);
    EXPECT_EQ(user.buttonsTop, 3 * 120 + 400);
    EXPECT_EQ(user.checkTop, 2 * 120 + user.buttonsTop + 495);
    EXPECT_EQ(user.innerHeight, 120 + user.checkTop + 255);
    EXPECT_EQ(user.innerWidth, 2400 + 1695 + 600);
    AskQuestion noBox = AskQuestion::userQuery("p", vbYesNo, {}, false);
    noBox.layout(400);
    // Without a check box its height of 255 is left out.
    EXPECT_EQ(noBox.innerHeight, 120 + noBox.checkTop);

    const struct {
        int count;
        int firstLeft;
        int promptWidth;
        bool visible[3];
    } cases[] = {
        {1, 2400, 5295, {true, false, false}},
        {2, 600, AskQuestion::kPromptWidth, {true, true, false}},
        {3, 600, 5295, {true, true, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        // No call of layout here: the buttons' left edges, their visibility and the prompt's width
        // are already set when the question is made.
        const AskQuestion q = AskQuestion::customQuery("p", c.count, {}, false, "A", "B", "C", {});
        EXPECT_EQ(q.buttons[0].left, c.firstLeft);
        EXPECT_EQ(q.promptWidth, c.promptWidth);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(q.buttons[i].visible, c.visible[i]);
    }
}

// The prompt wraps inside the box: a yes/no box is narrower than the prompt's usual width.
TEST_F(PromptDialogsTest, APromptWrapsInsideItsBox) {
    const struct {
        const char *name;
        AskQuestion question;
    } cases[] = {
        {"yes and no", AskQuestion::userQuery("p", vbYesNo, {}, true)},
        {"OK and cancel", AskQuestion::userQuery("p", vbOKCancel, {}, false)},
        {"one button", AskQuestion::customQuery("p", 1, {}, false, "A", {}, {}, {})},
        {"two buttons", AskQuestion::customQuery("p", 2, {}, false, "A", "B", {}, {})},
        {"three buttons", AskQuestion::customQuery("p", 3, {}, false, "A", "B", "C", {})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The prompt's left edge counts too. A yes/no box is 2400 + 1695 + 600 = 4695 wide inside,
        // so the width of 5295 that a prompt has with one or three buttons would run past its
        // edge.
        EXPECT_LE(AskQuestion::kPromptLeft + c.question.promptWidth, c.question.innerWidth);
    }
}

// Click 0 is OK and returns the text as it stands, the default included. Click 1 and Esc return an
// empty text even when there is a default, so a caller cannot tell cancelling from an emptied
// field.
TEST_F(PromptDialogsTest, InputBoxAnswers) {
    const struct {
        const char *name;
        QString defaultText;
        UserAnswer action;
        QString expected;
    } cases[] = {
        {"typed and OK", "Rack 1", UserAnswer::enter("Rack 2"), "Rack 2"},
        {"OK keeps the default", "Rack 1", UserAnswer::click(0), "Rack 1"},
        {"cancelled with a default", "Rack 1", UserAnswer::click(1), ""},
        {"Esc with a default", "Rack 1", UserAnswer::escape(), ""},
        {"typed empty", "Rack 1", UserAnswer::enter(""), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answers.then(c.action);
        EXPECT_EQ(InputBoxEx("Label text:", {}, c.defaultText), c.expected);
        EXPECT_EQ(answers.last().kind, Question::Kind::InputBox);
        EXPECT_EQ(answers.last().defaultText, c.defaultText);
        EXPECT_EQ(answers.last().title, applicationTitle());
    }
}

TEST_F(PromptDialogsTest, InputBoxPlacement) {
    const QSize screen(19200, 14400), dialog(frmInputBox::kWidth, frmInputBox::kHeight);
    // Halved across but divided by three downwards, so the box sits above the middle: 13425 / 2 =
    // 6712 in whole numbers, and 12735 / 3 = 4245.
    const QPoint centred((19200 - 5775) / 2, (14400 - 1665) / 3);
    EXPECT_EQ(InputBoxPosition(screen, dialog, std::nullopt, std::nullopt), centred);
    // One coordinate alone is ignored; both must be given to move the box from its centred place.
    EXPECT_EQ(InputBoxPosition(screen, dialog, 300, std::nullopt), centred);
    EXPECT_EQ(InputBoxPosition(screen, dialog, std::nullopt, 300), centred);
    EXPECT_EQ(InputBoxPosition(screen, dialog, 300, 600), QPoint(300, 600));
}

// Unlike the question box, this one gives a real button's code for Esc: Cancel where there is one,
// OK when that is the only button, and No for yes/no. MsgBoxEscapeAnswer has to name the same code
// for a style as Esc gives, so the rows with Esc check both.
TEST_F(PromptDialogsTest, MessageBoxAnswers) {
    const struct {
        int style;
        UserAnswer action;
        int expected;
    } cases[] = {
        {vbOKOnly, UserAnswer::click(0), vbOK},
        {vbOKOnly, UserAnswer::escape(), vbOK},
        {vbYesNoCancel, UserAnswer::click(1), vbNo},
        {vbYesNoCancel, UserAnswer::escape(), vbCancel},
        {vbYesNo, UserAnswer::type('y'), vbYes},
        {vbYesNo | vbQuestion, UserAnswer::escape(), vbNo},
        {vbAbortRetryIgnore, UserAnswer::click(2), vbIgnore},
        {vbRetryCancel | vbCritical, UserAnswer::click(0), vbRetry},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        answers.then(c.action);
        EXPECT_EQ(MsgBox("Question", c.style), c.expected);
        // What a run with no one to answer takes.
        if (c.action.action == UserAnswer::Action::Escape) {
            EXPECT_EQ(MsgBoxEscapeAnswer(c.style), c.expected);
        }
    }
}

// 0 and the empty text are the results of Esc, and the default "x" is not returned. Both questions
// are still recorded, which shows that they were asked and not skipped.
TEST_F(PromptDialogsTest, AnEmptyScriptAnswersWithEscape) {
    EXPECT_EQ(UserQuery("?", vbYesNo), 0);
    EXPECT_EQ(InputBoxEx("?", {}, "x"), "");
    EXPECT_EQ(answers.asked().size(), 2);
}

} // namespace
