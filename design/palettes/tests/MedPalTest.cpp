// The media palette: its buttons, keys and subtype menu, and the samples of line styles.
#include "design/palettes/frmMedPal.h"
#include "design/palettes/tests/CaptionClicks.h"
#include "design/sheet/tests/SheetFixture.h"
#include "platform/common/Media.h"

#include <QFrame>
#include <QTest>

using namespace kvsheettest;

namespace {

// Fixture for the media palette. It stands in for the status line and the popup menu, so a test
// can read the texts shown, count the menus opened and pick an item without a menu waiting for
// input.
class MedPalTest : public SheetTest {
protected:
    void SetUp() override {
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
    }
    void open() {
        MedPalServices services;
        services.showStatus = [this](const QString &text) { status << text; };
        services.popupMenu = [this](QMenu &menu, const QPoint &) {
            ++menus;
            shownItems.clear();
            for (QAction *item : menu.actions())
                if (item->isVisible())
                    shownItems << item->text() + (item->isChecked() ? QStringLiteral(" *") : QString());
            // The index runs over the menu's actions, hidden ones included, so it need not match a
            // position in shownItems. With 0 the menu closes with nothing chosen.
            if (chooseItem > 0)
                menu.actions().at(chooseItem)->trigger();
        };
        palette = std::make_unique<frmMedPal>(model, menuHost, services);
    }
    // The first button whose type has at least `subtypes` subtypes, or 0.
    int buttonWithSubtypes(int subtypes) {
        // The list counts from 0 and the buttons from 1: a match at k = 3 gives button 4, which
        // leaves 0 free to mean none.
        for (int k = 0; k < palette->intMediaTypes.size(); ++k)
            if (model.Media.GetMediaCount(vb::Integer(palette->intMediaTypes[k])) >= subtypes)
                return k + 1;
        return 0;
    }

    // Declared before the palette and so destroyed after it, because the palette is built on this
    // menu host.
    frmPalMenu menuHost;
    std::unique_ptr<frmMedPal> palette;
    QStringList status, shownItems;
    int menus = 0;
    int chooseItem = 0;
};

TEST_F(MedPalTest, ButtonsFollowTheDisplayableTypesAndTheCurrentOneIsSelectedSilently) {
    open();
    const int count = model.Media.GetMediaCount(-1);
    int displayable = 0;
    for (int t = 0; t < count; ++t)
        displayable += !modMedia::DisplayableName(vb::Integer(t), -1).isEmpty();
    EXPECT_EQ(palette->intMediaTypes.size(), displayable);
    ASSERT_GT(displayable, 1);
    // intSelectedButton counts from 1, hence the minus one. Button 1 stands for element 0.
    EXPECT_EQ(palette->intMediaTypes[palette->intSelectedButton - 1], model.Media.GetCurrentMedia());
    EXPECT_EQ(menus, 0) << "the load never opens the subtype menu";
}

TEST_F(MedPalTest, ArrowsChooseSilentlyAndWrapAndEnterOffersTheSubtypes) {
    open();
    const int n = int(palette->intMediaTypes.size());
    // This click is not silent and may open the subtype menu for the first type, so the counter is
    // cleared before the arrow keys are judged.
    palette->cmdMedName_Click(1);
    menus = 0;
    QTest::keyClick(palette.get(), Qt::Key_Up);
    EXPECT_EQ(palette->intSelectedButton, n) << "from button 1 to the last";
    QTest::keyClick(palette.get(), Qt::Key_Down);
    EXPECT_EQ(palette->intSelectedButton, 1);
    EXPECT_EQ(menus, 0);
    EXPECT_FALSE(palette->booRolledUp()) << "silent choices never roll up";

    const int withSubtypes = buttonWithSubtypes(2);
    ASSERT_GT(withSubtypes, 0);
    const vb::Integer type = vb::Integer(palette->intMediaTypes[withSubtypes - 1]);
    // The flag keeps this click from opening a menu. The count is still 0 when Return is pressed,
    // so the 1 expected below comes from the key alone.
    palette->booSilentSelect = true;
    palette->cmdMedName_Click(withSubtypes);
    palette->booSilentSelect = false;
    kv::settings().automaticRollup = true;
    chooseItem = 2; // the second subtype shown
    QTest::keyClick(palette.get(), Qt::Key_Return);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(model.Media.GetCurrentMedia(), type);
    EXPECT_TRUE(shownItems.first().endsWith(QLatin1String(" *")) || shownItems.size() > 1);
    EXPECT_TRUE(status.contains(QStringLiteral("Select desired media sub-type.")));
    // The prompt is followed by an empty text, so it does not stay in the status line once the
    // menu is done.
    EXPECT_EQ(status.last(), QString());
    EXPECT_EQ(menuHost.mnuMediaSubType.size(), 1) << "the items shown go again";
    EXPECT_TRUE(palette->booRolledUp()) << "Automatic Rollup after a choice by the user";
    QTest::keyClick(palette.get(), Qt::Key_A);
    EXPECT_FALSE(palette->booRolledUp()) << "any key only unrolls";

    // A type of one subtype or none opens no menu.
    if (const int plain = [&] {
            // Looks for the first button with fewer than two subtypes. If there is none the result
            // is 0, the condition is false and the check is skipped rather than failed.
            for (int k = 0; k < n; ++k)
                if (model.Media.GetMediaCount(vb::Integer(palette->intMediaTypes[k])) < 2)
                    return k + 1;
            return 0;
        }()) {
        menus = 0;
        palette->cmdMedName_Click(plain);
        EXPECT_EQ(menus, 0);
    }

    expectCaptionRollsUpAndDown(*palette, *palette);
    expectCaptionCloses(*palette, palette->onUnload);
}

// Samples the ranges of codes and their edges. Code 6 has the dash of code 1 but drawn double; 15
// and 19 are the ends of the wide lines, with widths 1 and 5, that is the code less 14. Codes
// without a sample, -1 and 20 among them, still give a solid style and width 1.
TEST(MediaSample, LineStyleCodesDrawAsTheyShould) {
    struct Case {
        int code;
        MediaSample::Kind kind;
        Qt::PenStyle style;
        int width;
    } cases[] = {
        {0, MediaSample::Single, Qt::SolidLine, 1},      {1, MediaSample::Single, Qt::DashLine, 1},
        {4, MediaSample::Single, Qt::DashDotDotLine, 1}, {6, MediaSample::Double, Qt::DashLine, 1},
        {10, MediaSample::None, Qt::SolidLine, 1},       {14, MediaSample::None, Qt::SolidLine, 1},
        {15, MediaSample::Wide, Qt::SolidLine, 1},       {19, MediaSample::Wide, Qt::SolidLine, 5},
        {20, MediaSample::None, Qt::SolidLine, 1},       {-1, MediaSample::None, Qt::SolidLine, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const MediaSample sample = mediaSampleOf(c.code);
        EXPECT_EQ(sample.kind, c.kind);
        EXPECT_EQ(sample.style, c.style);
        EXPECT_EQ(sample.width, c.width);
    }
}

} // namespace
