// The custom menus' entries as the Customization tab edits them: placeholders for
// entries not in use, packing on apply, and the device field choices.
#include "design/shell/CustomMenuEntries.h"

#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

// Entry i gets the caption "Tool i+1", the program /usr/bin/tool followed by i+1, and the
// parameter i, so entry 2 is "Tool 3" with parameter 2. No two entries share a value, which lets a
// test tell which one moved.
CustomMenu fiveEntries() {
    CustomMenu menu;
    for (int i = 0; i < 5; ++i)
        menu[std::size_t(i)] = {QStringLiteral("Tool %1").arg(i + 1),
                                QStringLiteral("/usr/bin/tool%1").arg(i + 1), i};
    return menu;
}

// Entries 1 and 3 lose their programs, so Tools 1, 3 and 5 are left and must land in places 0, 1
// and 2 in their old order. The parameter travels with its entry: place 1 then holds 2, the one
// Tool 3 had.
TEST(CustomMenuEntries, PackingMovesEntriesInUseToTheFront) {
    CustomMenu menu = fiveEntries();
    menu[1].program.clear();
    menu[3].program.clear();
    const CustomMenu packed = PackCustomMenu(menu);
    EXPECT_EQ(packed[0].caption, QStringLiteral("Tool 1"));
    EXPECT_EQ(packed[1].caption, QStringLiteral("Tool 3"));
    EXPECT_EQ(packed[1].parameter, 2);
    EXPECT_EQ(packed[2].program, QStringLiteral("/usr/bin/tool5"));
    // The places freed at the end must be reset, not left holding what moved forward; -1 is the
    // parameter of an entry without a device field.
    for (std::size_t i : {3u, 4u}) {
        EXPECT_TRUE(packed[i].caption.isEmpty());
        EXPECT_TRUE(packed[i].program.isEmpty());
        EXPECT_EQ(packed[i].parameter, -1);
    }
}

TEST(CustomMenuEntries, EntriesNotInUseAreDropped) {
    struct Case {
        const char *what;
        const char *caption;
        const char *program;
    };
    // The placeholder of a place is its number counted from 1 with a colon, so "1:" is the one
    // that belongs to entry 0, where each case is put.
    const Case cases[] = {
        {"program but no caption", "", "/usr/bin/tool"},
        {"program is its own placeholder", "Tool", "1:"},
        {"no program", "Tool", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CustomMenu menu;
        menu[0] = {QString::fromLatin1(c.caption), QString::fromLatin1(c.program), 3};
        EXPECT_TRUE(PackCustomMenu(menu)[0].program.isEmpty());
    }
}

TEST(CustomMenuEntries, ListsShowPlaceholdersForEntriesNotInUse) {
    CustomMenu stored = fiveEntries();
    stored[2].program.clear(); // its caption and parameter go with it
    CustomMenuEditor editor(stored);
    EXPECT_EQ(editor.captionItems(), (QStringList{"Tool 1", "Tool 2", "3:", "Tool 4", "Tool 5"}));
    EXPECT_EQ(editor.programItems()[2], QStringLiteral("3:"));
    EXPECT_EQ(editor.entries()[2].parameter, -1);
}

TEST(CustomMenuEntries, AnEntryGivenOnlyAProgramKeepsItsPlaceholderCaption) {
    CustomMenuEditor editor(CustomMenu{});
    // The click alone writes the placeholder into the caption of the empty entry, and that text
    // then counts as a caption when the menu is packed.
    editor.clickCaption(1);
    EXPECT_EQ(editor.current(), 1);
    EXPECT_EQ(editor.entries()[1].caption, QStringLiteral("2:"));
    editor.typeProgram(QStringLiteral("/usr/bin/xterm"));
    const CustomMenu packed = PackCustomMenu(editor.entries());
    EXPECT_EQ(packed[0].caption, QStringLiteral("2:"));
    EXPECT_EQ(packed[0].program, QStringLiteral("/usr/bin/xterm"));
}

// Unlike the entry in the test before, this one already has a program when it is clicked, so it
// gets no placeholder caption and packing drops it.
TEST(CustomMenuEntries, AnEntryInUseWithoutCaptionIsStillDroppedAfterAClick) {
    CustomMenu stored;
    stored[0] = {QString(), QStringLiteral("/usr/bin/xterm"), -1};
    CustomMenuEditor editor(stored);
    editor.clickCaption(0);
    EXPECT_TRUE(editor.entries()[0].caption.isEmpty());
    EXPECT_TRUE(PackCustomMenu(editor.entries())[0].program.isEmpty());
}

TEST(CustomMenuEntries, DeviceFieldChoices) {
    CustomMenuEditor editor(fiveEntries());
    editor.clickProgram(0);
    // List positions 0 to 20 are stored as they are, and position 21, the last, is stored as -1.
    // It comes first because entry 0 starts with parameter 0, so the choice has to change
    // something.
    const struct {
        int listIndex;
        int stored;
    } cases[] = {{21, -1}, {0, 0}, {20, 20}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listIndex);
        editor.chooseParameter(c.listIndex);
        EXPECT_EQ(editor.entries()[0].parameter, c.stored);
        EXPECT_EQ(editor.parameterListIndex(), c.listIndex);
    }
}

TEST(CustomMenuEntries, StoredAndReadBackPerMenu) {
    // The settings are shared by the whole process, so entries stored earlier would otherwise show
    // up in the Tools menu, which is expected to be empty at the end.
    kv::resetSettings();
    CustomMenu menu = fiveEntries();
    StoreCustomMenu(CustomMenuKind::Device, menu);
    StoreCustomMenu(CustomMenuKind::Help, PackCustomMenu(CustomMenu{}));
    EXPECT_EQ(kv::settings().intDeviceLaunchParameter[4], 4);
    EXPECT_EQ(ReadCustomMenu(CustomMenuKind::Device)[3].caption, QStringLiteral("Tool 4"));
    EXPECT_TRUE(ReadCustomMenu(CustomMenuKind::Help)[0].program.isEmpty());
    EXPECT_TRUE(ReadCustomMenu(CustomMenuKind::Tools)[0].program.isEmpty());
}

} // namespace
