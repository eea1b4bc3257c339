// RecentFilesTest.cpp - MoveToFront on the fixed-length recent lists.
#include "foundation/RecentFiles.h"
#include "FoundationFixtures.h"

#include <array>

// Checks how kv::MoveToFront reorders a list of five strings: the given text lands in slot 0,
// entries ahead of its old place move down one, and entries behind it stay where they are. Each
// row works on its own copy of a start list, so rows do not depend on each other. The second test
// passes an element of the list as the text, while the list is being changed.
TEST(MoveToFront, Table) {
    using List = std::array<QString, 5>;
    struct Case {
        const char *name;
        List before;
        QString text;
        List after;
    };
    // A text not yet listed pushes out the last slot: "F" drops "E". Matching ignores case and the
    // new spelling wins, so "/X/b.KDS" replaces "/x/B.kds".
    const Case cases[] = {
        {"already first", {"A", "B", "C", "D", ""}, "A", {"A", "B", "C", "D", ""}},
        {"third moves up", {"A", "B", "C", "D", ""}, "C", {"C", "A", "B", "D", ""}},
        {"new into a full list", {"A", "B", "C", "D", "E"}, "F", {"F", "A", "B", "C", "D"}},
        {"new into a short list", {"A", "", "", "", ""}, "B", {"B", "A", "", "", ""}},
        {"case only differs",
         {"/x/a.kds", "/x/B.kds", "", "", ""},
         "/X/b.KDS",
         {"/X/b.KDS", "/x/a.kds", "", "", ""}},
        {"last entry", {"A", "B", "C", "D", "E"}, "E", {"E", "A", "B", "C", "D"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        List list = c.before;
        kv::MoveToFront(c.text, list);
        EXPECT_EQ(list, c.after);
    }
}

// The menus pass the list's own entry: what moves to the front is the entry, not whatever
// its place holds once the list has turned.
TEST(MoveToFront, AnEntryOfTheListItself) {
    using List = std::array<QString, 5>;
    struct Case {
        const char *name;
        size_t index;
        List after;
    };
    const Case cases[] = {
        {"first", 0, {"A", "B", "C", "D", "E"}},
        {"second", 1, {"B", "A", "C", "D", "E"}},
        {"fourth", 3, {"D", "A", "B", "C", "E"}},
        {"last", 4, {"E", "A", "B", "C", "D"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        List list = {"A", "B", "C", "D", "E"};
        kv::MoveToFront(list[c.index], list);
        EXPECT_EQ(list, c.after);
    }
}
