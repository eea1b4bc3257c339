// HelperLayoutTest.cpp - the helper-window layout string: written per window kind, read
// back whole, damaged strings that must not move a window off its place, and the lines
// kept in the per-user settings between runs.
#include "design/palettes/HelperLayout.h"
#include "foundation/RegistrySettings.h"
#include "testing/RunDir.h"

#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

// The tail after Position depends on the form name. In these rows frmMedPal and frmQuickLook end
// in RolledUp, frmPalette in File, and frmDvcDatabase in Filter, which is written even when empty,
// with RolledUp before it only when it is true. A name of no known kind stops after the position,
// so the last row loses both its rolled-up state and its "x".
TEST(HelperLayout, WrittenPerKind) {
    struct Case {
        HelperWindowState state;
        const char *layout;
    } cases[] = {
        {{"frmMedPal", false, true, QRectF(9600, 1200, 2400, 4500), false, {}},
         "Type:frmMedPal,Docked:False,Moveable:True,Position:9600,1200,2400,4500,RolledUp:False"},
        {{"frmQuickLook", false, false, QRectF(0, 0, 100.5, 200), true, {}},
         "Type:frmQuickLook,Docked:False,Moveable:False,Position:0,0,100.5,200,RolledUp:True"},
        {{"frmPalette", true, true, QRectF(15, 30, 2000, 3000), false, "/home/a/b,c.kdp"},
         "Type:frmPalette,Docked:True,Moveable:True,Position:15,30,2000,3000,File:/home/a/b,c.kdp"},
        {{"frmDvcDatabase", false, true, QRectF(1, 2, 3, 4), true, "WHERE ([Manufacturer] IN ('A,B'))"},
         "Type:frmDvcDatabase,Docked:False,Moveable:True,Position:1,2,3,4,RolledUp:True,"
         "Filter:WHERE ([Manufacturer] IN ('A,B'))"},
        {{"frmDvcDatabase", false, true, QRectF(1, 2, 3, 4), false, {}},
         "Type:frmDvcDatabase,Docked:False,Moveable:True,Position:1,2,3,4,Filter:"},
        {{"frmOther", false, true, QRectF(1, 2, 3, 4), true, "x"},
         "Type:frmOther,Docked:False,Moveable:True,Position:1,2,3,4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(helperLayoutString(c.state), QString::fromUtf8(c.layout));
    }
}

// The first state is the hard one: its filter holds text that looks like layout fields. The window
// is not moveable, so a parser that searched the whole string for Moveable:True would return the
// wrong value. The place at -300 checks that a negative left edge survives as well.
TEST(HelperLayout, RoundTrip) {
    const HelperWindowState states[] = {
        {"frmDvcDatabase", true, false, QRectF(-300, 45, 3000, 6000), true,
         "WHERE DeviceName LIKE '*Docked:True,Moveable:True*'"},
        {"frmPalette", false, true, QRectF(10, 20, 30, 40), false, "[Untitled 1]"},
        {"frmNavigator", true, true, QRectF(1, 1, 1, 1), true, {}},
    };
    for (const HelperWindowState &state : states) {
        const QString layout = helperLayoutString(state);
        SCOPED_TRACE(layout.toStdString());
        const HelperLayout back = parseHelperLayout(layout);
        EXPECT_EQ(back.type, state.formName);
        EXPECT_EQ(back.docked, state.docked);
        EXPECT_EQ(back.moveable, state.moveable);
        EXPECT_EQ(back.rolledUp, state.rolledUp);
        // This has to be an ASSERT, because the next check dereferences the optional, which is
        // undefined when it is empty.
        ASSERT_TRUE(back.place.has_value());
        EXPECT_EQ(*back.place, state.place);
        // The state has one field for both tails while the parsed layout has two, so whichever is
        // filled is compared. This cannot tell a file from a filter; FileAndFilterTails does that.
        EXPECT_EQ(back.file.isEmpty() ? back.filter : back.file, state.fileOrFilter);
    }
}

// A position counts as a whole or not at all: one missing or unreadable number, or a width or
// height that is not positive, gives no place, while type and docked are still read. Text behind
// the height is tolerated, so "4xyz" reads as 4. Rows that name no docked or type value expect an
// undocked frmMedPal.
TEST(HelperLayout, DamagedStrings) {
    struct Case {
        const char *name;
        const char *layout;
        std::optional<QRectF> place;
        bool docked = false;
        const char *type = "frmMedPal";
    } cases[] = {
        {"no position", "Type:frmMedPal,Docked:False,Moveable:True,RolledUp:False", std::nullopt},
        {"letters", "Type:frmMedPal,Docked:False,Moveable:True,Position:abc,1,2,3", std::nullopt},
        {"a blank number", "Type:frmMedPal,Docked:False,Position:1,,2,3", std::nullopt},
        {"too few numbers", "Type:frmMedPal,Docked:False,Position:1,2,3", std::nullopt},
        {"no height", "Type:frmMedPal,Docked:False,Position:1,2,3,", std::nullopt},
        {"negative width", "Type:frmMedPal,Docked:False,Position:1,2,-3,4", std::nullopt},
        {"zero height", "Type:frmMedPal,Docked:False,Position:1,2,3,0", std::nullopt},
        {"an absurd number", "Type:frmMedPal,Docked:False,Position:1e300,2,3,4", std::nullopt},
        {"negative place, kept for the screen check", "Type:frmMedPal,Position:-50,-60,3,4,RolledUp:False",
         QRectF(-50, -60, 3, 4)},
        {"extra commas after the height", "Type:frmMedPal,Position:1,2,3,4,,,,RolledUp:False",
         QRectF(1, 2, 3, 4)},
        {"trailing text behind the height", "Type:frmMedPal,Position:1,2,3,4xyz", QRectF(1, 2, 3, 4)},
        {"docked in any case", "Type:frmMedPal,docked:TRUE,Position:1,2,3,4", QRectF(1, 2, 3, 4), true},
        {"unknown type", "Type:frmWhatever,Docked:False,Position:1,2,3,4", QRectF(1, 2, 3, 4), false,
         "frmWhatever"},
        {"no type", "garbage", std::nullopt, false, ""},
        {"empty", "", std::nullopt, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HelperLayout layout = parseHelperLayout(QString::fromUtf8(c.layout));
        // Both sides are optionals, so a row expecting std::nullopt also fails if the parser
        // returns an empty rectangle.
        EXPECT_EQ(layout.place, c.place);
        EXPECT_EQ(layout.docked, c.docked);
        EXPECT_EQ(layout.type, QString::fromUtf8(c.type));
    }
}

// File and Filter take the rest of the string, whatever it looks like: "File:Filter:x" is a file
// called "Filter:x", and a Docked:True inside a filter does not dock the window. A filter of just
// "W" reads as no filter.
TEST(HelperLayout, FileAndFilterTails) {
    struct Case {
        const char *layout;
        const char *file;
        const char *filter;
        bool docked;
    } cases[] = {
        {"Type:frmDvcDatabase,Docked:False,Moveable:True,Position:1,2,3,4,Filter:W", "", "", false},
        {"Type:frmDvcDatabase,Docked:False,Position:1,2,3,4,Filter:WHERE X LIKE '*Docked:True*'", "",
         "WHERE X LIKE '*Docked:True*'", false},
        {"Type:frmPalette,Docked:True,Position:1,2,3,4,File:a.kdp", "a.kdp", "", true},
        {"Type:frmPalette,Docked:False,Position:1,2,3,4,File:", "", "", false},
        {"Type:frmPalette,Docked:False,Position:1,2,3,4,File:Filter:x", "Filter:x", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        const HelperLayout layout = parseHelperLayout(QString::fromUtf8(c.layout));
        EXPECT_EQ(layout.file, QString::fromUtf8(c.file));
        EXPECT_EQ(layout.filter, QString::fromUtf8(c.filter));
        EXPECT_EQ(layout.docked, c.docked);
    }
}

// Each axis is limited on its own and the size is kept while it fits. Below the screen, the top
// becomes 1080 - 300 = 780; far right, the left edge becomes 1920 - 200 = 1720 and the top 0. A
// window larger than the screen shrinks to it, which leaves only the corner 0,0.
TEST(HelperLayout, KeptOnTheScreen) {
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        const char *name;
        QRect window, expected;
    } cases[] = {
        {"inside", QRect(100, 100, 200, 300), QRect(100, 100, 200, 300)},
        {"left of the screen", QRect(-500, 100, 200, 300), QRect(0, 100, 200, 300)},
        {"below the screen", QRect(100, 5000, 200, 300), QRect(100, 780, 200, 300)},
        {"far right", QRect(100000, -100000, 200, 300), QRect(1720, 0, 200, 300)},
        {"larger than the screen", QRect(10, 10, 4000, 3000), QRect(0, 0, 1920, 1080)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keepHelperOnScreen(c.window, screen), c.expected);
    }
}

// The test framework builds a new fixture for each test, so each has its own run directory. The
// first test relies on this: it expects no layout to have been saved yet.
class HelperLayoutSettings : public ::testing::Test {
protected:
    kvtest::RunDir run;
};

// Three saves in a row, of three lines, one line and none, show that the saved count decides what
// is read, not which lines exist.
TEST_F(HelperLayoutSettings, SavedLinesComeBackInOrder) {
    EXPECT_TRUE(isFirstHelperLayoutRun());
    EXPECT_TRUE(readHelperLayouts().isEmpty());
    saveHelperLayouts({"Type:frmMedPal,a", "Type:frmDvcDatabase,b", "Type:frmPalette,c"});
    EXPECT_FALSE(isFirstHelperLayoutRun());
    saveHelperLayouts({"Type:frmNavigator,x"});
    EXPECT_EQ(readHelperLayouts(), QStringList{"Type:frmNavigator,x"})
        << "lines above the count are not read";
    // Lines are numbered from 1, so this is the second line of the first save. The second save
    // wrote one line and lowered the count without deleting the others.
    EXPECT_EQ(kv::ReadSetting("Helpers", "Helper 2", ""), "Type:frmDvcDatabase,b") << "and left as they are";
    // Saving an empty list must still store its count, or the line of the save before would come
    // back.
    saveHelperLayouts({});
    EXPECT_TRUE(readHelperLayouts().isEmpty());
    EXPECT_FALSE(isFirstHelperLayoutRun()) << "a saved empty layout is no first run";
}

// A count that is no positive whole number reads as no lines, though blanks around it are allowed.
// 99999999999 does not fit in a 32-bit int and gives none; 2000000000 does fit, so the limit of
// maxHelperLayouts is what keeps a damaged count from asking for two billion lines.
TEST_F(HelperLayoutSettings, DamagedCounts) {
    // Only the first line exists, so any count above 1 reaches lines that were never written.
    kv::SaveSettingValue("Helpers", "Helper 1", "Type:frmMedPal,a");
    struct Case {
        const char *count;
        int lines;
    } cases[] = {{"abc", 0}, {"", 0},  {"-3", 0},          {"1.5", 0},
                 {" 1 ", 1}, {"2", 2}, {"99999999999", 0}, {"2000000000", maxHelperLayouts}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        kv::SaveSettingValue("Helpers", "Count", c.count);
        const QStringList lines = readHelperLayouts();
        EXPECT_EQ(lines.size(), c.lines);
        // The guard keeps at(1) from reading past the end of the shorter lists.
        if (c.lines > 1) {
            EXPECT_EQ(lines.at(1), "") << "a missing line reads as empty";
        }
    }
}

} // namespace
