// ConnectMediaTest.cpp - connections made and taken down by the design: the framework
// media with its work-order entry, the logical media and its segment, refused and
// failing joins, and the undo store.
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/tests/MediaFixture.h"
#include "platform/framework/ConnectionRules.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/KFWLog.h"
#include "testing/Faults.h"
#include "testing/LogCatcher.h"

#include <cerrno>

namespace kvsheettest {
namespace {

// Rules that refuse every join, as the rules do for a media a port cannot carry.
class RefuseEveryJoin : public kvf::ConnectionRules {
public:
    // The count lets a test prove that a join went through without the rules being asked, which a
    // refusal alone could not show.
    kvf::RuleVerdict judge(const kvf::FrameworkPort &, const kvf::FrameworkPort *, int, int) override {
        ++asked;
        return {false, QStringLiteral("E503 - 503 - 0 - The port does not carry this media.")};
    }
    QByteArray compatibilityDescriptor(const kvf::FrameworkPort &) override { return QByteArray(4, '\0'); }
    int asked = 0;
};

// Gives the tests two separate devices and a running workorder, so that connections made through
// the design leave entries that logKinds can read back.
class ConnectMediaTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        a = device(2000, 2000);
        b = device(6000, 2000);
        // The workorder starts after the devices are placed, so a test that makes one connection
        // can expect exactly one entry. logKinds looks the entries up under this same name.
        design->KFWLog->StartWorkorder(QStringLiteral("Cabling"), QStringLiteral("Ann"), QString());
    }
    // The rules are set for the whole process and not per design; left in place, a refusing set
    // would make joins in later tests fail.
    void TearDown() override { kvf::setConnectionRules(nullptr); }

    // The cast is unchecked, so pass only items that stand for a plain device. Combined items go
    // through aggregateOf instead.
    static kvf::DevicePtr frameworkOf(cScreenObject *item) {
        return static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
    }
    kvf::PortPtr port(cScreenObject *item, int index = 0) { return frameworkOf(item)->AnyPort(index); }
    // AddGreyPort returns the index that GreyPort takes. A call adds a new port, so calling twice
    // for one item gives two different ports, unlike port().
    kvf::PortPtr greyPort(cScreenObject *item) {
        const kvf::DevicePtr d = frameworkOf(item);
        return d->GreyPort(d->AddGreyPort(true));
    }
    QStringList logKinds() const {
        QStringList kinds;
        for (const kvf::KFWLog::Entry &e : design->KFWLog->entries(QStringLiteral("Cabling")))
            kinds.append(e.kind);
        return kinds;
    }

    // These are borrowed pointers, not owned here. Tests that combine the items fetch their
    // devices and ports first, because combining takes the items off the sheet.
    cScreenObject *a = nullptr, *b = nullptr;
};

// One Connect call has to tie three layers together: the framework media that both ports hold, the
// logical media that wraps it, and the segment drawn on the top sheet between the two items.
TEST_F(ConnectMediaTest, AConnectionIsTheFrameworkMediaItsLogEntryAndOneSegment) {
    const std::shared_ptr<cMetaMedia> meta = design->Connect(port(a), port(b), 3, 7);
    ASSERT_TRUE(meta);
    const kvf::MediaPtr media = meta->kfwMedia();
    EXPECT_EQ(media->MediaTypeIndex(), 3);
    EXPECT_EQ(media->MediaSubtypeIndex(), 7);
    EXPECT_EQ(port(a)->Media(), media);
    EXPECT_EQ(port(b)->Media(), media);
    // The decimal text of the framework ID is also the key in MetaMedias, so the logical media can
    // be found from the framework one.
    EXPECT_EQ(meta->ID, QString::number(media->ID()));
    EXPECT_EQ(design->MetaMedias.Find(meta->ID).value_or(nullptr), meta);
    ASSERT_EQ(top->Medias.Count(), 1);
    ASSERT_TRUE(meta->ChildMedias.Contains(QStringLiteral("1")));
    cMediaSegment *segment = meta->ChildMedias.Item(QStringLiteral("1")).get();
    EXPECT_EQ(segment->ObjTerminus1(), a);
    EXPECT_EQ(segment->ObjTerminus2(), b);
    EXPECT_EQ(segment->Parent, meta.get());
    // The segment's framework record names the sheet it is drawn on through this property, which
    // is how the drawing and the stored record stay linked.
    EXPECT_EQ(segment->KFWChildMedia()->GetProperty(QStringLiteral("CollectionKey")), top->ID());
    EXPECT_EQ(logKinds(), QStringList{QStringLiteral("Connect")});
    // Once the pair is joined with this type and subtype, the same connection must be turned down
    // by the query.
    EXPECT_FALSE(design->QueryConnection(*a, *b, 3, 7));

    // The framework sheet keeps media and ports through a save and a reopen.
    const QString path = run.path(QStringLiteral("connected.kds"));
    ASSERT_TRUE(design->sheet()->SaveSheetAs(path));
    // The file is opened as a second sheet beside the design's own, so what follows is read from
    // disk and not from objects still in memory.
    kvf::SheetPtr reopened = framework.OpenSheetFile(path);
    const kvf::MediaPtr again = reopened->MediaSet().FindByID(media->ID());
    ASSERT_TRUE(again);
    // Type and subtype are checked as one number: 3 * 1000 + 7 = 3007.
    EXPECT_EQ(again->MediaTypeIndex() * 1000 + again->MediaSubtypeIndex(), 3007);
    EXPECT_EQ(again->Connector1()->Media(), again);
    EXPECT_EQ(again->Connector2()->Media(), again);
    // The reopened sheet has its own device objects, so the IDs are compared and not the pointers.
    EXPECT_EQ(again->Device1()->ID(), frameworkOf(a)->ID());
    reopened->CloseSheet(false);
}

// Runs the same refused join twice. Both passes must tear everything down and log it, but the
// message to the user may appear only while drawing, not while a file is loading.
TEST_F(ConnectMediaTest, ARefusedJoinLeavesNoMediaAndShows4060ExceptWhileLoading) {
    auto rules = std::make_shared<RefuseEveryJoin>();
    kvf::setConnectionRules(rules);
    for (const bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "loading" : "drawing");
        // The count is taken afresh in each pass, so the question asked while drawing is not
        // mistaken for one asked while loading.
        const qsizetype asked = answers.asked().size();
        // The optional stays empty in the drawing pass. In the loading pass it holds the override
        // until the end of the loop body, so the loading state cannot outlast its pass.
        std::optional<StateOverride> state;
        if (loading)
            state.emplace(states, vb::Integer(ST_LoadingFile));
        EXPECT_FALSE(design->Connect(port(a), port(b), 2, 0));
        EXPECT_EQ(design->KFWMedias->Count(), 0);
        EXPECT_FALSE(port(a)->IsConnected());
        EXPECT_FALSE(port(b)->IsConnected());
        EXPECT_EQ(top->Medias.Count(), 0);
        EXPECT_EQ(design->MetaMedias.Count(), 0);
        EXPECT_TRUE(
            logged(QStringLiteral("ConnectionAssert failed. Invalid connection has been torn down.")));
        if (loading) {
            EXPECT_EQ(answers.asked().size(), asked);
        } else {
            ASSERT_EQ(answers.asked().size(), asked + 1);
            EXPECT_EQ(answers.last().prompt, QStringLiteral("Unexpected error completing connection."));
        }
    }
    // Neither refused join may leave a Connect entry in the workorder.
    EXPECT_TRUE(logKinds().isEmpty());

    // Two grey ports are joined without asking the rules.
    rules->asked = 0;
    // The refusing rules are still in force, so this success together with a count of 0 shows that
    // grey ports bypass them and are not merely allowed. The count was reset because the loop
    // above had raised it.
    EXPECT_TRUE(design->Connect(greyPort(a), greyPort(b), 2, 0));
    EXPECT_EQ(rules->asked, 0);
}

TEST_F(ConnectMediaTest, AJoinThatFailsPartWayLeavesNothingBehind) {
    // The hook is asked at named points and returns an errno to fail there or 0 to go on. Here the
    // write of the join fails with EIO, which is expected to reach the log as code 57.
    kvtest::FaultScope failingDisk([](win::faults::Point point, const QString &, qint64) {
        return point == win::faults::Point::MediaJoinWrite ? EIO : 0;
    });
    EXPECT_FALSE(design->Connect(port(a), port(b), 2, 0));
    EXPECT_TRUE(logged(QStringLiteral("NewMedia -- Error creating media. Code 57")));
    // Unlike a refusal, this failure comes after work has begun, so the media, both ports, the
    // logical media and the log are checked one by one for leftovers.
    EXPECT_EQ(design->KFWMedias->Count(), 0);
    EXPECT_FALSE(port(a)->IsConnected());
    EXPECT_FALSE(port(b)->IsConnected());
    EXPECT_EQ(design->MetaMedias.Count(), 0);
    EXPECT_TRUE(logKinds().isEmpty());
}

// Covers both ways in: Connect with an empty store, then KFWConnectEm called directly with a full
// one. The second shows that the purge does not depend on going through Connect.
TEST_F(ConnectMediaTest, AnyConnectionEmptiesAnUndoStoreThatHoldsItems) {
    undo.held = 0;
    ASSERT_TRUE(design->Connect(port(a, 0), port(b, 0), 2, 0));
    EXPECT_EQ(undo.purges, 0) << "an empty store is left alone";
    undo.held = 2;
    const kvf::MediaPtr made = design->KFWMedias->Create();
    // Port 0 of both devices is taken by the first connection, so this one uses port 1. The store
    // is purged once for its two items, since purges counts calls.
    EXPECT_TRUE(design->KFWConnectEm(made, port(a, 1), port(b, 1), 2000));
    EXPECT_EQ(undo.purges, 1);
    EXPECT_EQ(undo.held, 0);
    EXPECT_EQ(made->Connector2(), port(b, 1));
}

// Connect removes a media it made itself when the join is refused. Here the caller made it, so the
// test asks only that its two ends and the port come back empty.
TEST_F(ConnectMediaTest, AMediaTheCallerMadeIsLeftWithoutEndsWhenRefused) {
    kvf::setConnectionRules(std::make_shared<RefuseEveryJoin>());
    const kvf::MediaPtr made = design->KFWMedias->Create();
    EXPECT_FALSE(design->KFWConnectEm(made, port(a), port(b), 2000));
    EXPECT_FALSE(made->Connector1());
    EXPECT_FALSE(made->Connector2());
    EXPECT_FALSE(port(a)->IsConnected());
}

TEST_F(ConnectMediaTest, DeleteMediaTakesEverythingDownOrLeavesEverything) {
    // The pointer is not const because DeleteMedia takes it by reference and empties it on
    // success. That is how the caller tells the two outcomes below apart.
    std::shared_ptr<cMetaMedia> meta = design->Connect(port(a), port(b), 2, 0);
    ASSERT_TRUE(meta);
    const kvf::MediaPtr media = meta->kfwMedia();

    // The second port fails to let go: both ends, the segment and the logical media stay.
    {
        kvtest::FaultScope failingDisk([](win::faults::Point point, const QString &, qint64) {
            return point == win::faults::Point::MediaEndWrite ? EIO : 0;
        });
        // A failure gives no return value; it shows in the log and in meta still being set.
        design->DeleteMedia(meta);
    }
    ASSERT_TRUE(meta);
    EXPECT_TRUE(logged(QStringLiteral("Unable to issue port two's disconnect. Error 57")));
    EXPECT_TRUE(logged(QStringLiteral("unable to delete media...")));
    EXPECT_EQ(port(a)->Media(), media);
    EXPECT_EQ(port(b)->Media(), media);
    EXPECT_EQ(top->Medias.Count(), 1);
    EXPECT_EQ(design->MetaMedias.Count(), 1);
    EXPECT_EQ(design->KFWMedias->Count(), 1);

    // Tried again, everything goes.
    design->DeleteMedia(meta);
    EXPECT_FALSE(meta);
    EXPECT_FALSE(port(a)->IsConnected());
    EXPECT_FALSE(port(b)->IsConnected());
    EXPECT_EQ(top->Medias.Count(), 0);
    EXPECT_EQ(design->MetaMedias.Count(), 0);
    EXPECT_EQ(design->KFWMedias->Count(), 0);
    // Contains is used and not equality, because the Connect entry from the start of the test is
    // in the same list.
    EXPECT_TRUE(logKinds().contains(QStringLiteral("Disconnect")));
}

} // namespace
} // namespace kvsheettest

namespace kvsheettest {
namespace {

class CombinedConnectTest : public ConnectMediaTest {
protected:
    // A combined device of the given items, made as the pop-up's Create Combined Device
    // makes it.
    cScreenObject *combine(const QList<cScreenObject *> &items) {
        top->intAddToSelectedItems(nullptr, true);
        AggOptsAnswer answer;
        answer.booResult = true;
        answer.Text1 = QStringLiteral("Rack");
        for (int i = 0; i < items.size(); ++i) {
            top->intAddToSelectedItems(items[i], false, true);
            answer.List1.append({QStringLiteral("member %1").arg(i), i + 1});
        }
        answer.ListIndex = 0;
        const int before = int(top->ScreenObjects.Count());
        top->CreateAggieFromSelected(answer);
        // The members leave the sheet and one combined item arrives: combining two of five items
        // leaves 5 - 2 + 1 = 4.
        EXPECT_EQ(int(top->ScreenObjects.Count()), before - int(items.size()) + 1);
        // The new item is the last one, and this collection counts from 1, so the count itself is
        // its index. The sheet keeps ownership of the item returned.
        return top->ScreenObjects.Item(int(top->ScreenObjects.Count())).get();
    }
    // An unchecked cast, valid just for an item that combine() returned.
    static kvf::AggregatePtr aggregateOf(cScreenObject *item) {
        return std::static_pointer_cast<kvf::FrameworkAggregate>(item->objActual()->frameworkRecord());
    }
};

} // namespace

TEST_F(CombinedConnectTest, AConnectionInsideOneCombinedDeviceBelongsToItAndDrawsNoSegment) {
    // The devices and ports are fetched before combine(), while a and b are still items on the
    // sheet; the shared pointers keep them usable afterwards.
    const kvf::DevicePtr first = frameworkOf(a), second = frameworkOf(b);
    const kvf::PortPtr from = first->AnyPort(2), to = second->AnyPort(3);
    cScreenObject *rack = combine({a, b}); // the member items go into the combined device
    const kvf::AggregatePtr aggregate = aggregateOf(rack);
    const int media = int(design->KFWMedias->Count()), logical = int(design->MetaMedias.Count());
    // CompleteConnection takes its input from several places: the start port and media type from
    // the item, the far port from the scripted dialog. Passing the rack to itself makes both ends
    // lie inside one combined device.
    rack->objActivePort = from;
    rack->ActiveMedia = 2000;
    dialogs.endPort = to;
    ASSERT_TRUE(rack->CompleteConnection(*rack));
    EXPECT_EQ(int(design->KFWMedias->Count()), media + 1);
    ASSERT_EQ(aggregate->Objects(4).ObjectCount(), 1);
    // This collection counts from 0, unlike ScreenObjects. The cast is checked at run time, so an
    // object of another kind gives null and stops the test at the assert.
    const auto inside = std::dynamic_pointer_cast<kvf::FrameworkMedia>(aggregate->Objects(4).Item(0));
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->Connector1()->PortID(), from->PortID());
    EXPECT_EQ(inside->Connector2()->PortID(), to->PortID());
    EXPECT_EQ(int(design->MetaMedias.Count()), logical) << "no logical media, no segment";
    EXPECT_EQ(top->Medias.Count(), 0);

    // Refused by the rules: the media made for it goes again.
    kvf::setConnectionRules(std::make_shared<RefuseEveryJoin>());
    // Ports 2 and 3 are taken by the first connection, so free ports are used; otherwise the
    // refusal could come from a busy port and not from the rules.
    rack->objActivePort = first->AnyPort(4);
    dialogs.endPort = second->AnyPort(5);
    EXPECT_FALSE(rack->CompleteConnection(*rack));
    EXPECT_EQ(int(design->KFWMedias->Count()), media + 1);
    EXPECT_EQ(aggregate->Objects(4).ObjectCount(), 1);
    EXPECT_FALSE(first->AnyPort(4)->IsConnected());
    EXPECT_FALSE(second->AnyPort(5)->IsConnected());
}

TEST_F(CombinedConnectTest, TheCongruentPortIsTheSamePortOfTheMemberInTheSamePlace) {
    cScreenObject *c = device(2000, 6000), *d = device(6000, 6000), *loose = device(9000, 9000);
    // b is the second member of the first rack and d the second of the other, so port 7 of b must
    // lead to port 7 of d. The loose device belongs to no rack and serves the failing calls.
    const kvf::PortPtr model = port(b, 7), looseModel = port(loose, 1);
    const kvf::DevicePtr twin = frameworkOf(d);
    cScreenObject *first = combine({a, b});
    cScreenObject *second = combine({c, d});
    const kvf::PortPtr congruent = second->CongruentPort(model);
    ASSERT_TRUE(congruent);
    EXPECT_EQ(congruent->PortID(), twin->AnyPort(7)->PortID());
    // The mapping must also work backwards: asking the first rack with the port just found leads
    // back to the port the search began with.
    EXPECT_EQ(first->CongruentPort(congruent)->PortID(), model->PortID());

    // The catcher starts after the successful calls. The two calls that follow return null for
    // different reasons, a model outside a combined device and an item that is not one, and each
    // has its own message.
    kvtest::LogCatcher log;
    EXPECT_FALSE(second->CongruentPort(looseModel));
    EXPECT_TRUE(
        log.holds(QStringLiteral("CongruentPort called with a model port which is not on an aggregate!")));
    EXPECT_FALSE(loose->CongruentPort(model));
    EXPECT_TRUE(
        log.holds(QStringLiteral("CongruentPort called on a screenobject which is not an aggregate!")));
}

} // namespace kvsheettest
