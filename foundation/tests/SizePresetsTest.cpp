// The size dialogs' presets, their pre-selection from the present size, the option OK
// applies, and the panel that shows them.
#include "foundation/SizePresets.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace kv;

// Checks the path from a picture's size to a preset option and back, then the panel that shows the
// options. PreselectedOption turns a size into an index, PresetSize turns an index into a size,
// and ChosenOption reduces a set of flags to one index. In all of them, and in the panel's
// selection, -1 means no option.
TEST(SizePresets, PreselectionFollowsThePicturesSize) {
    struct Case {
        float width, height;
        // Height does not count for every width: 640 x 999 still gives 0 and 1152 x 10 gives 3,
        // while 1024 x 700 and 864 x 1000 give -1.
        int option;
    } cases[] = {
        {640, 480, 0},   {640, 999, 0},  {800, 600, 1},     {1024, 768, 2}, {1024, 700, -1}, {1152, 864, 3},
        {1152, 10, 3},   {480, 640, 4},  {600, 800, 5},     {768, 1024, 6}, {768, 5, 6},     {864, 1152, 7},
        {864, 1000, -1}, {641, 480, -1}, {640.5f, 480, -1}, {0, 0, -1},     {-640, 480, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(PreselectedOption(c.width, c.height), c.option);
    }
}

TEST(SizePresets, EveryPresetIsPreselectedWhenThePictureHasIt) {
    for (int i = 0; i < kPresetCount; ++i) {
        const QSize size = PresetSize(i);
        EXPECT_EQ(PreselectedOption(float(size.width()), float(size.height())), i);
    }
    // Literal sizes pin the table itself, since the loop would also pass if table and lookup
    // shared one mistake.
    EXPECT_EQ(PresetSize(7), QSize(864, 1152));
    EXPECT_EQ(PresetSize(3), QSize(1152, 864));
}

TEST(SizePresets, OkAppliesTheLowestSelectedOptionOrNone) {
    std::array<bool, kPresetCount> none{};
    EXPECT_EQ(ChosenOption(none), -1);
    std::array<bool, kPresetCount> some{};
    some[5] = some[2] = true;
    EXPECT_EQ(ChosenOption(some), 2);
    // Clears flags 2 and 5; otherwise 2 would still win over 7.
    some = {};
    some[7] = true;
    EXPECT_EQ(ChosenOption(some), 7);
}

TEST(SizePresets, PanelNamesItsControlsAndGroupsThemByOrientation) {
    SizePresetPanel panel(
        [](const char *base, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i); });
    EXPECT_EQ(panel.selected(), -1);
    EXPECT_EQ(panel.optSize[7]->objectName(), QStringLiteral("optSize(7)"));
    EXPECT_EQ(panel.optSize[7]->text(), QStringLiteral("864 x 1152"));
    EXPECT_EQ(panel.optSize[2]->parentWidget(), panel.lblOrientation[0]);
    EXPECT_EQ(panel.optSize[4]->parentWidget(), panel.lblOrientation[1]);
    EXPECT_EQ(panel.lblOrientation[1]->objectName(), QStringLiteral("lblOrientation(1)"));
    panel.select(6);
    EXPECT_EQ(panel.selected(), 6);
    panel.optSize[1]->click();
    EXPECT_EQ(panel.selected(), 1);
    panel.select(-1);
    EXPECT_EQ(panel.selected(), -1);
    // Clearing a Qt button group usually takes switching exclusivity off, so it must be on again
    // after select(-1).
    EXPECT_TRUE(panel.group()->exclusive());
}
