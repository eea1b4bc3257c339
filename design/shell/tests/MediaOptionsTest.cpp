// The Media Options tab: its copy of the media palette, the frames around what is
// chosen, the sample, and Apply into the program's palette, the open designs, the media
// palette window and the registry settings, driven by the controls' names.
#include "design/shell/MediaOptions.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/sheet/bench/MediaSheets.h"
#include "design/shell/frmPreferences.h"
#include "foundation/RegistrySettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

// Tab indexes count from 0, so this is the fifth tab of SSTab1.
constexpr int kMediaTab = 4;
constexpr vb::Integer kType = 2; // the type of the test media

// Returns a palette of the given number of types at its default styles and colours; the count is
// set first, so the defaults are laid over a palette of the wanted size.
cMediaPalette paletteOfDefaults(int types) {
    cMediaPalette palette;
    palette.setMediaCount(vb::Integer(types));
    palette.ResetDefaults();
    return palette;
}

// Drives MediaOptions without a window and compares its copy with the palette it was made from
// after the edits, which shows that the two are separate.
TEST(MediaOptionsCopy, ClicksEditTheCopyOnlyAndOnlyWithATypeSelected) {
    cMediaPalette program = paletteOfDefaults(21);
    MediaOptions options(program);
    options.startPopulate();
    EXPECT_EQ(options.highlightFrame(), 3) << "the default highlight colour is the fourth image";
    // With no type selected a click returns false and leaves the copy alone, yet the frames still
    // move to style 7 and swatch 3.
    EXPECT_FALSE(options.clickStyle(7)) << "no type selected";
    EXPECT_FALSE(options.clickSwatch(3));
    EXPECT_EQ(options.styleFrame(), 7);
    EXPECT_EQ(options.colorFrame(), 3);
    EXPECT_EQ(options.copy().intLineStyle(kType), program.intLineStyle(kType));

    // Selecting a type moves both frames to that type's stored choices, so the positions left by
    // the refused clicks are gone.
    options.selectType(kType); // style 16, red (swatch 12)
    EXPECT_EQ(options.styleFrame(), 16);
    EXPECT_EQ(options.colorFrame(), 12);
    EXPECT_TRUE(options.clickStyle(7));
    EXPECT_TRUE(options.clickSwatch(10));
    // The highlight colour belongs to the palette as a whole, so it is read back without a type,
    // unlike style and line colour.
    EXPECT_TRUE(options.clickHighlight(1));
    EXPECT_EQ(options.copy().intLineStyle(kType), 7);
    EXPECT_EQ(options.copy().lngLineColor(kType), 0x00FF00);
    EXPECT_EQ(options.copy().lngHighlightColor, 0x00FF00);
    EXPECT_EQ(program.intLineStyle(kType), 16) << "the program's palette waits for Apply";
    EXPECT_EQ(program.lngHighlightColor, 0xFFFF00);
    // A type is selected here, so these two refusals come from the indexes themselves and not from
    // a missing selection.
    EXPECT_FALSE(options.clickStyle(12)) << "three-line styles have no image";
    EXPECT_FALSE(options.clickSwatch(16));

    options.resetDefaults();
    EXPECT_EQ(options.copy().intLineStyle(kType), 16);
    EXPECT_EQ(options.copy().lngHighlightColor, 0xFFFF00);
}

TEST(MediaOptionsCopy, StylesAndColoursWithoutAnImageOrSwatchFrameNothingNew) {
    cMediaPalette program = paletteOfDefaults(21);
    // Values picked to match nothing on the tab: style 12 has no image, and neither colour equals
    // that of a swatch or highlight image.
    program.setIntLineStyle(kType, 12);
    program.setLngLineColor(kType, 0x123456);
    program.lngHighlightColor = 0x654321;
    MediaOptions options(program);
    options.startPopulate();
    EXPECT_EQ(options.highlightFrame(), MediaOptions::kNone);
    // Type 0 is selected first to park the colour frame on swatch 9. Type 2 then has no matching
    // swatch, so a result of 9 proves the frame was left alone, while the style frame does go to
    // kNone.
    options.selectType(0); // blue, swatch 9
    options.selectType(kType);
    EXPECT_EQ(options.styleFrame(), MediaOptions::kNone);
    EXPECT_EQ(options.colorFrame(), 9) << "the colour frame stays where it was";
    EXPECT_TRUE(options.sample().doubled) << "a three-line style is sampled with two lines";
}

// Runs one type through representative style codes. Codes 4 and 9 share border style 5 and width 1
// and differ only in doubling, while code 19 is a single line of width 5.
TEST(MediaOptionsCopy, TheSampleFollowsTheStyleCode) {
    struct Case {
        int code;
        bool doubled;
        int borderStyle, width;
    } cases[] = {
        {0, false, 1, 1}, {4, false, 5, 1},  {6, true, 2, 1},
        {9, true, 5, 1},  {15, false, 1, 1}, {19, false, 1, 5},
    };
    cMediaPalette program = paletteOfDefaults(3);
    MediaOptions options(program);
    EXPECT_FALSE(options.sample().shown) << "no type selected";
    options.selectType(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        options.clickStyle(c.code);
        const MediaOptions::Sample sample = options.sample();
        EXPECT_TRUE(sample.shown);
        EXPECT_EQ(sample.doubled, c.doubled);
        EXPECT_EQ(sample.borderStyle, c.borderStyle);
        EXPECT_EQ(sample.width, c.width);
        // The highlight shows two units on either side if centred, four in total: width 1 gives 5,
        // and width 5 gives 9.
        EXPECT_EQ(sample.highlightWidth, c.width + 4);
    }
}

// Two open designs of whiteboard media of type 2 under the program's registered palette.
class MediaOptionsTest : public ::testing::Test {
protected:
    // Each design gets four devices in a chain. The index m % 3 runs 0, 1, 2, 0, 1, 2, so the
    // neighbours 0-1, 1-2 and 2-3 are joined twice, giving six joins per design and twelve in
    // total.
    MediaOptionsTest() {
        for (int d = 0; d < 2; ++d) {
            std::shared_ptr<cDesignSheet> design = sheets.newDesign();
            QList<cScreenObject *> devices;
            for (int i = 0; i < 4; ++i)
                devices << bench::MediaSheets::device(*design->TopSheet(), i, 4);
            for (int m = 0; m < 6; ++m)
                sheets.join(*design, *devices[m % 3], *devices[m % 3 + 1], QString());
        }
        sheets.model.MediaPalette.setRegistered(true);
    }
    // Opens the dialog on the media tab, wired to the fixture's designs and palette. The callbacks
    // capture the fixture, so the dialog must not outlive it. It is shown with the tab in front
    // because framed() needs visible frames and click() needs widgets that can take the mouse.
    std::unique_ptr<frmPreferences> open() {
        frmPreferences::Shell shell;
        // The list is built anew on every call, and its plain pointers are valid only while the
        // fixture's sheets own the designs.
        shell.designs = [this] {
            QList<cDesignSheet *> open;
            for (const std::shared_ptr<cDesignSheet> &design : sheets.sheets.DesignSheets)
                open << design.get();
            return open;
        };
        shell.mediaPalette = &sheets.model.MediaPalette;
        shell.currentMedia = [] { return int(kType); };
        shell.updateMediaSamples = [this] { ++sampleUpdates; };
        auto dialog = std::make_unique<frmPreferences>(shell);
        dialog->show();
        dialog->findChild<QTabWidget *>(QStringLiteral("SSTab1"))->setCurrentIndex(kMediaTab);
        return dialog;
    }
    // Finds a control by object name. A missing one is recorded as a failure naming it, but null
    // is still returned, since a function with a return value cannot use ASSERT.
    template <typename T = QWidget> static T *control(QWidget &dialog, const QString &name) {
        T *found = dialog.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Clicks near the top left corner instead of the default centre. A check box reacts only over
    // its indicator and text, which start at the left, so a centre click on a wide box could miss.
    static void click(QWidget &dialog, const QString &name) {
        QTest::mouseClick(control(dialog, name), Qt::LeftButton, {}, QPoint(3, 3));
    }
    // True when the frame is visible and wholly encloses the target. Both geometries are relative
    // to the parent widget, so the comparison only means something for a frame and target with the
    // same parent.
    static bool framed(QWidget &dialog, const char *frame, const QString &target) {
        auto *shape = control<QFrame>(dialog, QString::fromLatin1(frame));
        return shape->isVisible() && shape->geometry().contains(control(dialog, target)->geometry());
    }
    // Gathers the media segments of the top sheets afresh on each call, so a test that calls it
    // again after Apply sees the current ones.
    QList<cMediaSegment *> segments() {
        QList<cMediaSegment *> all;
        for (const std::shared_ptr<cDesignSheet> &design : sheets.sheets.DesignSheets)
            all << design->TopSheet()->mediaSegments();
        return all;
    }
    static QString stored(const QString &key) {
        return kv::ReadSetting(QStringLiteral("Media"), key, QStringLiteral("<none>"));
    }

    bench::MediaSheets sheets;
    // Counts calls of the updateMediaSamples callback, so a test can tell one refresh from none or
    // several.
    int sampleUpdates = 0;
};

// Checks the state before any edit: the frames stand on the default style 16, swatch 12 and
// highlight image 3, and Apply is disabled because nothing has changed.
TEST_F(MediaOptionsTest, TheTabShowsTheCurrentTypesChoices) {
    auto dialog = open();
    auto *types = control<QComboBox>(*dialog, QStringLiteral("cboMedia"));
    EXPECT_EQ(types->count(), sheets.model.MediaPalette.MediaCount());
    EXPECT_EQ(types->currentData().toInt(), kType);
    EXPECT_EQ(types->currentText(), modMedia::GetMediaName(kType, -1));
    EXPECT_TRUE(framed(*dialog, "shpMedAppear", QStringLiteral("imgMedAppear(16)")));
    EXPECT_TRUE(framed(*dialog, "shpMedColor", QStringLiteral("picMedColor(12)")));
    EXPECT_TRUE(framed(*dialog, "shpHighlight", QStringLiteral("imgHighlight(3)")));
    // Uses findChild directly because control() would record a failure for the null that is wanted
    // here.
    EXPECT_EQ(dialog->findChild<QWidget *>(QStringLiteral("imgMedAppear(12)")), nullptr)
        << "no three-line images";
    EXPECT_TRUE(control<QCheckBox>(*dialog, QStringLiteral("chkOptions(1)"))->isChecked());
    EXPECT_FALSE(control<QPushButton>(*dialog, QStringLiteral("Command1(2)"))->isEnabled());
}

TEST_F(MediaOptionsTest, ApplyRestylesTheOpenDesignsAndStoresThePalette) {
    auto dialog = open();
    click(*dialog, QStringLiteral("imgMedAppear(7)"));
    click(*dialog, QStringLiteral("picMedColor(10)"));
    click(*dialog, QStringLiteral("imgHighlight(0)"));
    EXPECT_TRUE(framed(*dialog, "shpMedAppear", QStringLiteral("imgMedAppear(7)")));
    EXPECT_TRUE(framed(*dialog, "shpHighlight", QStringLiteral("imgHighlight(0)")));
    // Clicking a disabled button does nothing, so the test stops here if the edits did not enable
    // Apply; the checks below would otherwise fail for a less obvious reason.
    ASSERT_TRUE(control<QPushButton>(*dialog, QStringLiteral("Command1(2)"))->isEnabled());
    EXPECT_EQ(segments().first()->LineStyle(), 16) << "nothing reaches the designs before Apply";

    // One Apply has to reach four places, checked in turn: the program's palette, the segments of
    // both designs, the sample callback and the registry settings.
    control<QPushButton>(*dialog, QStringLiteral("Command1(2)"))->click();
    EXPECT_EQ(sheets.model.MediaPalette.intLineStyle(kType), 7);
    EXPECT_EQ(sheets.model.MediaPalette.lngHighlightColor, 0x00FFFF);
    // Two designs with six joins each. The size is asserted so that the loop below cannot pass on
    // an empty or short list.
    ASSERT_EQ(segments().size(), 12);
    for (cMediaSegment *segment : segments()) {
        EXPECT_EQ(segment->LineStyle(), 7);
        EXPECT_EQ(segment->LineColor(), 0x00FF00);
    }
    EXPECT_EQ(sampleUpdates, 1);
    EXPECT_EQ(stored(QStringLiteral("Style%1").arg(kType)), QStringLiteral("7"));
    // Colours are stored as decimal text, so 0x00FFFF is read back as 65535.
    EXPECT_EQ(stored(QStringLiteral("Highlight")), QString::number(0x00FFFF));
}

TEST_F(MediaOptionsTest, ApplyWithoutEditsStillStoresThePalette) {
    auto dialog = open();
    // The second click restores the first value but leaves Apply enabled. The palette is then
    // stored although it was not edited, so the default style 16 appears under its key.
    click(*dialog, QStringLiteral("chkOptions(0)")); // on and off again: Apply with nothing changed
    click(*dialog, QStringLiteral("chkOptions(0)"));
    control<QPushButton>(*dialog, QStringLiteral("Command1(2)"))->click();
    EXPECT_EQ(stored(QStringLiteral("Style%1").arg(kType)), QStringLiteral("16"));
    EXPECT_EQ(segments().first()->LineStyle(), 16);
}

TEST_F(MediaOptionsTest, HighlightWhiteboardOffClearsTheMarkingOfEveryOpenSheet) {
    // Asserted first, because the check for empty markings at the end would prove nothing if there
    // had been none to clear.
    for (cMediaSegment *segment : segments())
        ASSERT_FALSE(segment->highlightLines().isEmpty()) << "whiteboard media are marked";
    auto dialog = open();
    // The two boxes move in opposite directions: the first one clicked starts checked and goes
    // off, the other goes on. Settings wired to the wrong box would therefore show up in the two
    // checks below.
    click(*dialog, QStringLiteral("chkOptions(1)"));
    click(*dialog, QStringLiteral("chkOptions(0)"));
    // Command1(0) carries the edits out by itself; Apply is not pressed first.
    control<QPushButton>(*dialog, QStringLiteral("Command1(0)"))->click();
    EXPECT_FALSE(kv::settings().highlightWhiteboard);
    EXPECT_TRUE(kv::settings().automaticRollup);
    for (cMediaSegment *segment : segments())
        EXPECT_TRUE(segment->highlightLines().isEmpty());
}

TEST_F(MediaOptionsTest, ResetGoesBackToTheDefaultsOnTheCopy) {
    // Changed before open(), because the dialog works on a copy of the palette as it stood when it
    // was opened.
    sheets.model.MediaPalette.setIntLineStyle(kType, 3);
    sheets.model.MediaPalette.lngHighlightColor = 0xFF00FF;
    auto dialog = open();
    EXPECT_TRUE(framed(*dialog, "shpMedAppear", QStringLiteral("imgMedAppear(3)")));
    // The reset moves the frames and enables Apply like any other edit, while the program's
    // palette keeps style 3.
    control<QPushButton>(*dialog, QStringLiteral("cmdMediaDefault"))->click();
    EXPECT_TRUE(framed(*dialog, "shpMedAppear", QStringLiteral("imgMedAppear(16)")));
    EXPECT_TRUE(framed(*dialog, "shpHighlight", QStringLiteral("imgHighlight(3)")));
    EXPECT_EQ(sheets.model.MediaPalette.intLineStyle(kType), 3) << "until Apply";
    EXPECT_TRUE(control<QPushButton>(*dialog, QStringLiteral("Command1(2)"))->isEnabled());
    // Cancel after the reset throws the copy away, so the palette still holds style 3 and not the
    // default 16.
    control<QPushButton>(*dialog, QStringLiteral("Command1(1)"))->click();
    EXPECT_EQ(sheets.model.MediaPalette.intLineStyle(kType), 3) << "Cancel drops the current tab's edits";
}

} // namespace
