// RecentFilesTest.cpp - MoveToFront on the fixed-length recent lists.
#include "foundation/RecentFiles.h"
#include "FoundationFixtures.h"

#include <array>

TEST(MoveToFront, Table) {
    using List = std::array<QString, 5>;
    struct Case {
        const char *name;
        List before;
        QString text;
        List after;
    };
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
