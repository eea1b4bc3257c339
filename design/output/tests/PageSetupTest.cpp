// PageSetupTest.cpp - the Page Setup dialog driven offscreen by its controls' names over
// real sheet windows of two open designs.
#include "design/output/PrintDialogs.h"
#include "design/output/SheetPrinting.h"
#include "design/output/frmPrintLayout.h"

#include "design/sheet/tests/SheetFixture.h"
#include "foundation/Settings.h"
#include "testing/TabOrder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

using namespace kvsheettest;
using kvdesign::frmPrintLayout;
using kvdesign::PageSetupServices;

// Fixture for driving the Page Setup form without its real collaborators. SetUp gives the active
// window and the stored defaults opposite or different values, so a test can tell which of the two
// a control or a written field came from. open() hands the form callbacks that read and write the
// fixture's members, and the tests then click controls found by name and check the window fields,
// the defaults and those members.
class PageSetupTest : public SheetTest {
protected:
    void SetUp() override {
        // The first design gets a second window and the second design keeps one, so three sheet
        // windows are open. The test for all loaded sheets counts on that number.
        first = newDesign();
        first->NewWindow(0);
        second = newDesign();
        // A raw pointer to a window the design holds; `first` keeps that design referenced for the
        // length of the test.
        active = first->TopSheet().get();
        active->shtPrtHeaderLeft = QStringLiteral("&S");
        active->shtPrtFooterRight = QStringLiteral("Page %d");
        active->shtPrtForceLandscape = false;
        active->shtPrtCenterOutput = true;
        active->shtPrtPageBorder = 3;
        active->shtPrtHeaderFontname = QStringLiteral("Serif");
        active->shtPrtHeaderFontsize = QStringLiteral("14");
        // These are the process-wide settings, not a copy, so each test sets the fields it relies
        // on here instead of trusting what an earlier test left. Landscape, centring, border and
        // font all differ from the active window's values above.
        kv::PrintLayout &defaults = kv::settings().PrintLayoutDefaults;
        defaults.CenterHeader = QStringLiteral("Default centre");
        defaults.LeftHeader.clear();
        defaults.Landscape = true;
        defaults.CenterOutput = false;
        defaults.Borders = 4;
        defaults.Font = QStringLiteral("Sans");
        defaults.FontSize = QStringLiteral("20");
    }

    // Builds the form over callbacks that capture the fixture and look at its members when called.
    // A test may therefore change `applyTo` or `fontChosen` after opening, but the form must not
    // outlive the fixture.
    std::unique_ptr<frmPrintLayout> open() {
        PageSetupServices services;
        services.activeSheetWindow = [this] { return active; };
        services.allSheetWindows = [this] { return kvdesign::allSheetWindows(sheets); };
        services.askApplyTo = [this](QWidget *) { return applyTo; };
        // The explicit reference return type matters: without it the lambda would return a copy of
        // the flag, and what the form writes would never reach the fixture.
        services.changeflag = [this]() -> bool & { return changeflag; };
        services.chooseFont = [this](const QFont &initial, QWidget *) {
            // Keeps the font offered as the starting choice before answering, so a test can check
            // what the chooser would have opened with.
            fontOffered = initial;
            return fontChosen;
        };
        // Counts the saves instead of writing them; MakeDefaultWritesThePrintHeadersSection leaves
        // this service unset to see the stored values.
        services.savePrintLayout = [this] { ++saves; };
        services.showLogoOptions = [this](QWidget *, const kvdesign::PageSetupTexts &texts) {
            // Takes the first text as the form holds it at that moment, which shows whether the
            // logo options get unsaved edits or the window's old text.
            logoSaw = texts.headerFooterText(0);
        };
        return std::make_unique<frmPrintLayout>(std::move(services));
    }

    std::shared_ptr<cDesignSheet> first, second;
    cSheetWindow *active = nullptr;
    // The answer to the apply-to question: 1 for the current sheet, 2 for all loaded sheets, and
    // no value when the question is cancelled.
    std::optional<int> applyTo = 1;
    std::optional<QFont> fontChosen;
    QFont fontOffered;
    QString logoSaw;
    bool changeflag = false;
    int saves = 0;
};

// Indexes 0, 1 and 2 are the left, centre and right header, and 4 and 5 the centre and right
// footer. A wrong index gives null, which the callers dereference unchecked.
QTextEdit *text(frmPrintLayout &form, int index) {
    return form.findChild<QTextEdit *>(QStringLiteral("Text1(%1)").arg(index));
}

template <typename Control> Control *control(frmPrintLayout &form, const char *name) {
    return form.findChild<Control *>(QString::fromLatin1(name));
}

// Asks the form's values for the chosen border and does not look at any colour on screen.
bool isYellow(frmPrintLayout &form, int index) {
    return form.values().border == index;
}

TEST_F(PageSetupTest, OpensWithTheActiveWindowsSettings) {
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Page Setup");
    EXPECT_EQ(text(*form, 0)->toPlainText(), "&S");
    EXPECT_EQ(text(*form, 5)->toPlainText(), "Page %d");
    EXPECT_EQ(text(*form, 1)->toPlainText(), "");
    EXPECT_TRUE(control<QRadioButton>(*form, "Option1(1)")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*form, "Check1(1)")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*form, "Check1(2)")->isChecked());
    EXPECT_TRUE(isYellow(*form, 3));
    // Neither "&S" nor "Page %d" holds the logo code "&L", so the Logo button starts disabled.
    EXPECT_FALSE(control<QPushButton>(*form, "Command2(1)")->isEnabled());
    EXPECT_EQ(control<QPushButton>(*form, "Command1(2)")->text(), "Make &Default");
    EXPECT_EQ(control<QLabel>(*form, "Label2(1)")->text(), "bottom");
    EXPECT_EQ(control<QLabel>(*form, "Label2(2)")->text(), "top");
    // The key list is a table of two columns, so three rows hold the codes and each must be read
    // by row and column.
    auto *keys = control<QTreeWidget>(*form, "List1");
    ASSERT_EQ(keys->topLevelItemCount(), 3);
    EXPECT_EQ(keys->topLevelItem(0)->text(0), "&S: window title");
    EXPECT_EQ(keys->topLevelItem(0)->text(1), "&D: current date");
    EXPECT_EQ(keys->topLevelItem(2)->text(0), "&L: custom logo");
    EXPECT_EQ(keys->topLevelItem(2)->text(1), "%d: page number");
}

// Tab reads the texts row by row, then the font button, the layout options and the
// dialog's buttons from the top; the disabled Logo button is passed over.
TEST_F(PageSetupTest, TabFollowsTheLayout) {
    auto form = open();
    EXPECT_EQ(kvtest::tabOrder(*form),
              (QStringList{"Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)", "Text1(4)", "Text1(5)", "Command2(0)",
                           "Option1(0)", "Option1(1)", "Check1(1)", "Check1(2)", "Check1(3)", "Command1(0)",
                           "Command1(1)", "Command1(2)", "Command1(3)", "Command1(4)"}));
}

// Texts and layout are written back from the controls even when nobody touched them, while font
// and border are written only when marked as changed. The window is altered after the form opens
// to show this: the left header goes from "elsewhere" back to "&S", but border 1 and size "9"
// survive.
TEST_F(PageSetupTest, OkUntouchedWritesTextsAndLayoutButNotFontOrBorder) {
    auto form = open();
    active->shtPrtPageBorder = 1;                       // changed behind the dialog's back
    active->shtPrtHeaderFontsize = QStringLiteral("9"); // likewise
    active->shtPrtHeaderLeft = QStringLiteral("elsewhere");
    control<QPushButton>(*form, "Command1(0)")->click();
    EXPECT_EQ(active->shtPrtHeaderLeft, "&S");
    EXPECT_FALSE(active->shtPrtForceLandscape);
    EXPECT_TRUE(active->shtPrtCenterOutput);
    EXPECT_EQ(active->shtPrtPageBorder, 1);
    EXPECT_EQ(active->shtPrtHeaderFontsize, "9");
    EXPECT_TRUE(changeflag);
}

TEST_F(PageSetupTest, CancelWritesNothingAndClearsTheChangeFlag) {
    auto form = open();
    // Set by hand so that the final check proves Cancel resets the flag, not merely that it leaves
    // it alone.
    changeflag = true;
    text(*form, 0)->setPlainText("changed");
    control<QRadioButton>(*form, "Option1(0)")->click();
    control<QPushButton>(*form, "Command1(1)")->click();
    EXPECT_EQ(active->shtPrtHeaderLeft, "&S");
    EXPECT_FALSE(active->shtPrtForceLandscape);
    EXPECT_FALSE(changeflag);
}

// The steps build on each other, since the form stays open: box 3 turns the button on with a
// lower-case "&l", emptying it turns the button off, box 2 turns it on again, and replacing that
// text with other codes turns it off.
TEST_F(PageSetupTest, LogoButtonFollowsAnAmpersandLInAnyText) {
    auto form = open();
    auto *logo = control<QPushButton>(*form, "Command2(1)");
    const struct {
        int box;
        const char *text;
        bool enabled;
    } cases[] = {{3, "x &l y", true}, {3, "", false}, {2, "&L", true}, {2, "&S &F", false}};
    for (const auto &step : cases) {
        SCOPED_TRACE(step.text);
        text(*form, step.box)->setPlainText(QString::fromLatin1(step.text));
        EXPECT_EQ(logo->isEnabled(), step.enabled);
    }
    text(*form, 0)->setPlainText("&L while editing");
    logo->click();
    EXPECT_EQ(logoSaw, "&L while editing");
}

TEST_F(PageSetupTest, FontKeepsItsSizeAsTextAndACancelClearsTheMark) {
    auto form = open();
    // A default-made QFont has the application's family, so equality here means the chooser has
    // not yet been called.
    EXPECT_EQ(fontOffered.family(), QFont().family()); // not asked yet
    QFont chosen(QStringLiteral("Serif"));
    chosen.setPointSizeF(10.5);
    chosen.setBold(true);
    fontChosen = chosen;
    control<QPushButton>(*form, "Command2(0)")->click();
    // The offered size comes from the window's "14", not from the 10.5 that the chooser returns.
    EXPECT_DOUBLE_EQ(fontOffered.pointSizeF(), 14);
    EXPECT_TRUE(form->marks().font);
    // An empty answer stands for a cancelled chooser. It takes away the mark left by the earlier
    // choice of 10.5, so the OK that follows leaves the window's size at "14".
    fontChosen.reset();
    control<QPushButton>(*form, "Command2(0)")->click();
    EXPECT_FALSE(form->marks().font);
    control<QPushButton>(*form, "Command1(0)")->click();
    EXPECT_EQ(active->shtPrtHeaderFontsize, "14");

    // A fresh form repeats the choice without a cancel. The half point must survive, as the window
    // keeps its size as the text "10.5".
    auto again = open();
    fontChosen = chosen;
    control<QPushButton>(*again, "Command2(0)")->click();
    control<QPushButton>(*again, "Command1(0)")->click();
    EXPECT_EQ(active->shtPrtHeaderFontsize, "10.5");
    EXPECT_TRUE(active->shtPrtHeaderFontBold);
}

// A click on the caption and a click on the sample both choose and mark the border. The last one
// counts: 4 by its caption, then 2 by its sample, so OK writes 2 over the window's 3.
TEST_F(PageSetupTest, BorderSampleOrItsCaptionChoosesTheBorder) {
    auto form = open();
    QTest::mouseClick(control<QLabel>(*form, "Label2(4)"), Qt::LeftButton);
    EXPECT_TRUE(isYellow(*form, 4));
    EXPECT_TRUE(form->marks().border);
    QTest::mouseClick(form->findChild<QWidget *>(QStringLiteral("Picture1(2)")), Qt::LeftButton);
    EXPECT_TRUE(isYellow(*form, 2));
    control<QPushButton>(*form, "Command1(0)")->click();
    EXPECT_EQ(active->shtPrtPageBorder, 2);
}

// Revert loads the defaults into the controls, border 4 included, but does not mark font or border
// as changed. OK then writes the default texts and layout and leaves the window with border 3,
// Serif and "14". The empty default left header also counts as a value and replaces "&S".
TEST_F(PageSetupTest, RevertThenOkTakesDefaultTextsAndLayoutButKeepsFontAndBorder) {
    auto form = open();
    control<QPushButton>(*form, "Command1(3)")->click();
    EXPECT_EQ(text(*form, 1)->toPlainText(), "Default centre");
    EXPECT_TRUE(isYellow(*form, 4));
    control<QPushButton>(*form, "Command1(0)")->click();
    EXPECT_EQ(active->shtPrtHeaderCenter, "Default centre");
    EXPECT_EQ(active->shtPrtHeaderLeft, "");
    EXPECT_TRUE(active->shtPrtForceLandscape);
    EXPECT_FALSE(active->shtPrtCenterOutput);
    EXPECT_EQ(active->shtPrtPageBorder, 3);
    EXPECT_EQ(active->shtPrtHeaderFontname, "Serif");
    EXPECT_EQ(active->shtPrtHeaderFontsize, "14");
}

TEST_F(PageSetupTest, TextsHoldAtMost255Characters) {
    auto form = open();
    // Text set by code is cut as well as typed text: of 300 characters the first 255 stay, and the
    // same 255 reach the window.
    text(*form, 4)->setPlainText(QString(300, u'x'));
    EXPECT_EQ(text(*form, 4)->toPlainText().size(), 255);
    control<QPushButton>(*form, "Command1(0)")->click();
    EXPECT_EQ(active->shtPrtFooterCenter, QString(255, u'x'));
}

TEST_F(PageSetupTest, MakeDefaultForAllLoadedSheetsWritesEveryWindowAndTheDefaults) {
    // Set before opening, since the form reads the window then. The window's "10.5" ends up in the
    // defaults as the whole number "11".
    active->shtPrtHeaderFontsize = QStringLiteral("10.5");
    auto form = open();
    applyTo = 2;
    text(*form, 2)->setPlainText("Everywhere");
    control<QPushButton>(*form, "Command1(2)")->click();
    // Windows of both designs are visited, so the change must also reach the one design that is
    // not active.
    for (cSheetWindow *window : kvdesign::allSheetWindows(sheets)) {
        SCOPED_TRACE(window->Title().toStdString());
        EXPECT_EQ(window->shtPrtHeaderRight, "Everywhere");
        EXPECT_FALSE(window->shtPrtForceLandscape);
    }
    EXPECT_EQ(kvdesign::allSheetWindows(sheets).size(), 3u);
    const kv::PrintLayout &defaults = kv::settings().PrintLayoutDefaults;
    EXPECT_EQ(defaults.RightHeader, "Everywhere");
    EXPECT_EQ(defaults.LeftHeader, "&S");
    EXPECT_EQ(defaults.Borders, 3);
    EXPECT_EQ(defaults.FontSize, "11");
    EXPECT_FALSE(defaults.Landscape);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// `applyTo` keeps its initial 1, so the second design's window stays empty, yet the defaults still
// take the new text.
TEST_F(PageSetupTest, MakeDefaultForTheCurrentSheetLeavesTheOthers) {
    auto form = open();
    text(*form, 2)->setPlainText("Here only");
    control<QPushButton>(*form, "Command1(2)")->click();
    EXPECT_EQ(active->shtPrtHeaderRight, "Here only");
    EXPECT_EQ(second->TopSheet()->shtPrtHeaderRight, "");
    EXPECT_EQ(kv::settings().PrintLayoutDefaults.RightHeader, "Here only");
}

TEST_F(PageSetupTest, CancelledMakeDefaultChangesNothingAndStaysOpen) {
    auto form = open();
    // The form is shown here because a form never shown would fail the visibility check below
    // whatever the button did.
    form->show();
    applyTo.reset();
    text(*form, 2)->setPlainText("Not applied");
    control<QPushButton>(*form, "Command1(2)")->click();
    EXPECT_EQ(active->shtPrtHeaderRight, "");
    EXPECT_EQ(kv::settings().PrintLayoutDefaults.CenterHeader, "Default centre");
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(form->isVisible());
    form->hide();
}

// Leaves savePrintLayout unset, unlike open(), so that the form's own saving runs and the values
// can be read back from the stored section. The answer 1 needs no list of all windows, so that
// service is left out too.
TEST_F(PageSetupTest, MakeDefaultWritesThePrintHeadersSection) {
    PageSetupServices services;
    services.activeSheetWindow = [this] { return active; };
    services.askApplyTo = [](QWidget *) { return std::optional<int>(1); };
    frmPrintLayout form(std::move(services));
    text(form, 0)->setPlainText("Stored &F");
    control<QPushButton>(form, "Command1(2)")->click();
    EXPECT_EQ(kv::ReadIniString(QStringLiteral("Print Headers"), QStringLiteral("Left Header"), {}),
              "Stored &F");
    EXPECT_EQ(kv::ReadIniString(QStringLiteral("Print Headers"), QStringLiteral("FontSize"), {}), "14");
}

TEST_F(PageSetupTest, TheDrawingFormAndThePreviewOpenIt) {
    kvdesign::SheetPrinting printing(sheets, [this] { return active; });
    kvdesign::PrintDialogs dialogs(sheets, printing, [this] { return active; });
    dialogs.attach();
    EXPECT_TRUE(bool(printing.showPageSetup));
    // This design is made after attach(), so its form must receive the command on creation.
    auto design = newDesign();
    EXPECT_TRUE(design->TopSheet()->DesignForm()->hasCommand("miFilePageSetup_Click"));
}

} // namespace
