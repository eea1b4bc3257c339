// The clone dialog: preview places, sample identifiers and the copy count without a
// window, then the dialog itself as the Clone command opens it.
#include "design/dialogs/CloneChoices.h"
#include "design/dialogs/DeviceDialogs.h"
#include "design/dialogs/frmClone.h"
#include "design/sheet/tests/SheetFixture.h"
#include "foundation/FormKit.h"
#include "foundation/Settings.h"
#include "platform/controls/Image.h"
#include "testing/TabOrder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace kvsheettest {
namespace {

using namespace kvdesign;

// Checks the clone dialog in two layers. The CloneChoices tests call the plain functions with
// tables of input and expected output, without a window. The CloneDialog fixture then opens the
// form through DeviceDialogs::HowMany, whose runner shows it, replaces its beep with a counter and
// lets script act as the user. HowMany's answer and the program-wide settings show what the dialog
// left behind.
TEST(CloneChoices, PreviewImagesSpreadWithTheSpacing) {
    // Each step of spacing moves the two images 120 further apart on each side, starting from 240
    // and 480. Spacing 3 gives 240 - 360 = -120 and 480 + 360 = 840. The box decides which axes
    // move: box 1 keeps x at 360 and box 2 keeps y at 360.
    struct Case {
        int box, spacing;
        QPoint first, second;
    } cases[] = {
        {0, 0, {240, 240}, {480, 480}}, {0, 3, {-120, -120}, {840, 840}}, {1, 1, {360, 120}, {360, 600}},
        {2, 2, {0, 360}, {720, 360}},   {3, 0, {240, 480}, {480, 240}},   {3, 3, {-120, 840}, {840, -120}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box << " spacing " << c.spacing);
        EXPECT_EQ(ClonePreviewOffset(c.box, c.spacing, 0), c.first);
        EXPECT_EQ(ClonePreviewOffset(c.box, c.spacing, 1), c.second);
    }
}

TEST(CloneChoices, CopyCountIsHeldWithinOneToTen) {
    kvtest::RunDir run;
    // A beep goes with a value that was out of range or no number at all. "4 copies" is cut to its
    // leading number silently, and "2.5" stays as typed, since rounding happens only in
    // CloneAnswer.
    struct Case {
        const char *typed, *shown;
        bool beep;
    } cases[] = {
        {"25", "10", true},  {"0", "1", true},         {"", "1", true},       {"abc", "1", true},
        {"-3", "1", true},   {"7", "7", false},        {"2.5", "2.5", false}, {"３", "3", false},
        {"10", "10", false}, {"4 copies", "4", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const CopyCountText count = ReadCopyCount(QString::fromUtf8(c.typed));
        EXPECT_EQ(count.text, QString::fromUtf8(c.shown));
        EXPECT_EQ(count.beep, c.beep);
    }
}

TEST(CloneChoices, AnswerRoundsHalvesToEvenAndCancelIsZero) {
    // The two halves are needed together: rounding up would turn 2.5 into 3, and cutting off would
    // turn 3.5 into 3. A cancelled dialog answers 0 whatever the text says.
    struct Case {
        const char *text;
        bool cancelled;
        int answer;
    } cases[] = {{"2.5", false, 2}, {"3.5", false, 4}, {"10", false, 10}, {"1", false, 1}, {"7", true, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CloneAnswer(QString::fromUtf8(c.text), c.cancelled), c.answer);
    }
}

TEST(CloneChoices, SampleLabelFollowsTheNamingOption) {
    kvtest::RunDir run;
    const QString device = QStringLiteral("Device");
    EXPECT_EQ(CloneSampleLabel(0, device), device);
    // Option 1 gives a single space, not an empty string.
    EXPECT_EQ(CloneSampleLabel(1, device), QStringLiteral(" "));
    EXPECT_EQ(CloneSampleLabel(2, device), QStringLiteral("Device: 2"));
    EXPECT_EQ(CloneSampleLabel(3, device), QStringLiteral("Device: A"));
}

class CloneDialog : public OpenSheetTest {
protected:
    void SetUp() override {
        OpenSheetTest::SetUp();
        kv::ProgramSettings &settings = kv::settings();
        // These settings outlive a single dialog and are read when it opens, so each test starts
        // from zero.
        settings.intCloneLayout = settings.intCloneTightness = settings.intCloneNameOption = 0;
        dialogs = std::make_unique<DeviceDialogs>(sheets);
        dialogs->setModalRunner([this](QDialog &dialog) {
            dialog.show();
            auto &form = static_cast<frmClone &>(dialog);
            // Set after show(), so only beeps caused by the script are counted.
            form.Beep = [this] { ++beeps; };
            if (script)
                script(form);
        });
        QImage picture(32, 24, QImage::Format_ARGB32);
        picture.fill(Qt::darkBlue);
        device.setPicture(picture);
    }
    // The dialogs object was built over the fixture's sheets, so it is dropped before they go.
    void TearDown() override { dialogs.reset(); }

    std::unique_ptr<DeviceDialogs> dialogs;
    controls::Image device;
    std::function<void(frmClone &)> script;
};

TEST_F(CloneDialog, OpensWithTheStoredChoicesAndTheDevicesPicture) {
    script = [&](frmClone &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Clone Device"));
        EXPECT_EQ(form.Text1->text(), QStringLiteral("1"));
        EXPECT_TRUE(form.Option1[0]->isChecked());
        EXPECT_TRUE(form.Option2[0]->isChecked());
        EXPECT_EQ(form.chosenLayout(), 0);
        // The white background marks the chosen layout box; the others have a different one.
        EXPECT_EQ(form.Picture1[0]->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_NE(form.Picture1[1]->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_EQ(form.LabelTop->text(), QStringLiteral("Device"));
        EXPECT_EQ(form.Image2[5]->pixmap().size(), QSize(32, 24));
        // Centred in its box.
        EXPECT_LE(std::abs(form.LocImg->geometry().center().x() - form.Picture2->width() / 2), 1);
        form.Command1[0]->click();
    };
    EXPECT_EQ(dialogs->HowMany(device), 1);
}

// Command1(2) is not among the expected stops: the order goes from Command1(1) straight to
// Command1(3).
TEST(CloneDialogTabs, TabTakesTheCountThenEachOptionGroupThenTheButtons) {
    frmClone form;
    EXPECT_EQ(
        kvtest::tabOrder(form),
        (QStringList{"Text1", "Option1(0)", "Option1(1)", "Option1(2)", "Option1(3)", "Option2(0)",
                     "Option2(1)", "Option2(2)", "Option2(3)", "Command1(0)", "Command1(1)", "Command1(3)"}));
}

TEST_F(CloneDialog, TypedCountsAreHeldAndCancelAnswersZero) {
    script = [&](frmClone &form) {
        // setText raises the same change as typing, so the text is corrected at once: 25 becomes
        // 10 with a first beep, and the emptied box becomes 1 with a second.
        form.Text1->setText(QStringLiteral("25"));
        EXPECT_EQ(form.Text1->text(), QStringLiteral("10"));
        EXPECT_EQ(beeps, 1);
        form.Text1->clear();
        EXPECT_EQ(form.Text1->text(), QStringLiteral("1"));
        EXPECT_EQ(beeps, 2);
        form.Text1->setText(QStringLiteral("4"));
        EXPECT_EQ(form.UpDown1->value(), 4);
        form.Command1[1]->click();
        EXPECT_EQ(form.Text1->text(), QStringLiteral("4")) << "cancel leaves the box";
    };
    EXPECT_EQ(dialogs->HowMany(device), 0);

    script = [&](frmClone &form) {
        // The fraction stays visible in the box and is rounded only in the answer, which is 2.
        form.Text1->setText(QStringLiteral("2.5"));
        EXPECT_EQ(form.Text1->text(), QStringLiteral("2.5"));
        form.Command1[0]->click();
    };
    EXPECT_EQ(dialogs->HowMany(device), 2);

    script = [&](frmClone &form) {
        form.Text1->setText(QStringLiteral("３"));
        // Escape counts as cancel, so the answer is 0 although the box holds a valid 3.
        QTest::keyClick(&form, Qt::Key_Escape);
    };
    EXPECT_EQ(dialogs->HowMany(device), 0);
}

// Opens the dialog twice: first cancelled, to see which choices are stored anyway, then accepted,
// to see the rest stored as well.
TEST_F(CloneDialog, NamingHoldsAtOnceLayoutAndSpacingOnlyWithClone) {
    script = [&](frmClone &form) {
        form.Option1[3]->click();
        EXPECT_EQ(form.LabelTop->text(), QStringLiteral("Device: A"));
        form.Option2[2]->click();
        // Image 2 is the first image of box 1. With spacing 2 its y is 240 - 2 * 120 = 0, while x
        // stays at 360.
        EXPECT_EQ(form.Image2[2]->pos(), kv::TwipsPoint(360, 0)) << "vertical box, separated";
        QTest::mouseClick(form.Picture1[3], Qt::LeftButton);
        EXPECT_EQ(form.chosenLayout(), 3);
        form.Command1[1]->click();
    };
    EXPECT_EQ(dialogs->HowMany(device), 0);
    // A reference to the live settings, so the checks after the second opening read the new
    // values.
    const kv::ProgramSettings &settings = kv::settings();
    EXPECT_EQ(settings.intCloneNameOption, 3);
    EXPECT_EQ(settings.intCloneLayout, 0);
    EXPECT_EQ(settings.intCloneTightness, 0);

    script = [&](frmClone &form) {
        EXPECT_TRUE(form.Option1[3]->isChecked());
        form.Option2[3]->click();
        // Image 3 is the second one in box 1, so clicking it selects layout 1, the value checked
        // below.
        QTest::mouseClick(form.Image2[3], Qt::LeftButton, {}, QPoint(2, 2)); // an image chooses its box
        form.Text1->setText(QStringLiteral("3"));
        form.Command1[0]->click();
    };
    EXPECT_EQ(dialogs->HowMany(device), 3);
    EXPECT_EQ(settings.intCloneLayout, 1);
    EXPECT_EQ(settings.intCloneTightness, 3);
}

} // namespace
} // namespace kvsheettest
