// The real dialogs on an offscreen screen, driven by their controls' names: the question
// box, the text prompt, the message box and the severe-error dialog with its cascade.
#include "FoundationTestSupport.h"
#include "foundation/AnswerProvider.h"
#include "foundation/FormKit.h"
#include "foundation/MessageBox.h"
#include "foundation/ProgramStart.h"
#include "foundation/SevereErrorReport.h"
#include "foundation/TraceGuard.h"
#include "foundation/frmAsk.h"
#include "foundation/frmInputBox.h"
#include "platform/common/Identity.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kv;
using kvtest::child;
using kvtest::whenModal;

namespace {

// The event goes straight to the given widget and is handled before the call returns. No key
// release follows, so what is tested must react to the press alone.
void press(QWidget *target, int key, const QString &text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &down);
}

// The callback is set up first because UserQuery does not return until the box is closed. It must
// end by answering the box, or the test would hang. What it sees is copied into locals and checked
// afterwards.
TEST(DialogWindows, QuestionBoxTickedYes) {
    QString prompt;
    bool thirdHidden = false, boxShown = false;
    whenModal([&](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), "frmAsk");
        prompt = child<QLabel>(dialog, "Label1")->text();
        EXPECT_EQ(child<QPushButton>(dialog, "Command1_0")->text(), "Yes");
        EXPECT_EQ(child<QPushButton>(dialog, "Command1_1")->text(), "No");
        // Visibility has to be read while the box is open, since a closed window's controls all
        // report false.
        thirdHidden = !child<QPushButton>(dialog, "Command1_2")->isVisible();
        auto *box = child<QCheckBox>(dialog, "SSCheck1");
        boxShown = box->isVisible();
        EXPECT_EQ(box->text(), "Don't ask this question again.");
        box->setChecked(true);
        child<QPushButton>(dialog, "Command1_0")->click();
    });
    // The sign carries the tick: Yes is 6, so Yes with "Don't ask this question again." ticked
    // comes back as -6.
    EXPECT_EQ(UserQuery("Replace the picture?", vbYesNo, {}, true), -vbYes);
    EXPECT_EQ(prompt, "Replace the picture?");
    EXPECT_TRUE(thirdHidden);
    EXPECT_TRUE(boxShown);
}

// Letters pick a button by its first letter in either case. Escape returns 0 and not vbCancel, so
// callers can tell a dismissed box from a pressed Cancel button.
TEST(DialogWindows, QuestionBoxKeys) {
    const struct {
        int key;
        QString text;
        int expected;
    } cases[] = {
        {Qt::Key_C, "c", vbCancel},
        {Qt::Key_O, "O", vbOK},
        {Qt::Key_Escape, "", 0},
        {Qt::Key_Return, "\r", vbOK}, // button 0 has the focus
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        whenModal([&](QWidget *dialog) { press(dialog, c.key, c.text); });
        EXPECT_EQ(UserQuery("Go on?", vbOKCancel), c.expected);
    }
}

// Both heights are taken inside the callbacks, while each box is laid out on the screen. The long
// prompt repeats 26 characters twenty times, 520 in all, so it has to wrap.
TEST(DialogWindows, QuestionBoxGrowsWithItsPrompt) {
    int shortHeight = 0, longHeight = 0;
    whenModal([&](QWidget *dialog) {
        shortHeight = dialog->height();
        press(dialog, Qt::Key_Escape);
    });
    UserQuery("One line.", vbYesNo);
    whenModal([&](QWidget *dialog) {
        longHeight = dialog->height();
        const QPushButton *yes = child<QPushButton>(dialog, "Command1_0");
        const QLabel *prompt = child<QLabel>(dialog, "Label1");
        EXPECT_GT(yes->y(), prompt->geometry().bottom()); // the buttons stand below the prompt
        press(dialog, Qt::Key_Escape);
    });
    UserQuery(QString("A long prompt that wraps. ").repeated(20), vbYesNo);
    EXPECT_GT(longHeight, shortHeight);
}

TEST(DialogWindows, CustomQueryWithOneButtonCentresIt) {
    whenModal([&](QWidget *dialog) {
        auto *only = child<QPushButton>(dialog, "Command1_0");
        EXPECT_EQ(only->text(), "Close");
        // The position is stated in twips, 1440 to the inch, and goes through the program's own
        // conversion, so no pixel number is fixed here.
        EXPECT_EQ(only->x(), TwipsToPixelsX(2400));
        EXPECT_FALSE(child<QPushButton>(dialog, "Command1_1")->isVisible());
        EXPECT_FALSE(child<QCheckBox>(dialog, "SSCheck1")->isVisible());
        only->click();
    });
    // CustomQuery returns the button's place counted from 1, while the control names count from 0.
    // Command1_0 gives 1 here, and Command1_2 gives 3 in the next test.
    EXPECT_EQ(CustomQuery("Done.", 1, {}, false, "Close"), 1);
}

TEST(DialogWindows, CustomQueryThirdButton) {
    whenModal([&](QWidget *dialog) { child<QPushButton>(dialog, "Command1_2")->click(); });
    EXPECT_EQ(CustomQuery("Recover?", 3, "Autosave", false, "Restore", "Delete", "Skip"), 3);
}

// The prompt is asked three times with the same default. OK returns the edited text; Cancel and
// Escape return an empty string and not the default "old".
TEST(DialogWindows, InputBoxOkAndCancel) {
    whenModal([&](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), "frmInputBox");
        EXPECT_EQ(dialog->windowTitle(), "Label");
        EXPECT_EQ(child<QLabel>(dialog, "lblPrompt")->text(), "Text of the label:");
        auto *text = child<QLineEdit>(dialog, "txtResults");
        EXPECT_EQ(text->text(), "old");
        text->setText("new");
        child<QPushButton>(dialog, "cmdOK")->click();
    });
    EXPECT_EQ(InputBoxEx("Text of the label:", "Label", "old"), "new");

    whenModal([&](QWidget *dialog) {
        auto *text = child<QLineEdit>(dialog, "txtResults");
        // The focus is moved away first because a widget that already has it gets no focus-in
        // event. Clearing the selection as well makes sure that what is selected below comes from
        // entering the box.
        child<QPushButton>(dialog, "cmdOK")->setFocus();
        text->deselect();
        text->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(text->selectedText(), "old"); // entering the box selects its text
        child<QPushButton>(dialog, "cmdCancel")->click();
    });
    EXPECT_EQ(InputBoxEx("Text of the label:", "Label", "old"), "");

    whenModal([&](QWidget *dialog) { press(dialog, Qt::Key_Escape); });
    EXPECT_EQ(InputBoxEx("Text of the label:", "Label", "old"), "");
}

TEST(DialogWindows, InputBoxStandsWhereAsked) {
    whenModal([&](QWidget *dialog) {
        // The two numbers passed below are left and top in twips, so the expected point goes
        // through the same unit.
        EXPECT_EQ(dialog->pos(), TwipsPoint(1500, 3000));
        child<QPushButton>(dialog, "cmdOK")->click();
    });
    InputBoxEx("Where?", {}, {}, 1500, 3000);
}

TEST(DialogWindows, MessageBoxButtons) {
    // The number in a message box button's name is the answer it returns: 7 is vbNo, 6 is vbYes
    // and 1 is vbOK.
    whenModal([&](QWidget *dialog) { child<QPushButton>(dialog, "MsgBoxButton7")->click(); });
    EXPECT_EQ(MsgBox("Save the palette?", vbYesNoCancel | vbQuestion), vbNo);
}

TEST(DialogWindows, MessageBoxShowsItsWholeTitle) {
    // A short text under a long title: the box is as wide as the title in a title bar's bold
    // face and the title bar's icon and buttons, so no window manager elides it; an icon
    // and a second line of text keep that width.
    const QString title = QStringLiteral("Kavolent Static Field Editor");
    // The three styles cover a box without an icon, one with an icon, and one with an icon and a
    // second button. All have an OK button, so one callback answers them all.
    for (const int style : {int(vbOKOnly), vbOKOnly | vbExclamation, vbOKCancel | vbCritical}) {
        SCOPED_TRACE(style);
        int width = 0, needed = 0;
        whenModal([&](QWidget *dialog) {
            QFont bold = dialog->font();
            bold.setBold(true);
            // The 100 pixels are the allowance for the title bar's icon and buttons. The title is
            // measured in the dialog's own font made bold, so the limit follows the font in use.
            needed = QFontMetrics(bold).horizontalAdvance(title) + 100;
            width = dialog->width();
            child<QPushButton>(dialog, "MsgBoxButton1")->click();
        });
        EXPECT_EQ(MsgBox("Invalid price entry...\r\nTry again. ", style, title), vbOK);
        EXPECT_GE(width, needed);
    }
}

// A box asked while a modal dialog is open belongs to that dialog, so that a click on the
// dialog cannot bring it over its own question; with no dialog open, to the main window.
TEST(DialogWindows, BoxesBelongToTheModalDialogInFront) {
    // The main window is a program-wide pointer. It is put back at the end because the local
    // window it points to meanwhile is destroyed with this test, so nothing may return before that
    // last line.
    QWidget *const mainBefore = kvcomm::KVGetMDIFormHWnd();
    QWidget main;
    main.setObjectName("main");
    kvcomm::KVSetMDIFormHWnd(&main);
    main.show();
    // Criteria is declared after its parent, so it is destroyed first and detaches itself. In the
    // other order the parent would try to delete an object on the stack.
    QDialog criteria(&main);
    criteria.setObjectName("criteria");
    criteria.setWindowModality(Qt::ApplicationModal);
    const struct {
        const char *what;
        std::function<void()> ask;
        const char *answer; // the button that answers it
    } boxes[] = {
        {"message box", [] { MsgBox("No search criteria specified.", vbYesNo | vbQuestion); },
         "MsgBoxButton6"},
        {"input box", [] { InputBoxEx("Text of the label:", "Label", "old"); }, "cmdOK"},
        {"question box", [] { UserQuery("Replace the picture?", vbYesNo); }, "Command1_0"},
    };
    for (const bool dialogOpen : {true, false}) {
        // The dialog is shown with setVisible and not run with exec, so the test keeps control
        // while the dialog is modal. The first pass has it open, the second hidden.
        criteria.setVisible(dialogOpen);
        for (const auto &box : boxes) {
            SCOPED_TRACE(std::string(box.what) + (dialogOpen ? " over the dialog" : " alone"));
            QString owner;
            // In the first pass criteria is itself the active modal widget. It is passed as the
            // second argument so that the callback gets the box opened over it.
            whenModal(
                [&](QWidget *shown) {
                    // A box without a parent leaves owner empty, so the comparison below fails
                    // with a readable name instead of a crash on null.
                    if (const QWidget *parent = shown->parentWidget())
                        owner = parent->objectName();
                    child<QPushButton>(shown, box.answer)->click();
                },
                &criteria);
            box.ask();
            EXPECT_EQ(owner, dialogOpen ? "criteria" : "main");
        }
    }
    kvcomm::KVSetMDIFormHWnd(mainBefore);
}

namespace {

// Records the windows raised while it lives.
class RaisedWindows : public QObject {
public:
    // A filter on the application object sees the events of all objects in the main thread, so the
    // test needs no pointer to a box that does not exist yet. The destructor must take it off
    // again.
    RaisedWindows() { QCoreApplication::instance()->installEventFilter(this); }
    ~RaisedWindows() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Qt sends ZOrderChange when a widget is raised or lowered. Child widgets get it too, so
        // only top-level windows are recorded.
        if (event->type() == QEvent::ZOrderChange && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow())
            names.append(watched->objectName());
        // False lets the event go on to its receiver: the filter only watches.
        return false;
    }
};

} // namespace

// A box with no window of the program under it (a check at start-up, before the main window)
// is the program's only window: it comes up raised and active, in front of another
// program's windows. One over the main window stands over it as its own.
TEST(DialogWindows, ABoxWithNoWindowUnderItComesUpInFront) {
    QWidget *const mainBefore = kvcomm::KVGetMDIFormHWnd();
    QWidget main;
    main.setObjectName("main");
    for (const bool mainShown : {false, true}) {
        SCOPED_TRACE(mainShown ? "over the main window" : "alone");
        kvcomm::KVSetMDIFormHWnd(mainShown ? &main : nullptr);
        main.setVisible(mainShown);
        // The recorder is created after the main window is shown or hidden, so only what the box
        // does is noted. Each pass has its own list.
        RaisedWindows raised;
        bool active = false;
        whenModal([&](QWidget *dialog) {
            active = QApplication::activeWindow() == dialog;
            child<QPushButton>(dialog, "MsgBoxButton1")->click();
        });
        EXPECT_EQ(MsgBox("KV100: Kavolent Expert Draftwell is already running."), vbOK);
        EXPECT_TRUE(active);
        // The whole list is compared: alone, the box is raised exactly once, and over the main
        // window no window is raised at all.
        EXPECT_EQ(raised.names, mainShown ? QStringList() : QStringList{"MsgBox"});
    }
    kvcomm::KVSetMDIFormHWnd(mainBefore);
}

namespace {

// Starts the program in a language for the life of the scope, in English again after it.
class ProgramLanguage {
public:
    // The variable has to be set before StartProgram runs, and env lives only until the
    // constructor ends. The language chosen then stays in force for the boxes that follow.
    explicit ProgramLanguage(const char *language) {
        kvtest::EnvScope env("KV_LANG", language);
        StartProgram(ProgramId::Static);
    }
    // The program is started again as Design in English, which is the state later tests then find.
    ~ProgramLanguage() {
        kvtest::EnvScope english("KV_LANG", "en");
        StartProgram(ProgramId::Design);
    }
};

} // namespace

// The buttons speak the program's language, with the keys that pick them: in Japanese the
// English key stays on as "(&Y)", as the system's own boxes showed it.
TEST(DialogWindows, MessageBoxButtonsSpeakTheProgramsLanguage) {
    struct Case {
        const char *language;
        QStringList captions; // Yes, No, Cancel, OK
        QChar noKey;
    };
    const Case cases[] = {
        {"en", {"&Yes", "&No", "Cancel", "OK"}, 'n'},
        {"ja",
         {QString::fromUtf8("はい(&Y)"), QString::fromUtf8("いいえ(&N)"), QString::fromUtf8("キャンセル"),
          "OK"},
         'n'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        // This object comes before the boxes and lives to the end of the pass, so they are built
        // in its language and English returns before the next case.
        const ProgramLanguage language(c.language);
        QStringList shown;
        whenModal([&](QWidget *dialog) {
            // The answers are taken in the order of the captions in the table. OK is the fourth
            // and comes from a second box, as the first one has no such button.
            for (const int answer : {int(vbYes), int(vbNo), int(vbCancel)})
                shown << child<QPushButton>(dialog, QStringLiteral("MsgBoxButton%1").arg(answer))->text();
            // The same N key has to pick No in both languages. In Japanese it works through the
            // "(&N)" in the caption.
            press(dialog, Qt::Key_N, QString(c.noKey));
        });
        EXPECT_EQ(MsgBox("Save the palette?", vbYesNoCancel | vbQuestion), vbNo);
        whenModal([&](QWidget *dialog) {
            shown << child<QPushButton>(dialog, "MsgBoxButton1")->text();
            child<QPushButton>(dialog, "MsgBoxButton1")->click();
        });
        EXPECT_EQ(MsgBox("Saved."), vbOK);
        EXPECT_EQ(shown, c.captions);

        ScriptedAnswers answers;
        // From here on the script answers in place of a window, so this part must follow the real
        // boxes. The provider points at answers and is declared after it, so it is removed first.
        ScopedAnswerProvider provider{&answers};
        answers.then(UserAnswer::type('y'));
        EXPECT_EQ(MsgBox("Save the palette?", vbYesNo), vbYes);
        // The script is offered the same translated captions as the window, here the first two,
        // Yes and No.
        EXPECT_EQ(answers.last().buttons, c.captions.mid(0, 2));
    }
}

TEST(DialogWindows, SevereErrorDialog) {
    // The stack is shared by the whole program, so entries left by other tests would appear as
    // extra rows and move the expected ones.
    procStackState() = ProcStackState();
    TracePush({u"MDIFORM1", u"+MDIForm_Load"});
    TracePush({u"MDICHILD", u"+Form_Load"});
    // The "-" marks a procedure without its own error handler. An error in DrawGrid therefore ends
    // up in Form_Load, the entry below it, which is the site TraceError is called with.
    TracePush({u"MDICHILD", u"-DrawGrid"});

    QStringList rows, cascade;
    int grownHeight = 0, normalHeight = 0;
    bool helpShown = false, helpDisabled = false;
    whenModal([&](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), "frmTraceRig");
        EXPECT_EQ(child<QLineEdit>(dialog, "Text1")->text(), "KV999: An unexpected error has occurred.");
        EXPECT_EQ(child<QLabel>(dialog, "lblErr")->text(), "91");
        EXPECT_EQ(child<QLabel>(dialog, "lblErrMsg")->text(),
                  "Object variable or With block variable not set.");
        EXPECT_FALSE(child<QPushButton>(dialog, "cmdButton_2")->isVisible());
        auto *stack = child<QListWidget>(dialog, "lstStack");
        for (int i = 0; i < stack->count(); ++i)
            rows << stack->item(i)->text();
        // Row 0 starts out selected although it is neither the origin nor the trap. Changing the
        // selection makes the dialog replace it with rows 1 and 2.
        EXPECT_TRUE(stack->item(0)->isSelected());
        // A click selects exactly the origin and trap rows.
        stack->item(0)->setSelected(false);
        EXPECT_FALSE(stack->item(0)->isSelected());
        EXPECT_TRUE(stack->item(1)->isSelected());
        EXPECT_TRUE(stack->item(2)->isSelected());

        child<QPushButton>(dialog, "cmdButton_1")->click();
        helpShown = child<QLabel>(dialog, "lblHelp")->isVisible();
        helpDisabled = !child<QPushButton>(dialog, "cmdButton_1")->isEnabled();

        // A timer event fails while the dialog is open.
        normalHeight = dialog->height();
        // This second error arrives while the dialog is still open. It has to become a row of the
        // cascade list and make the window taller, from 2625 to 3360 twips, because a second modal
        // dialog must not open.
        RunTraced({u"MDICHILD", u"+Timer1_Timer"}, [] { vb::raise(vb::Err::DivisionByZero); });
        auto *cascadeList = child<QListWidget>(dialog, "lstCascade");
        for (int i = 0; i < cascadeList->count(); ++i)
            cascade << cascadeList->item(i)->text();
        EXPECT_EQ(child<QLabel>(dialog, "txtCascade")->text(), "Error\t \tProcedure");
        grownHeight = dialog->height();
        EXPECT_EQ(QApplication::activeModalWidget(), dialog); // no second dialog
        child<QPushButton>(dialog, "cmdButton_0")->click();
    });
    // The error text is empty, so the dialog shows the standard text for error 91. The call
    // returns only after the callback has closed the dialog.
    TraceError({u"MDICHILD", u"+Form_Load"}, 91, {});

    // The first column marks the origin, the top of the stack, and the second marks the trap, the
    // highest entry equal to the site passed in. Here they are DrawGrid and Form_Load. The third
    // column shows the "+" of procedures with a handler.
    EXPECT_EQ(rows, (QStringList{" \t \t+\tMDIFORM1(MDIForm_Load)", " \t>>\t+\tMDICHILD(Form_Load)",
                                 ">>\t \t \tMDICHILD(DrawGrid)"}));
    EXPECT_TRUE(helpShown);
    EXPECT_TRUE(helpDisabled);
    // The cascade row begins with the error number, 11 for division by zero, followed by the
    // handler mark and the procedure.
    EXPECT_EQ(cascade, QStringList{"11\t+\tMDICHILD(Timer1_Timer)"});
    EXPECT_EQ(normalHeight, TwipsToPixelsY(2625));
    EXPECT_EQ(grownHeight, TwipsToPixelsY(3360));
    // DrawGrid is gone because the stack is unwound to the procedure that trapped the error.
    // Form_Load stays, as it is still running, and the timer procedure has left no entry.
    EXPECT_EQ(procStackState().entries(), (QStringList{"+MDIFORM1(MDIForm_Load)", "+MDICHILD(Form_Load)"}));
    EXPECT_FALSE(SevereErrorShowing());
}

} // namespace
