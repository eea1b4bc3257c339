// MediaAcrossWindowsTest.cpp - media whose ends lie on different windows of a design:
// the segment on the common parent, the stubs to offpage connectors below it, and the
// child-media and offpage records found again by window and media.
#include "design/model/cOffpage.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/ExtendedMedia.h"
#include "design/sheet/ForeignRecordIndex.h"
#include "design/sheet/tests/MediaFixture.h"
#include "platform/framework/KFWCollection.h"

namespace kvsheettest {
namespace {

// Joins devices on windows at different depths and checks what each window then shows and records.
// nested() and deviceOn() build the tree of windows, design->Connect() joins two ports, and
// segmentsOn() turns the segments of one media on one window into text that can be compared with a
// table. The later tests go to the record lookup itself: records deleted, rewritten or duplicated
// after they were indexed, and the item that stands for a device on a window above it.
class MediaAcrossWindowsTest : public MediaTest {
protected:
    // A collection window below parent, shown there by its collection item.
    cSheetWindow *nested(cSheetWindow &parent) {
        std::shared_ptr<cSheetWindow> w = design->NewWindow(0);
        w->setParentWindow(&parent);
        parent.CollectionWindows.Add(w, w->ID());
        const std::shared_ptr<cScreenObject> icon = parent.NewScreenDevice(nullptr, sotCollection);
        // The item and the window are tied both ways: the surrogate gets the window's device, and
        // the window gets the item as its AssociatedScreenObject. The names table and
        // local_avatar() checks below rely on the second link.
        static_cast<cSurrogateColl *>(icon->objActual())->setKFWDevice(w->KFWDevice);
        w->KFWDevice->setAssociatedForm(w->DesignForm());
        w->AssociatedScreenObject = icon.get();
        // Spreads the items down a column by the number already on the parent: a count of 2 gives
        // y = 500 + 1600 = 2100.
        icon->Center(500, 500 + 800 * float(parent.ScreenObjects.Count()));
        icon->setVisible(true);
        return w.get();
    }
    // Hides the fixture's longer deviceOn() within this class. Devices stand in a column at x =
    // 3000, away from the collection items at x = 500.
    cScreenObject *deviceOn(cSheetWindow &window) {
        cScreenObject *item =
            addDevice(window, "CRV-H824", 3000, 1000 + 900 * float(window.ScreenObjects.Count()));
        EXPECT_NE(item, nullptr);
        return item;
    }
    // "first end > second end" of each segment of the media on window, where an item is
    // named by its name in names, a connector as "offpage->" and the name of the window
    // it leads to.
    QStringList segmentsOn(cSheetWindow &window, const cMetaMedia &meta,
                           const QHash<const void *, QString> &names) const {
        const auto name = [&](const cScreenObject *item) -> QString {
            if (!item)
                return QStringLiteral("?");
            if (item->intType() == sotOffpage) {
                // Names are looked up by plain address, so AssociatedSheet must convert to the
                // same address as the window entered in names. A failed cast leaves nothing after
                // the arrow, which matches no expected text.
                const auto *offpage = dynamic_cast<const cOffpage *>(item->objActualPtr().get());
                return QStringLiteral("offpage->") +
                       names.value(offpage ? offpage->AssociatedSheet : nullptr);
            }
            return names.value(item, QStringLiteral("?"));
        };
        QStringList out;
        for (cMediaSegment *s : window.mediaSegments())
            if (s->Parent == &meta)
                out.append(name(s->ObjTerminus1()) + QStringLiteral(" > ") + name(s->ObjTerminus2()));
        return out;
    }
};

TEST_F(MediaAcrossWindowsTest, SegmentsAndConnectorsOfEachCase) {
    // The design: top holds C1 and C2; C1 holds C3.
    cSheetWindow *c1 = nested(*top), *c2 = nested(*top), *c3 = nested(*c1);
    cScreenObject *t1 = deviceOn(*top), *t2 = deviceOn(*top);
    cScreenObject *d1 = deviceOn(*c1), *d2 = deviceOn(*c2), *d3 = deviceOn(*c3);
    QHash<const void *, QString> names{{top.get(), "top"},
                                       {c1, "C1"},
                                       {c2, "C2"},
                                       {c3, "C3"},
                                       {t1, "t1"},
                                       {t2, "t2"},
                                       {d1, "d1"},
                                       {d2, "d2"},
                                       {d3, "d3"},
                                       {c1->AssociatedScreenObject, "icon C1"},
                                       {c2->AssociatedScreenObject, "icon C2"},
                                       {c3->AssociatedScreenObject, "icon C3"}};
    using Drawn = QList<QPair<cSheetWindow *, QStringList>>;
    struct Case {
        const char *name;
        cScreenObject *from, *to;
        Drawn drawn; // windows not named hold no segment of the media; the item on a
                     // window deeper down always comes first
    } cases[] = {
        {"both on the top sheet", t1, t2, {{top.get(), {"t1 > t2"}}}},
        {"top sheet to a collection", t1, d1, {{top.get(), {"icon C1 > t1"}}, {c1, {"d1 > offpage->top"}}}},
        {"a collection to the top sheet",
         d1,
         t2,
         {{top.get(), {"icon C1 > t2"}}, {c1, {"d1 > offpage->top"}}}},
        {"sibling collections",
         d1,
         d2,
         {{top.get(), {"icon C1 > icon C2"}}, {c1, {"d1 > offpage->C2"}}, {c2, {"d2 > offpage->C1"}}}},
        {"two levels down to the top sheet",
         d3,
         t1,
         {{top.get(), {"icon C1 > t1"}}, {c1, {"icon C3 > offpage->top"}}, {c3, {"d3 > offpage->top"}}}},
        {"the top sheet to two levels down",
         t2,
         d3,
         {{top.get(), {"icon C1 > t2"}}, {c1, {"icon C3 > offpage->top"}}, {c3, {"d3 > offpage->top"}}}},
        {"two levels down to a sibling collection",
         d3,
         d2,
         {{top.get(), {"icon C1 > icon C2"}},
          {c1, {"icon C3 > offpage->C2"}},
          {c3, {"d3 > offpage->C2"}},
          {c2, {"d2 > offpage->C3"}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is disconnected between cases, so each one needs a port still free on both
        // devices.
        const std::shared_ptr<cMetaMedia> meta = design->Connect(freePortOf(c.from), freePortOf(c.to), 2, 0);
        ASSERT_TRUE(meta);
        int stubs = 0;
        for (cSheetWindow *w : {top.get(), c1, c2, c3}) {
            SCOPED_TRACE(names.value(w).toStdString());
            // Stays empty for a window the case does not list, so a stray segment there fails the
            // comparison.
            QStringList expected;
            for (const auto &[window, segments] : c.drawn)
                if (window == w)
                    expected = segments;
            EXPECT_EQ(segmentsOn(*w, *meta, names), expected);
            // Each segment's record is found again by its window and media.
            for (cMediaSegment *s : w->mediaSegments())
                if (s->Parent == meta.get()) {
                    EXPECT_EQ(w->find_kfwChildMedia(*w, *meta, false), s->KFWChildMedia());
                    // Looking at the second end is enough, because the deeper item comes first and
                    // a connector therefore stands second.
                    stubs += s->ObjTerminus2() && s->ObjTerminus2()->intType() == sotOffpage;
                }
        }
        EXPECT_TRUE(meta->ChildMedias.Contains(QStringLiteral("1")));
        // One entry for the segment on the common parent and one for each stub. Sibling
        // collections give 1 + 2 = 3; two levels down to a sibling gives 1 + 3 = 4, with stubs on
        // C1, C3 and C2.
        EXPECT_EQ(meta->ChildMedias.Count(), 1 + stubs);
    }

    // Every offpage connector leads somewhere a media needs it; its record names both windows.
    for (cSheetWindow *w : {top.get(), c1, c2, c3})
        for (const std::shared_ptr<cScreenObject> &item : w->ScreenObjects)
            if (item->intType() == sotOffpage) {
                const auto *offpage = dynamic_cast<const cOffpage *>(item->objActualPtr().get());
                const auto *to = dynamic_cast<const cSheetWindow *>(offpage->AssociatedSheet);
                ASSERT_TRUE(to);
                // This also rules out a second connector for the same pair of windows: the lookup
                // gives one device, so another connector's device would differ. Four of the cases
                // lead from C1 to the top sheet and have to share one.
                EXPECT_EQ(w->find_oldOffpage(*w, *to), offpage->KFWDevice());
            }
}

TEST_F(MediaAcrossWindowsTest, ASecondSegmentOneIsRefusedBeforeAnythingIsDrawn) {
    cScreenObject *t1 = deviceOn(*top), *t2 = deviceOn(*top);
    const std::shared_ptr<cMetaMedia> meta = design->Connect(freePortOf(t1), freePortOf(t2), 2, 0);
    ASSERT_TRUE(meta);
    EXPECT_EQ(errorOf([&] { top->CreateMediaSegment(*t1, *t2, *meta, *t1, *t2); }), 457);
    // Connect() has already drawn the media's one segment, so a count still at 1 shows that the
    // refused call added nothing.
    EXPECT_EQ(top->Medias.Count(), 1);
}

TEST_F(MediaAcrossWindowsTest, TheIndexNoticesARecordDeletedBehindIt) {
    cScreenObject *t1 = deviceOn(*top), *t2 = deviceOn(*top);
    const std::shared_ptr<cMetaMedia> meta = design->Connect(freePortOf(t1), freePortOf(t2), 2, 0);
    const kvf::ForeignObjectPtr record = top->find_kfwChildMedia(*top, *meta, false);
    ASSERT_TRUE(record);
    record->Delete();
    EXPECT_EQ(top->find_kfwChildMedia(*top, *meta, false), nullptr);
    // Rewritten while deleted, then brought back: the record exists again but belongs to another
    // media. A lookup by the old pair must therefore check the record's present fields, not just
    // whether it is deleted.
    record->SetProperty(QStringLiteral("MediaID"), QStringLiteral("other"));
    record->Undelete();
    EXPECT_EQ(top->find_kfwChildMedia(*top, *meta, false), nullptr) << "a record rewritten since";
    // The new pair is looked up only after invalidate(), which makes the index read the table
    // again.
    design->childMediaRecords().invalidate();
    EXPECT_EQ(design->childMediaRecords().find(top->ID(), QStringLiteral("other")), record);
}

TEST_F(MediaAcrossWindowsTest, TheIndexFindsTheFirstRecordOfEachPairAmongManyMadeThroughIt) {
    ForeignRecordIndex &index = design->childMediaRecords();
    const QString window = top->ID();
    const auto media = [](int i) { return QStringLiteral("m%1").arg(i); };
    // More than the index looks through one by one before it sorts them in.
    QList<kvf::ForeignObjectPtr> made;
    for (int i = 0; i < 600; ++i)
        made.append(index.create(window, media(i)));
    // A second record for the pair of made[7]. Lookups must go on giving the first until that one
    // is deleted.
    const kvf::ForeignObjectPtr again = index.create(window, media(7));
    const auto expectFound = [&](std::initializer_list<int> gone) {
        for (int i = 0; i < 600; ++i) {
            SCOPED_TRACE(i);
            const bool isGone = std::find(gone.begin(), gone.end(), i) != gone.end();
            EXPECT_EQ(index.find(window, media(i)), isGone ? nullptr : made[i]);
        }
        EXPECT_EQ(index.find(window, media(600)), nullptr);
        // Near misses: a window ID with one character more, and the two IDs exchanged. Neither may
        // match, so the pair has to be compared whole and in order.
        EXPECT_EQ(index.find(window + QStringLiteral("0"), media(1)), nullptr);
        EXPECT_EQ(index.find(media(1), window), nullptr);
    };
    {
        SCOPED_TRACE("as made");
        expectFound({});
    }
    // Record 9 now carries the pair of record 8. Looking up m9 must give null, while m8 must still
    // give made[8], which comes earlier.
    made[9]->SetProperty(QStringLiteral("MediaID"), media(8)); // behind the index's back
    made[11]->Delete();
    {
        SCOPED_TRACE("changed since");
        expectFound({9, 11});
    }
    index.invalidate();
    {
        SCOPED_TRACE("read from the table");
        // The same answers are expected from a fresh reading, so the checks made on stale entries
        // and the table itself must agree.
        expectFound({9, 11});
    }
    made[7]->Delete();
    EXPECT_EQ(index.find(window, media(7)), again) << "the pair's next record in table order";
    // With made[8] gone, the first record left for m8 is made[9], which took that pair above.
    made[8]->Delete();
    EXPECT_EQ(index.find(window, media(8)), made[9]) << "rewritten to the pair before it was read";
}

TEST_F(MediaAcrossWindowsTest, LocalAvatarIsTheItemOrTheCollectionOnTheWay) {
    cSheetWindow *c1 = nested(*top), *c3 = nested(*c1);
    cScreenObject *d3 = deviceOn(*c3);
    EXPECT_EQ(c3->local_avatar(*d3, nullptr), d3);
    // d3 lies on C3, below C1, so on C1 it is represented by C3's collection item.
    EXPECT_EQ(c1->local_avatar(*d3, nullptr), c3->AssociatedScreenObject);
    auto other = newDesign();
    // A window of another design shares no ancestor with d3, so the result is null and the failure
    // is logged.
    EXPECT_EQ(other->TopSheet()->local_avatar(*d3, nullptr), nullptr);
    EXPECT_TRUE(logged(QStringLiteral(").local_avatar is unable to find common ancestry for object.")));
}

} // namespace
} // namespace kvsheettest
