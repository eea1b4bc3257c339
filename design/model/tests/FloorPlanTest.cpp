// Tests of the map of a floor plan: locations and wiring domains with and without their
// marks, partners and the way off the sheet, zoom, and the tie-path search between the
// domains.
#include "design/model/FloorPlan.h"
#include "design/model/frmExtraResources.h"
#include "foundation/AnswerProvider.h"
#include "foundation/modResource.h"
#include "platform/controls/PictureBox.h"
#include "platform/win/ScreenTwips.h"
#include "testing/LogCatcher.h"
#include "testing/VbErrors.h"

#include <QCryptographicHash>
#include <QGraphicsScene>
#include <gtest/gtest.h>

namespace kvdesigntest {

using namespace kvdesign;

namespace {

// Drives a real FloorPlan against a scripted answer provider, a log catcher and a control array of
// marks, so each test sees the collections, the marks, the questions asked and the lines logged.
// Tests create domains through the plan, join them by partner numbers, and let create_tie_paths
// fill a path from domain to domain, with slot 0 for the way off the sheet. Those paths are text
// of centre points in twips, x before y, while regions are in pixels. Numbers start at 1 and
// follow creation order, so cables and expected values depend on the order in which a test adds
// its domains.
class FloorPlanTest : public ::testing::Test {
protected:
    FloorPlanTest() {
        win::setTwipsPerPixel(15, 15);
        // The scene takes ownership of the drawing area here and deletes it, which is why the raw
        // pointer is never deleted by the fixture.
        scene.addItem(area);
        // Element 0 is the pattern for the marks. Its 135 twips are 9 pixels at 15 twips each, and
        // the integer half of 135 is the 67 that turns up in every expected centre.
        WirePoint.Load(0)->Move(0, 0, 135, 135);
        kv::setAnswerProvider(&answers);
    }
    // The provider is global and points at a member, so it is cleared in the destructor body,
    // before the members themselves are destroyed.
    ~FloorPlanTest() override { kv::setAnswerProvider(nullptr); }

    // A domain whose mark lies at (left, top) twips, over the pixels of a region.
    vb::Integer domain(const char *name, const char *type, double left, double top,
                       QRect region = QRect(0, 0, 100, 100)) {
        // The plan takes the right and bottom edges, not a size. They are computed as left + width
        // because QRect::right() would give one pixel less: 99 instead of 100 for the default
        // region.
        return plan.Create_WirePoint(vb::Single(left), vb::Single(top), QLatin1String(type), QString(),
                                     QLatin1String(name), 0, vb::Single(region.left()),
                                     vb::Single(region.top()), vb::Single(region.left() + region.width()),
                                     vb::Single(region.top() + region.height()));
    }
    cWireDomain &at(int n) { return *plan.WireCollection.Item(n); }
    // A partner entry works one way only, so a cable is entered at both ends. Both domains must
    // already exist.
    void cable(int a, int b) {
        at(a).addPartner(vb::Integer(b));
        at(b).addPartner(vb::Integer(a));
    }
    // A chain West - Core - East; Core is the main frame. Marks at (left, top) give
    // centres left + 67, top + 67.
    void westCoreEast() {
        domain("West", "IDF", 20 * 15 - 67, 30 * 15 - 67);
        domain("Core", "MDF", 50 * 15 - 67, 30 * 15 - 67);
        domain("East", "XDF", 80 * 15 - 67, 30 * 15 - 67);
        cable(1, 2);
        cable(2, 3);
    }
    // Counts only the prompts that hold the given resource text, so an unrelated question does not
    // disturb the expected number.
    int shown(int text) const {
        int count = 0;
        for (const kv::Question &q : answers.asked())
            count += q.prompt.contains(kv::GetResString(text)) ? 1 : 0;
        return count;
    }

    QGraphicsScene scene;
    controls::PictureBox *area = new controls::PictureBox;
    controls::ControlArray<controls::Image> WirePoint{QStringLiteral("WirePoint"), area};
    double zoom = 1;
    // The plan is built from WirePoint and therefore has to be declared after it. The lambda reads
    // the zoom field at each call, so a test changes the form's zoom by plain assignment.
    FloorPlan plan{WirePoint, [this] { return zoom; }};
    kv::ScriptedAnswers answers;
    kvtest::LogCatcher log;
};

// A domain that lost its mark, or never had one.
class Unmarked : public WireDomainDirectory {
public:
    // Three domains with the third one off the sheet give the partner and tie-path numbers used
    // below a plausible range, so an empty answer cannot be put down to a bad number.
    int domainCount() const override { return 3; }
    bool domainIsOffpage(int position) const override { return position == 3; }
    vb::Integer firstOffpageDomain() const override { return 0; }
    void reportNoOffpagePartner() override { ++reported; }
    int reported = 0;
};

} // namespace

// Both far edges count as inside: left 1000 plus width 500 accepts x = 1500 and refuses 1501, and
// top 2000 plus height 300 accepts 2300 and refuses 2301.
TEST(LocationTest, TheEdgesOfALocationAreInsideIt) {
    cLocation room;
    room.setRegionLeft(1000);
    room.setRegionTop(2000);
    room.setRegionWidth(500);
    room.setRegionHeight(300);
    const struct {
        vb::Single x, y;
        bool inside;
    } cases[] = {
        {1500, 2300, true}, {1501, 2300, false}, {1000, 2000, true}, {999, 2000, false}, {1200, 2301, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.x).arg(c.y).toStdString());
        EXPECT_EQ(room.IsInside(c.x, c.y), c.inside);
    }
}

// Every setter is called first, so the defaults checked afterwards prove that the writes were
// dropped. The point (50, 50) would lie in the region 0 to 100 had the region been kept.
TEST(WireDomainTest, WithoutAMarkItAnswersAsAnEmptyDomainAndIgnoresWrites) {
    Unmarked directory;
    cWireDomain d(directory);
    d.setDFType(QStringLiteral("MDF"));
    d.setDomainName(QStringLiteral("West"));
    d.setRegionLeft(0);
    d.setRegionTop(0);
    d.setRegionWidth(100);
    d.setRegionHeight(100);
    d.addPartner(3);
    d.setTiePath(1, QStringLiteral("1,2"));
    EXPECT_EQ(d.DFType(), kv::GetResString(2222));
    EXPECT_EQ(d.Description(), kv::GetResString(2222));
    EXPECT_EQ(d.DomainName(), QString());
    EXPECT_FALSE(d.IsOffpage());
    EXPECT_EQ(d.PartnerCount(), -1);
    EXPECT_EQ(d.Partner(1), -1);
    EXPECT_EQ(d.Index(), -1);
    EXPECT_EQ(d.Left(), -1);
    EXPECT_EQ(d.Top(), -1);
    EXPECT_EQ(d.CenterX(), -1);
    EXPECT_EQ(d.CenterY(), -1);
    EXPECT_FALSE(d.IsInside(50, 50));
    EXPECT_EQ(d.TiePath(1), QString());
}

// Locations and domains count separately: two locations exist already, yet the first domain is
// still number 1. The type picks the picture without regard to case, as "mdf" shows, while DFType
// gives back the spelling it was handed.
TEST_F(FloorPlanTest, DomainsAndLocationsAreNumberedInCreationOrderWithTheMarkOfTheirFrame) {
    EXPECT_EQ(plan.Create_Location(QStringLiteral("Lab"), 7, 0, 0, 100, 80), 1);
    EXPECT_EQ(plan.Create_Location(QStringLiteral("Hall"), 7, 100, 0, 200, 80), 2);
    const struct {
        const char *type;
        int picture; // DFBitmap index, -1 none
    } cases[] = {{"XDF", 0}, {"mdf", 1}, {"IDF", 2}, {"Jack", 3}, {"HUB", -1}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(domain("D", c.type, 300, 450), ++n);
        const controls::Image *mark = at(n).WireImage();
        ASSERT_NE(mark, nullptr);
        // The mark's control index equals the domain number, which works because element 0 is
        // taken by the pattern.
        EXPECT_EQ(mark->Index(), n);
        EXPECT_EQ(plan.WireCollection.KeyAt(n), QString::number(n));
        EXPECT_EQ(QRectF(mark->Left(), mark->Top(), mark->Width(), mark->Height()),
                  QRectF(300, 450, 135, 135));
        EXPECT_TRUE(mark->isVisible());
        if (c.picture < 0) {
            // An unknown type such as "HUB" still gets a visible mark of normal size, only without
            // a picture.
            EXPECT_TRUE(mark->Picture().isNull());
        } else {
            EXPECT_EQ(mark->Picture().size(), QSize(9, 9));
            EXPECT_EQ(mark->Picture(), frmExtraResources::picture(QStringLiteral("DFBitmap"), c.picture));
        }
        EXPECT_EQ(at(n).DFType(), QLatin1String(c.type));
        EXPECT_EQ(at(n).CenterX(), 300 + 67); // 135 \ 2
    }
    EXPECT_EQ(plan.LocationCollection.Item(2)->LocationIndex, QStringLiteral("2"));
    EXPECT_EQ(at(3).DomainIndex, QStringLiteral("3"));
}

TEST_F(FloorPlanTest, ADomainThatCannotBeMadeLeavesNothingBehind) {
    // Domain 1 needs control element 1. Loading it beforehand makes the plan's own load fail with
    // error 360, after which the half-made domain must not stay in the collection.
    WirePoint.Load(1); // the next mark's place is taken
    EXPECT_EQ(domain("West", "IDF", 0, 0), -1);
    EXPECT_EQ(plan.WireCollection.Count(), 0);
    EXPECT_TRUE(log.holds(QStringLiteral("error in create_wirepoint -- 360: ")));
    WirePoint.Unload(1);
    // The failed attempt used up no number, so the same domain is made as number 1 once the
    // element is free.
    EXPECT_EQ(domain("West", "IDF", 0, 0), 1);
}

// A mouse position in twips is divided by 15 and by the zoom before it meets the region in pixels.
// At zoom 2, 1500 * 30 = 45000 twips is 3000 screen pixels and so 1500 on the plan, the right
// edge. At the same zoom 1500 * 15 gives only 750, left of the region.
TEST_F(FloorPlanTest, ThePointUnderTheMouseFindsItsLocationAtTheFormsZoom) {
    plan.Create_Location(QStringLiteral("Lab"), 0, 1000, 2000, 1500, 2300);
    const struct {
        double zoom;
        vb::Single x, y; // twips of the drawing area
        const char *location;
    } cases[] = {{1, 1500 * 15, 2300 * 15, "Lab"},
                 {1, 1501 * 15, 2300 * 15, "unknown"},
                 {2, 1500 * 30, 2300 * 30, "Lab"},
                 {2, 1500 * 15, 2300 * 15, "unknown"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x);
        zoom = c.zoom;
        EXPECT_EQ(plan.ReportLocation(c.x, c.y), QLatin1String(c.location));
        EXPECT_EQ(plan.ReportLocationNumber(c.x, c.y),
                  QLatin1String(c.location) == QLatin1String("Lab") ? 1 : 0);
    }
}

// Here the domain carries the zoom factor itself, and the form's zoom stays 1. With factor 2 the
// region's 50 by 80 pixels reach to 100 by 160, and the mark's position and size double along with
// it.
TEST_F(FloorPlanTest, DomainRegionsFollowTheZoomAndTheirMarksScaleWithIt) {
    domain("West", "IDF", 300, 450, QRect(0, 0, 50, 80));
    cWireDomain &west = at(1);
    west.setTiePath(1, QStringLiteral("367,517"));
    EXPECT_EQ(plan.ReportWireDomainNumber(50 * 15, 80 * 15), 1);
    EXPECT_EQ(plan.ReportWireDomain(51 * 15, 10), QStringLiteral("unknown"));
    west.setZoomFactor(2);
    EXPECT_EQ(plan.ReportWireDomainNumber(100 * 15, 160 * 15), 1);
    EXPECT_EQ(plan.ReportWireDomain(100 * 15, 160 * 15), QStringLiteral("West"));
    const controls::Image *mark = west.WireImage();
    EXPECT_EQ(QRectF(mark->Left(), mark->Top(), mark->Width(), mark->Height()), QRectF(600, 900, 270, 270));
    EXPECT_EQ(west.TiePath(1), QStringLiteral("367,517")); // the paths stay unzoomed
    // The factor is absolute and not multiplied onto the last one: going back to 1 restores the
    // exact first geometry.
    west.setZoomFactor(1);
    EXPECT_EQ(QRectF(mark->Left(), mark->Top(), mark->Width(), mark->Height()), QRectF(300, 450, 135, 135));
}

// Three ways to an exit are covered: a partner that is a distribution frame, the first such frame
// of the plan when no partner is one, and the domain itself when it is a frame. Partners are
// entered one way only, as each lookup starts from the asking domain's own list.
TEST_F(FloorPlanTest, ACrossconnectFrameLeavesTheSheetThroughItsDistributionFramePartner) {
    domain("A", "XDF", 0, 0);
    domain("B", "JACK", 0, 0);
    domain("C", "IDF", 0, 0);
    at(1).addPartner(3);
    EXPECT_EQ(at(1).OffpagePartner(), 3);
    // The only partner of B is the XDF at 1, which is no exit, so the search falls back to C at 3.
    at(2).addPartner(1); // no distribution frame among its partners: the plan's first
    EXPECT_EQ(at(2).OffpagePartner(), 3);
    domain("D", "MDF", 0, 0);
    at(4).addPartner(1);
    EXPECT_EQ(at(4).OffpagePartner(), 4); // itself
    EXPECT_EQ(shown(2195), 0);
}

TEST_F(FloorPlanTest, APlanWithoutAWayOffTheSheetSaysSoOncePerLoadThenOnlyLogsIt) {
    domain("A", "XDF", 0, 0);
    domain("B", "JACK", 0, 0);
    // Six requests fail in all, from two different domains, and still one question is expected:
    // the message is counted for the plan and not for each domain.
    for (int request = 0; request < 3; ++request) {
        EXPECT_EQ(plan.OffpagePartner(1), 0);
        EXPECT_EQ(plan.OffpagePartner(2), 0);
    }
    EXPECT_EQ(shown(2195), 1);
    EXPECT_TRUE(log.holds(kv::GetResString(2195)));
    // A new plan load rearms the message, so the next failing request asks a second time.
    plan.startPlanLoad();
    plan.OffpagePartner(1);
    EXPECT_EQ(shown(2195), 2);
}

// Reading and writing treat a bad index differently: reading gives an empty string, writing raises
// the subscript error. With three domains the valid slots are 0 to 3, so 4 is the first one
// refused above.
TEST_F(FloorPlanTest, ATiePathIndexOutsideThePlanIsRefused) {
    domain("A", "IDF", 0, 0);
    domain("B", "IDF", 0, 0);
    domain("C", "IDF", 0, 0);
    cWireDomain &a = at(1);
    a.setTiePath(3, QStringLiteral("1,2"));
    EXPECT_EQ(a.TiePath(25), QString());
    EXPECT_EQ(a.TiePath(-1), QString());
    EXPECT_EQ(a.TiePath(3), QStringLiteral("1,2"));
    for (int index : {-1, 4, 25, 32767}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(kvtest::errorOf([&] { a.setTiePath(index, QStringLiteral("9,9")); }), vb::Err::Subscript);
    }
    // Slot 0 holds the way off the sheet and is as writable as the domain slots.
    a.setTiePath(0, QStringLiteral("5,6"));
    EXPECT_EQ(a.TiePath(0), QStringLiteral("5,6"));
}

// The marks' centres are (300, 450), (750, 450) and (1200, 450), and a path lists its own start
// and end as well as the frames between. Three domains make 3 * 3 = 9 paths; the slots for the way
// off the sheet are not in that total.
TEST_F(FloorPlanTest, TiePathsRunFromFrameToFrameAlongTheCables) {
    westCoreEast();
    plan.create_tie_paths();
    const struct {
        int from, to;
        const char *path;
    } cases[] = {{1, 1, "300,450"},
                 {1, 3, "300,450,750,450,1200,450"},
                 {3, 1, "1200,450,750,450,300,450"},
                 {2, 3, "750,450,1200,450"},
                 {1, 0, ""},          // an IDF leaves through itself
                 {2, 0, ""},          // so does the MDF
                 {3, 0, "1200,450"}}; // the XDF through the MDF, which is left out
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 to %2").arg(c.from).arg(c.to).toStdString());
        EXPECT_EQ(plan.TiePath(vb::Integer(c.from), vb::Integer(c.to)), QLatin1String(c.path));
        // The point count kept with the path, which the search reads instead of the text.
        const qsizetype commas = QByteArray(c.path).count(',');
        EXPECT_EQ(plan.WireCollection.Item(c.from)->tiePathPoints(c.to), *c.path ? (commas + 1) / 2 : 0);
    }
    EXPECT_TRUE(log.holds(QStringLiteral("at the end of loop 3 we have found all 9 paths.")));
    EXPECT_EQ(shown(155), 0);
}

// Without a cable only the two paths of a domain to itself exist, 2 of 4. The search has to end
// when a loop adds nothing, or it would never finish on such a plan.
TEST_F(FloorPlanTest, TwoDomainsWithoutACableCannotBeJoinedAndSayItOnce) {
    domain("West", "IDF", 0, 0);
    domain("East", "IDF", 1500, 0);
    plan.create_tie_paths();
    EXPECT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("KV155: ")));
    EXPECT_TRUE(
        log.holds(QStringLiteral("The REAL REASON behind msgbox KV155: In create_tie_paths, at the end of "
                                 "loop # 2 we have found 2 paths out of 4 total paths and the total has "
                                 "not grown.")));
    // A domain's path to itself is its own centre, 0 + 67 on both axes.
    EXPECT_EQ(plan.TiePath(1, 1), QStringLiteral("67,67"));
    EXPECT_EQ(plan.TiePath(1, 2), QString());
}

TEST_F(FloorPlanTest, APathRunsThroughAtMostTheMostFramesAndTheRestAreNotFound) {
    // A chain two domains longer than the longest path: its two ends cannot be joined.
    const int n = FloorPlan::kMaxTiePathPoints + 2;
    for (int i = 1; i <= n; ++i) {
        domain("Closet", i == 1 ? "MDF" : "IDF", 15 * i, 0);
        if (i > 1)
            cable(i - 1, i);
    }
    plan.create_tie_paths();
    // A path of p points has 2p - 1 commas, so (commas + 1) / 2 gives p. An empty path is answered
    // as 0.
    const auto points = [this](int from, int to) {
        const QString path = plan.TiePath(vb::Integer(from), vb::Integer(to));
        return path.isEmpty() ? 0 : (path.count(u',') + 1) / 2;
    };
    // From 1 to the limit, and from n = limit + 2 back to 3, both run through exactly the limit of
    // frames. One frame more is not found, in either direction.
    EXPECT_EQ(points(1, FloorPlan::kMaxTiePathPoints), FloorPlan::kMaxTiePathPoints);
    EXPECT_EQ(points(n, 3), FloorPlan::kMaxTiePathPoints);
    EXPECT_EQ(points(1, FloorPlan::kMaxTiePathPoints + 1), 0);
    EXPECT_EQ(points(n, 1), 0);
    // Several pairs stay unjoined, yet the user is asked once for the whole search.
    EXPECT_EQ(shown(155), 1);
}

TEST_F(FloorPlanTest, PathsBeyondThePlansBudgetAreNotFoundAndDeletingFreesIt) {
    // West - Core - East holds 127 characters in its paths between domains; allow 81.
    const int budget = 81;
    plan.setTiePathBudget(budget);
    QStringList first;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Fresh answers forget the questions of the round before, so the count of one below holds
        // for each round by itself.
        answers = kv::ScriptedAnswers();
        westCoreEast();
        plan.create_tie_paths();
        QStringList paths;
        int characters = 0;
        for (int k = 1; k <= 3; ++k)
            for (int j = 0; j <= 3; ++j) {
                paths.append(plan.TiePath(vb::Integer(k), vb::Integer(j)));
                characters += int(paths.last().size());
            }
        EXPECT_LE(characters, budget);
        EXPECT_TRUE(paths.contains(QString()));
        EXPECT_EQ(shown(155), 1);
        // Deleting the domains gives their characters back: the same plan again finds
        // the same paths.
        if (round == 1)
            first = paths;
        else
            EXPECT_EQ(paths, first);
        // The next round needs an empty plan: westCoreEast cables the domains by the fixed numbers
        // 1 to 3.
        ASSERT_TRUE(plan.Delete_WirePoints());
    }
}

// The path from West to East was built through Core. Overwriting Core's part afterwards must leave
// its text, its 24 characters and its 3 points as they were.
TEST_F(FloorPlanTest, APathKeepsItsTextWhenThePathItRunsThroughIsReplaced) {
    westCoreEast();
    plan.create_tie_paths();
    at(2).setTiePath(3, QStringLiteral("1,1"));
    EXPECT_EQ(plan.TiePath(1, 3), QStringLiteral("300,450,750,450,1200,450"));
    EXPECT_EQ(at(1).tiePathSize(3), 24);
    EXPECT_EQ(at(1).tiePathPoints(3), 3);
}

TEST_F(FloorPlanTest, AChainThatFillsTheBudgetFindsTheSamePathsAsBefore) {
    // A chain longer than the longest path whose budget runs out part way: every path,
    // its points and the characters held, against a digest of what the search has always
    // found for it.
    const int n = 130;
    for (int i = 1; i <= n; ++i) {
        // Uneven steps in x and y give each domain a centre of its own, so a path through the
        // wrong frame changes the digest.
        domain("Closet", i == 1 ? "MDF" : "XDF", 97 * i, 31 * (i % 7));
        if (i > 1)
            cable(i - 1, i);
    }
    plan.setTiePathBudget(400000);
    plan.create_tie_paths();
    QCryptographicHash digest(QCryptographicHash::Sha1);
    qint64 characters = 0, points = 0;
    for (int k = 1; k <= n; ++k)
        for (int j = 0; j <= n; ++j) {
            const QString path = plan.TiePath(vb::Integer(k), vb::Integer(j));
            // The newline marks where a path ends, so empty paths and the borders between paths
            // count too. The digest depends on the loop order, k outside and j from 0 inside.
            digest.addData(path.toUtf8() + '\n');
            characters += path.size();
            points += at(k).tiePathPoints(j);
            EXPECT_EQ(at(k).tiePathSize(j), path.size());
        }
    // The search stops two characters short of the 400000 allowed, and the unjoined rest is
    // reported in one question.
    EXPECT_EQ(characters, 399998);
    EXPECT_EQ(points, 46445);
    EXPECT_EQ(digest.result().toHex().toStdString(), "d2598b1349bc2cf441647bf7ddef1c6a65368444");
    EXPECT_EQ(shown(155), 1);
}

// The path is "1087,87,87,87" and the exit is "87,87", which as bare text already matches inside
// 1087. Cutting at the first match would leave a broken number, so the last point has to go as a
// whole.
TEST_F(FloorPlanTest, ThePathOffTheSheetDropsTheExitAsAWholePoint) {
    // The exit's centre (87, 87) is also the tail of this domain's own x: 1087,87.
    domain("Far", "XDF", 1020, 20);
    domain("Exit", "IDF", 20, 20);
    cable(1, 2);
    plan.create_tie_paths();
    EXPECT_EQ(plan.TiePath(1, 2), QStringLiteral("1087,87,87,87"));
    EXPECT_EQ(plan.TiePath(1, 0), QStringLiteral("1087,87"));
}

TEST_F(FloorPlanTest, DeletingStartsTheNumbersAgainAndUnloadsTheMarks) {
    domain("West", "IDF", 0, 0);
    domain("East", "IDF", 0, 0);
    plan.Create_Location(QStringLiteral("Lab"), 0, 0, 0, 10, 10);
    EXPECT_TRUE(plan.Delete_WirePoints());
    EXPECT_TRUE(plan.Delete_Locations());
    EXPECT_EQ(plan.WireCollection.Count(), 0);
    EXPECT_EQ(plan.LocationCollection.Count(), 0);
    // Element 0 must survive the deletion, as later marks are loaded from it.
    EXPECT_EQ(WirePoint.indexes(), QList<int>{0});
    EXPECT_TRUE(log.holds(QStringLiteral("deleting WirePoints -- internal count 2, external count 2")));
    EXPECT_TRUE(
        log.holds(QStringLiteral("deleting location information. internal count: 1, external count: 1")));
    // Both counters start at 1 again, independently of each other.
    EXPECT_EQ(domain("North", "IDF", 0, 0), 1);
    EXPECT_EQ(plan.Create_Location(QStringLiteral("Hall"), 0, 0, 0, 10, 10), 1);
}

} // namespace kvdesigntest
