// The dialogs the drawing commands open over the selection: the collection dialog's
// name and picture choice, the conversion choice, and the Sheet Size dialog over the
// active form.
#include "design/dialogs/DeviceDialogs.h"
#include "design/dialogs/frmChooseSize.h"
#include "design/dialogs/frmCollapse.h"
#include "design/dialogs/frmMultiSelect.h"
#include "design/sheet/tests/SheetFixture.h"
#include "foundation/SizePresets.h"
#include "platform/controls/PictureBox.h"
#include "platform/win/ScreenTwips.h"
#include "testing/LogCatcher.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace kvsheettest {
namespace {

using namespace kvdesign;

// Runs the collection, conversion and sheet size dialogs without a user. The fixture gives
// DeviceDialogs a modal runner that shows the dialog and then calls the test's script, so the
// script plays the user and the call returns when it is done; the test then checks the answer or
// the resized work area. Other tests build the form themselves and send it clicks and keys. Since
// one script member serves each call through dialogs, a test has to assign the right one before
// opening the next dialog.
class SelectionDialogs : public OpenSheetTest {
protected:
    void SetUp() override {
        OpenSheetTest::SetUp();
        dialogs = std::make_unique<DeviceDialogs>(sheets);
        // No event loop runs here: the script is called synchronously inside Collapse, MultiSelect
        // or ChooseSize. With an empty script the dialog is only shown and the runner returns. The
        // scripts cast the dialog with static_cast, so a script must match the call it is set for.
        dialogs->setModalRunner([this](QDialog &dialog) {
            dialog.show();
            if (script)
                script(dialog);
        });
    }
    void TearDown() override { dialogs.reset(); }

    // The work area sized in pixels, as the drawing form lays it out.
    void workArea(int width, int height) {
        const double perPixel = win::TwipsPerPixelX();
        // The form's geometry is in twips, so pixels are multiplied here and divided again in
        // workAreaPixels. At 15 twips per pixel, 640 x 480 pixels become 9600 x 7200.
        form->picWorkarea->setGeometry(QRectF(0, 0, width * perPixel, height * perPixel));
    }
    QSize workAreaPixels() const {
        const double perPixel = win::TwipsPerPixelX();
        return {int(form->picWorkarea->Width() / perPixel), int(form->picWorkarea->Height() / perPixel)};
    }

    std::unique_ptr<DeviceDialogs> dialogs;
    // Read anew each time a dialog opens, so reassigning it between two calls changes what happens
    // in the second one.
    std::function<void(QDialog &)> script;
};

TEST_F(SelectionDialogs, CollapseProposesTheNextCollectionNameAndAnswersWhatWasEntered) {
    // The proposed name uses the counter plus one, so 2 gives "Collection 3".
    design->intWindowCounter = 2;
    sheets.currentDrawingForm = form;
    script = [&](QDialog &dialog) {
        auto &f = static_cast<frmCollapse &>(dialog);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("New Collection"));
        EXPECT_EQ(f.Text1_0->text(), QStringLiteral("Collection 3"));
        EXPECT_EQ(f.Text1_1->text(), QStringLiteral("Collection"));
        EXPECT_EQ(f.IconIndex, 0);
        EXPECT_FALSE(f.imgIcon[11]->pixmap().isNull());
        f.Text1_2->setPlainText(QStringLiteral("second floor"));
        QTest::mouseClick(f.imgIcon[8], Qt::LeftButton);
        EXPECT_EQ(f.IconIndex, 8);
        // Only the centres are compared, so the highlight may be larger than the picture it
        // surrounds.
        EXPECT_EQ(f.shpHighlight->geometry().center(), f.imgIcon[8]->geometry().center());
        f.Command1[0]->click();
    };
    const CollapseAnswer answer = dialogs->Collapse(QStringLiteral("New Collection"));
    EXPECT_TRUE(answer.booResult);
    EXPECT_EQ(answer.name, QStringLiteral("Collection 3"));
    EXPECT_EQ(answer.description, QStringLiteral("second floor"));
    EXPECT_EQ(answer.IconIndex, 8);

    // Button 1 and Escape must both come back as booResult false, so a caller has a single test
    // for "not accepted".
    script = [&](QDialog &dialog) { static_cast<frmCollapse &>(dialog).Command1[1]->click(); };
    EXPECT_FALSE(dialogs->Collapse({}).booResult);
    script = [&](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); };
    EXPECT_FALSE(dialogs->Collapse({}).booResult);
}

TEST_F(SelectionDialogs, CollapseAcceptNeedsANameAndDefaultsFollowThePictureClick) {
    frmCollapse f(0);
    f.show();
    f.Text1_0->clear();
    // The picture click would normally make button 0 the default. With the name empty that button
    // stays disabled and button 1 keeps the default.
    QTest::mouseClick(f.imgIcon[3], Qt::LeftButton);
    EXPECT_FALSE(f.Command1[0]->isEnabled());
    EXPECT_TRUE(f.Command1[1]->isDefault());
    f.Text1_0->setText(QStringLiteral("Lab"));
    EXPECT_TRUE(f.Command1[0]->isEnabled());
    EXPECT_FALSE(f.Command1[0]->isDefault()) << "typing does not make it the default";
    // The default moves at a picture click that finds a name present, not while the name is typed.
    QTest::mouseClick(f.imgIcon[4], Qt::LeftButton);
    EXPECT_TRUE(f.Command1[0]->isDefault());
    EXPECT_FALSE(f.Command1[1]->isDefault());
}

TEST_F(SelectionDialogs, CollapseArrowKeysMoveThroughTheTwoRows) {
    frmCollapse f(0);
    f.show();
    struct Case {
        int from, key, to;
    } cases[] = {
        {0, Qt::Key_Right, 1}, {11, Qt::Key_Right, 11}, {0, Qt::Key_Left, 0}, {2, Qt::Key_Down, 8},
        {8, Qt::Key_Down, 8},  {8, Qt::Key_Up, 2},      {3, Qt::Key_Up, 3},   {6, Qt::Key_Left, 5},
    };
    // Pictures 0 to 5 form the upper row and 6 to 11 the lower. Down adds 6 and Up takes 6 away,
    // so 2 goes to 8 and back, while a step that would leave 0 to 11 is ignored: 8 stays on Down,
    // 3 on Up. Left and Right run on across the row end, so 6 goes to 5.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        f.imgIcon_Click(c.from);
        // The key goes to a button because Qt buttons use arrows to move the focus; the form has
        // to take the key first for the choice to change.
        QTest::keyClick(f.Command1[1], Qt::Key(c.key));
        EXPECT_EQ(f.IconIndex, c.to);
    }
    // In a text box the arrows move the caret, not the choice.
    f.imgIcon_Click(4);
    QTest::keyClick(f.Text1_0, Qt::Key_Right);
    EXPECT_EQ(f.IconIndex, 4);
}

TEST_F(SelectionDialogs, CollapseNamesStopAfterTwentySixCharacters) {
    frmCollapse f(0);
    int collapseBeeps = 0;
    // Replaces the beep with a counter, so that refused keys can be counted.
    f.Beep = [&] { ++collapseBeeps; };
    f.show();
    struct Case {
        QLineEdit *box;
        int length;
        int after;
    } cases[] = {{f.Text1_0, 25, 26}, {f.Text1_0, 26, 26}, {f.Text1_1, 26, 26}, {f.Text1_1, 3, 4}};
    // Each box is filled by setText and then gets one real key press. From 25 characters the key
    // is accepted and gives 26; from 26 it is refused and the length stays.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.box->objectName().toStdString() << " " << c.length);
        c.box->setText(QString(c.length, QLatin1Char('n')));
        c.box->setCursorPosition(c.length);
        QTest::keyClick(c.box, Qt::Key_X);
        EXPECT_EQ(c.box->text().size(), c.after);
    }
    // Two of the four cases start at the limit, one for each box, and each refusal beeps once.
    EXPECT_EQ(collapseBeeps, 2);
    // Text1_0 still holds the 26 characters of the second case, so one backspace leaves 25.
    QTest::keyClick(f.Text1_0, Qt::Key_Backspace);
    EXPECT_EQ(f.Text1_0->text().size(), 25) << "backspace always works";
    f.Text1_2->setPlainText(QString(40, QLatin1Char('n')));
    QTest::keyClick(f.Text1_2, Qt::Key_X);
    EXPECT_EQ(f.Text1_2->toPlainText().size(), 41) << "notes have no limit";
}

TEST_F(SelectionDialogs, ConversionChoiceKeepsTheSelectionOrNothing) {
    // Each entry holds the text, the device number and whether it starts selected. Hubs 1 and 3
    // do, hence the two selected items the first script expects.
    const QList<MultiSelectEntry> devices{{QStringLiteral("Hub 1"), 11, true},
                                          {QStringLiteral("Hub 2"), 12, false},
                                          {QStringLiteral("Hub 3"), 13, true}};
    script = [&](QDialog &dialog) {
        auto &f = static_cast<frmMultiSelect &>(dialog);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Select Devices for Conversion"));
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Which hubs?"));
        EXPECT_TRUE(f.Check1->isChecked());
        EXPECT_EQ(f.List1->selectedItems().size(), 2);
        f.Check1->click();
        // Button 1 clears the list's selection itself, which the script can still see because the
        // dialog object lives until the call returns.
        f.Command1[1]->click();
        EXPECT_TRUE(f.List1->selectedItems().isEmpty());
    };
    kvtest::LogCatcher log;
    MultiSelectAnswer answer = dialogs->MultiSelect(QStringLiteral("Which hubs?"), devices);
    EXPECT_TRUE(answer.chosen.isEmpty());
    EXPECT_FALSE(answer.preserveDynamicProperties);
    EXPECT_TRUE(log.holds(QStringLiteral("you selected NOTHING!")));

    script = [&](QDialog &dialog) {
        auto &f = static_cast<frmMultiSelect &>(dialog);
        // Hub 3 is still selected after this, so button 0 stays enabled. It follows whether
        // anything is selected at each change, not only when the dialog opens.
        f.List1->item(0)->setSelected(false);
        EXPECT_TRUE(f.Command1[0]->isEnabled());
        f.List1->item(2)->setSelected(false);
        EXPECT_FALSE(f.Command1[0]->isEnabled()) << "the last one deselected";
        f.List1->item(1)->setSelected(true);
        EXPECT_TRUE(f.Command1[0]->isEnabled());
        f.Command1[0]->click();
    };
    answer = dialogs->MultiSelect(QStringLiteral("Which hubs?"), devices);
    // The answer carries the device number 12, not the row 1 that was selected.
    EXPECT_EQ(answer.chosen, QList<qint64>{12});
    EXPECT_TRUE(answer.preserveDynamicProperties);
    EXPECT_TRUE(log.holds(QStringLiteral("you selected device 12")));

    script = [&](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); };
    EXPECT_TRUE(dialogs->MultiSelect(QStringLiteral("Which hubs?"), devices).chosen.isEmpty());
}

TEST_F(SelectionDialogs, SheetSizePreselectsByTheWorkArea) {
    shell.activeForm = form;
    struct Case {
        int width, height, option;
    } cases[] = {
        {640, 480, 0},  {800, 600, 1},  {1024, 768, 2},   {1152, 864, 3}, {480, 640, 4},   {600, 800, 5},
        {768, 1024, 6}, {864, 1152, 7}, {1024, 1152, -1}, {864, 900, -1}, {1280, 960, -1}, {832, 624, -1},
    };
    // A preset is chosen only when width and height both match. Options 0 to 3 are the wide sizes
    // and 4 to 7 the same sizes turned, so 600 x 800 gives 5. 1024 x 1152 mixes sides of two
    // presets and gives -1.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        workArea(c.width, c.height);
        // Built after the work area is sized and read without being shown, so the constructor
        // alone has to make the preselection.
        frmChooseSize dialog(shell);
        EXPECT_EQ(dialog.presets->selected(), c.option);
        EXPECT_FALSE(dialog.optSize[8]->isChecked());
    }
    frmChooseSize dialog(shell);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sheet Size"));
    EXPECT_EQ(dialog.optSize[8]->text(), QStringLiteral("Fit Existing Devices"));
    EXPECT_EQ(dialog.presets->lblOrientation[1]->title(), QStringLiteral("Vertical (Portrait) Orientation"));
}

TEST_F(SelectionDialogs, SheetSizeOkSizesTheDrawingAreaAndWithoutAChoiceOnlyCloses) {
    shell.activeForm = form;
    // 700 x 500 matches no preset, so the dialog opens without a choice and OK has nothing to
    // apply.
    workArea(700, 500);
    script = [&](QDialog &dialog) {
        auto &f = static_cast<frmChooseSize &>(dialog);
        EXPECT_EQ(f.presets->selected(), -1);
        f.cmd1[0]->click();
        EXPECT_FALSE(f.isVisible());
    };
    dialogs->ChooseSize();
    EXPECT_EQ(workAreaPixels(), QSize(700, 500));

    script = [&](QDialog &dialog) {
        auto &f = static_cast<frmChooseSize &>(dialog);
        f.optSize[5]->click();
        f.cmd1[0]->click();
    };
    dialogs->ChooseSize();
    EXPECT_EQ(workAreaPixels(), QSize(600, 800));

    script = [&](QDialog &dialog) {
        auto &f = static_cast<frmChooseSize &>(dialog);
        // The work area is now 600 x 800 from the previous call, so the new dialog starts at
        // option 5.
        EXPECT_EQ(f.presets->selected(), 5);
        f.optSize[0]->click();
        f.cmd1[1]->click();
    };
    dialogs->ChooseSize();
    EXPECT_EQ(workAreaPixels(), QSize(600, 800)) << "cancel changes nothing";
}

TEST_F(SelectionDialogs, SheetSizeOverTheSpreadsheetLogsAndStays) {
    QWidget spreadsheet;
    // A plain widget stands as the active form. It has no drawing area to measure, so nothing is
    // preselected.
    shell.activeForm = &spreadsheet;
    kvtest::LogCatcher log;
    frmChooseSize dialog(shell);
    dialog.show();
    EXPECT_EQ(dialog.presets->selected(), -1);
    dialog.optSize[2]->click();
    // With a size chosen but no drawing form to apply it to, OK logs the failure under its
    // handler's name and leaves the dialog open; button 1 still closes it.
    dialog.cmd1[0]->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(log.holds(QStringLiteral("frmChooseSize.cmd1_Click")));
    dialog.optSize[2]->setChecked(false);
    dialog.cmd1[1]->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SelectionDialogs, CollapseShowsTheIconsAndTheCollectionPicturesScaledToThirtyTwoPixels) {
    frmCollapse f(0);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const QImage picture = frmCollapse::Picture(i);
        // The pictures are 48 x 32; the collection pictures keep that ratio at 32 wide.
        EXPECT_EQ(picture.size(), i < 6 ? QSize(48, 32) : QSize(32, 21));
        EXPECT_EQ(f.imgIcon[std::size_t(i)]->pixmap().size(), picture.size());
    }
    EXPECT_EQ(dialogs->CollapseIcon(9).size(), QSize(32, 21)) << "a new collection takes the picture shown";
}

} // namespace
} // namespace kvsheettest
