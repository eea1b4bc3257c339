// The Scale Options dialog driven by its controls' names: the units a typed length
// names, the ranges of length and overestimate, and the program-wide defaults that
// only Make Default changes.
#include "design/shell/ScaleOptions.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Help.h"
#include "foundation/HelpWindow.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/win/ScreenTwips.h"
#include "testing/RunDir.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

// Drives the dialog as a user would, finding its controls by object name, setting text and
// clicking, then reading back the widgets, logic() and the result functions. Message boxes are
// answered by the script in answers, so a test that expects a refusal queues its click before
// pressing the button. Two sets of values are kept apart throughout: what the open dialog holds
// for its sheet, and the program-wide values in kv::settings(), which start from a reset for each
// test.
class ScaleOptionsTest : public ::testing::Test {
protected:
    ScaleOptionsTest() {
        // At 1440 twips to the inch, 15 twips per pixel is 96 dpi.
        win::setTwipsPerPixel(15, 15);
        // Resetting comes before the two paths below are assigned, as a later reset would discard
        // them.
        kv::resetSettings();
        // The folder name ends in a slash because the next line appends the file name directly.
        // Both paths lie inside the run's own folder, so Make Default writes there and not to a
        // user's settings.
        kv::settings().installFolder = QDir(run.path(QStringLiteral("install"))).absolutePath() + u'/';
        kv::settings().settingsFile = kv::settings().installFolder + QStringLiteral("KVDESIGN.INI");
    }

    // The default arguments stand for a sheet with no scale yet: resource string 2223 leaves the
    // length empty, and 0 percent makes the dialog show the program-wide overestimate, 10 after a
    // reset. show() returns at once, unlike exec(), so the test keeps control while the dialog is
    // open.
    std::unique_ptr<ScaleOptions> open(const QString &label = kv::GetResString(2223), int sheetPercent = 0) {
        auto dialog = std::make_unique<ScaleOptions>(label, sheetPercent);
        dialog->show();
        return dialog;
    }
    // findChild returns null when the name or the widget type does not match, and the callers use
    // the pointer unchecked, so a renamed control ends the test with a crash instead of a failed
    // expectation.
    static QLineEdit *field(QWidget &dialog, const char *name) {
        return dialog.findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    static QRadioButton *option(QWidget &dialog, const char *name) {
        return dialog.findChild<QRadioButton *>(QString::fromLatin1(name));
    }
    // The indexes used in these tests are 0 for OK, 1 for Cancel, 2 for Make Default and 3 for
    // Help.
    static QPushButton *button(QWidget &dialog, int index) {
        return dialog.findChild<QPushButton *>(QStringLiteral("Command1(%1)").arg(index));
    }

    kvtest::RunDir run;
    // Declared before provider, which keeps its address: members are destroyed in reverse order,
    // so the provider goes first and never points at a dead script.
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider provider{&answers};
};

TEST_F(ScaleOptionsTest, TypedLengthNamesItsUnitAndValue) {
    struct Case {
        const char *text;
        const char *unitOption; // the option selected afterwards
        float value;
        bool okEnabled;
    };
    // All rows run through one dialog, so each starts with the unit the row before it left. The
    // rows "7 m", "" and "0" expect Miles only because "3 MILES" came earlier; moving them changes
    // their expected option.
    const Case cases[] = {
        {"100 feet", "Option1(2)", 100, true},
        {"2 km", "Option1(1)", 2, true},
        {"5 meters", "Option1(0)", 5, true},
        {"3 mi", "Option1(3)", 3, true},
        {"3 MILES", "Option1(3)", 3, true},
        {"7 m", "Option1(3)", 7, true}, // no blank after the m: the unit stays (Miles from before)
        {"", "Option1(3)", 0, false},
        {"0", "Option1(3)", 0, false},
        {"\uFF11\uFF10\uFF10 feet", "Option1(2)", 100, true}, // full-width digits
    };
    auto dialog = open();
    // Starts on feet, so "2 km" has to move the selection by its text alone.
    option(*dialog, "Option1(2)")->click();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        field(*dialog, "Text1")->setText(QString::fromUtf8(c.text));
        EXPECT_TRUE(option(*dialog, c.unitOption)->isChecked());
        EXPECT_FLOAT_EQ(dialog->logic().ScaleValue, c.value);
        // OK follows the value: the two rows that give 0 disable it, and the full-width row after
        // them has to enable it again.
        EXPECT_EQ(button(*dialog, 0)->isEnabled(), c.okEnabled);
    }
}

TEST_F(ScaleOptionsTest, OkTakesTheUnitOfTheSelectedOption) {
    auto dialog = open();
    field(*dialog, "Text1")->setText(QStringLiteral("100 feet"));
    // The option is clicked after the text, and the later choice wins. The number is not
    // converted: "100 feet" with meters selected gives 100 meters, and the text keeps its old unit
    // word.
    option(*dialog, "Option1(0)")->click();
    button(*dialog, 0)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FLOAT_EQ(dialog->ScaleValue(), 100);
    EXPECT_EQ(dialog->ScaleUnits(), QStringLiteral("meters"));
    EXPECT_EQ(dialog->intScaleUnits(), 0);
    EXPECT_EQ(field(*dialog, "Text1")->text(), QStringLiteral("100 feet"));

    struct Unit {
        const char *option;
        const char *word;
        int code;
    };
    // The code is not the option's index. Meters are 0 and miles 3 in both, but kilometers are
    // option 1 with code 2, and feet are option 2 with code 1.
    for (const Unit &u : {Unit{"Option1(1)", "kilometers", 2}, Unit{"Option1(2)", "feet", 1},
                          Unit{"Option1(3)", "miles", 3}}) {
        SCOPED_TRACE(u.word);
        // OK hid the dialog in the round before; the length typed at the start is still there, so
        // OK stays enabled.
        dialog->show();
        option(*dialog, u.option)->click();
        button(*dialog, 0)->click();
        EXPECT_EQ(dialog->ScaleUnits(), QString::fromLatin1(u.word));
        EXPECT_EQ(dialog->intScaleUnits(), u.code);
    }
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(ScaleOptionsTest, RangesOfLengthAndOverestimate) {
    struct Case {
        const char *length;
        const char *overestimate;
        int error; // 0: accepted
        const char *focus;
    };
    // Both upper limits are inclusive: 10000 and 100 pass, 10001 and 101 are refused. Error 474
    // belongs to the length and 475 to the overestimate. The blank after "m" matters, since
    // without it the text does not select meters.
    const Case cases[] =
        {
            {"10000 feet", "10", 0, nullptr},  {"10001 feet", "10", 474, "Text1"},
            {"0.5 m ", "100", 0, nullptr},     {"50 m ", "101", 475, "Text2"},
            {"10001 m ", "101", 475, "Text2"}, // the overestimate is checked first
        };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length + std::string(" / ") + c.overestimate);
        // A click is queued for accepted rows too; what tells the two kinds of row apart is the
        // number of questions asked.
        answers.then(kv::UserAnswer::click(0));
        auto dialog = open();
        field(*dialog, "Text1")->setText(QString::fromLatin1(c.length));
        field(*dialog, "Text2")->setText(QString::fromLatin1(c.overestimate));
        // Calls the handler directly, so the percentage is processed before OK reads it.
        dialog->Text2_Change();
        // The list of questions grows over the whole loop, so each row compares against its own
        // starting count.
        const int asked = int(answers.asked().size());
        button(*dialog, 0)->click();
        if (c.error == 0) {
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(answers.asked().size(), asked);
            continue;
        }
        ASSERT_EQ(answers.asked().size(), asked + 1);
        EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("KV%1: ").arg(c.error)));
        EXPECT_TRUE(dialog->isVisible());
        // focusWidget() gives the child that last took the focus within the dialog, even if its
        // window is not active. The refusal has to put the user back in the field at fault.
        EXPECT_EQ(dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.focus));
    }
}

TEST_F(ScaleOptionsTest, LengthOutOfRangeBecomesItsNumber) {
    answers.then(kv::UserAnswer::click(0));
    auto dialog = open();
    field(*dialog, "Text1")->setText(QStringLiteral("10001 feet"));
    button(*dialog, 0)->click();
    // A refused length loses its unit word, whereas an accepted one keeps the text as typed.
    EXPECT_EQ(field(*dialog, "Text1")->text(), QStringLiteral("10001"));
}

TEST_F(ScaleOptionsTest, OverestimateHoldsOnlyItsNumber) {
    auto dialog = open();
    QLineEdit *text2 = field(*dialog, "Text2");
    EXPECT_EQ(text2->text(), QStringLiteral("10"));
    struct Case {
        const char *typed;
        const char *kept;
    };
    // The leading number is kept and the rest dropped, so "12a" becomes "12". Text with no leading
    // number becomes "0", the empty field included, and a fraction such as "7.5" stays whole.
    for (const Case &c : {Case{"12a", "12"}, Case{"abc", "0"}, Case{"", "0"}, Case{"7.5", "7.5"}}) {
        SCOPED_TRACE(c.typed);
        text2->setText(QString::fromLatin1(c.typed));
        dialog->Text2_Change();
        EXPECT_EQ(text2->text(), QString::fromLatin1(c.kept));
    }
}

TEST_F(ScaleOptionsTest, OptionsAndPresettingLeaveTheDefaultsAlone) {
    auto dialog = open();
    // The two groups count in opposite directions. Option2(1) means segments are used and
    // Option2(0) that they are not, while Option3(0) means point to point and Option3(1) not.
    EXPECT_TRUE(option(*dialog, "Option2(1)")->isChecked());
    EXPECT_TRUE(option(*dialog, "Option3(0)")->isChecked());
    dialog->preset(false, false, 25);
    EXPECT_EQ(field(*dialog, "Text2")->text(), QStringLiteral("25"));
    // preset has already turned segments off, so clicking on and off again makes real changes in
    // both directions before the defaults are checked.
    option(*dialog, "Option2(1)")->click();
    option(*dialog, "Option2(0)")->click();
    option(*dialog, "Option3(1)")->click();
    field(*dialog, "Text1")->setText(QStringLiteral("40 feet"));
    button(*dialog, 0)->click();
    EXPECT_FALSE(dialog->logic().usingSegments());
    EXPECT_FALSE(dialog->logic().pointToPoint());
    // The answer is the sheet's; the program-wide defaults stay as they were.
    EXPECT_TRUE(kv::settings().distanceUsingSegments);
    EXPECT_TRUE(kv::settings().distancePointToPoint);
    EXPECT_EQ(kv::settings().distanceFudgePercent, 10);
    // No settings file at all shows that OK wrote nothing, not even unchanged values.
    EXPECT_FALSE(QFile::exists(kv::settings().settingsFile));
}

TEST_F(ScaleOptionsTest, MakeDefaultWritesAtOnceAndSurvivesCancel) {
    auto dialog = open();
    option(*dialog, "Option2(0)")->click();
    option(*dialog, "Option3(1)")->click();
    field(*dialog, "Text2")->setText(QStringLiteral("25"));
    dialog->Text2_Change();
    // Make Default acts on the spot: the dialog stays open, and both the settings in memory and
    // the settings file have changed before any OK.
    button(*dialog, 2)->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(kv::settings().distanceUsingSegments);
    EXPECT_FALSE(kv::settings().distancePointToPoint);
    EXPECT_EQ(kv::settings().distanceFudgePercent, 25);
    EXPECT_EQ(
        kv::ReadIniString(QStringLiteral("Miscellaneous"), QStringLiteral("Distance Using Segments"), {}),
        QStringLiteral("No"));
    EXPECT_EQ(
        kv::ReadIniString(QStringLiteral("Miscellaneous"), QStringLiteral("Distance Fudge Percent"), {}),
        QStringLiteral("25"));
    // Cancel drops the sheet's answer and empties the length, but does not take back defaults
    // already written.
    button(*dialog, 1)->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(field(*dialog, "Text1")->text().isEmpty());
    EXPECT_FALSE(kv::settings().distanceUsingSegments);
    EXPECT_EQ(kv::settings().distanceFudgePercent, 25);
}

TEST_F(ScaleOptionsTest, MakeDefaultRefusesAnOverestimateOutOfRange) {
    answers.then(kv::UserAnswer::click(0));
    auto dialog = open();
    field(*dialog, "Text2")->setText(QStringLiteral("101"));
    dialog->Text2_Change();
    button(*dialog, 2)->click();
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(
        answers.last().prompt.startsWith(QStringLiteral("KV475: Overestimation factor out of range.")));
    // Still the value from the reset, so the range is checked before the default is changed.
    EXPECT_EQ(kv::settings().distanceFudgePercent, 10);
}

TEST_F(ScaleOptionsTest, CloseBoxCancelsAndHides) {
    // Here the sheet has its own scale and percentage: 15 is shown instead of the default 10, and
    // the label selects feet.
    auto dialog = open(QStringLiteral("250 feet"), 15);
    EXPECT_EQ(field(*dialog, "Text1")->text(), QStringLiteral("250 feet"));
    EXPECT_EQ(field(*dialog, "Text2")->text(), QStringLiteral("15"));
    EXPECT_TRUE(option(*dialog, "Option1(2)")->isChecked());
    // Closing the window has to end like Cancel, with the length emptied and the result Rejected,
    // so that a caller cannot take "250 feet" for a new answer.
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(field(*dialog, "Text1")->text().isEmpty());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(ScaleOptionsTest, HelpOpensItsTopicAndLeavesTheDialogOpen) {
    auto dialog = open();
    button(*dialog, 3)->click();
    // An ASSERT, because the next line dereferences the window.
    ASSERT_NE(kv::helpWindow(), nullptr);
    EXPECT_EQ(kv::helpWindow()->context(), 603 + 11000);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ScaleOptionsTest, SheetWithoutScaleStartsEmptyWithOkDisabled) {
    auto dialog = open();
    EXPECT_TRUE(field(*dialog, "Text1")->text().isEmpty());
    // With no length the value is 0, so OK must be disabled from the start and not only after an
    // edit.
    EXPECT_FALSE(button(*dialog, 0)->isEnabled());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Scale Options"));
}

} // namespace
