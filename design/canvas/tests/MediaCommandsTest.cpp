// MediaCommandsTest.cpp - the media commands of a drawing form by name: straighten and
// remove a bend, fan out and straighten all, disconnect with undo, change the type, edit,
// label layout, the wired-view switches; and splay_media's refusals.
#include "design/canvas/MediaCommands.h"
#include "design/canvas/DeletedItems.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/framework/ObjectEditors.h"
#include "platform/framework/SheetRecords.h"

namespace {

using namespace kvcanvastest;

// The framework's media editors, answering as the test says.
class ScriptedEditors : public kvf::ObjectEditors {
public:
    bool editDevice(kvf::FrameworkDevice &, const QString &) override { return false; }
    bool editMedia(kvf::FrameworkMedia &, const QString &) override {
        calls.append(QStringLiteral("editMedia"));
        return true;
    }
    // The call is recorded before the error is raised, so a refused change still counts: the type
    // test runs three cases and finds three calls. When raise is set, the value of changed never
    // comes into play.
    bool changeMediaType(kvf::FrameworkMedia &) override {
        calls.append(QStringLiteral("changeMediaType"));
        if (raise)
            vb::raise(vb::Err::TypeMismatch, QStringLiteral("no types"));
        return changed;
    }
    QStringList calls;
    bool changed = false, raise = false;
};

// Runs the commands by name against two devices at the same height. The undo store and the editors
// are members, so every test starts with an empty store and no recorded editor calls.
class MediaCommandsTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        sheets.undoStore = &store;
        kvf::setObjectEditors(&editors);
        left = device(1500, 3000);
        right = device(8500, 3000);
    }
    void TearDown() override {
        GestureTest::TearDown();
        // The framework was handed the address of a member of this fixture, so that pointer is
        // withdrawn here, before the fixture and its editors are destroyed.
        kvf::setObjectEditors(nullptr);
    }

    // A media between the two devices as the program connects them, made active.
    cMediaSegment *join() {
        const auto frameworkOf = [](cScreenObject *item) {
            return static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
        };
        // The number of segments already in the window picks the port: the first join asks both
        // devices for port 0, a second one for port 1. Parallel media therefore do not compete for
        // the same port.
        const int next = int(top->mediaSegments().size());
        const std::shared_ptr<cMetaMedia> meta =
            design->Connect(frameworkOf(left)->AnyPort(next), frameworkOf(right)->AnyPort(next), 2, 0);
        EXPECT_TRUE(meta);
        // Connect returns the meta media, not the drawn segment, so the segment is taken from the
        // end of the window's list, where the newest one is expected.
        cMediaSegment *segment = top->mediaSegments().constLast();
        // The media commands take no argument and work on the active media, so without this step
        // run() would have nothing to act on.
        top->setActiveMedia(top->Medias.Item(segment->ID()));
        return segment;
    }
    void run(const char *command) { form->CallCommand(QLatin1String(command)); }

    DeletedItems store;
    ScriptedEditors editors;
    cScreenObject *left = nullptr, *right = nullptr;
};

TEST_F(MediaCommandsTest, DisconnectIsUndoneByUndo) {
    cMediaSegment *segment = join();
    // Fetched before the command, because the disconnection takes the segment out of the window.
    // Holding the framework media keeps its ID at hand for the comparison after the undo.
    const kvf::MediaPtr media = dynamic_cast<cMetaMedia *>(segment->MetaMedia())->kfwMedia();
    run("miMediaDisconnect_Click");
    EXPECT_EQ(top->Medias.Count(), 0);
    EXPECT_EQ(top->ActiveMedia(), nullptr);
    EXPECT_EQ(design->MetaMedias.Count(), 0);
    // An assertion that ends the test, since the next check reads the first item and an empty
    // store has none.
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.items().constFirst().strType, QStringLiteral("Media"));
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")).last(),
              QStringLiteral("ShowStatusMessage: Selected media has been disconnected."));

    run("miEditUndo_Click");
    EXPECT_EQ(top->Medias.Count(), 1);
    ASSERT_EQ(design->MetaMedias.Count(), 1);
    // The collection counts from 1. The meta media is looked up afresh after the undo, and the
    // equal ID shows that the same framework media is back rather than a new one in its place.
    EXPECT_EQ(dynamic_cast<cMetaMedia *>(design->MetaMedias.Item(1).get())->kfwMedia()->ID(), media->ID());
    // Undo uses up the record, so a second undo would find nothing to restore.
    EXPECT_FALSE(store.HoldsItems());
}

// Each disconnection starts the store anew. If the records added up instead, the count after two
// rounds would be 2.
TEST_F(MediaCommandsTest, ADisconnectForgetsWhatAnEarlierDeletionRecorded) {
    cMediaSegment *first = join();
    run("miMediaDisconnect_Click");
    (void)first;
    join();
    run("miMediaDisconnect_Click");
    EXPECT_EQ(store.Count(), 1) << "only the last disconnection can be undone";
}

TEST_F(MediaCommandsTest, StraightenAndRemoveJunctionTakeOutBends) {
    cMediaSegment *segment = join();
    // The node string lists the bends as x,y pairs, so these four numbers are two bends, at
    // (4000,1500) and (6000,1500). The redraw follows so that the junctions match the string
    // before they are counted.
    segment->setNodeString(QStringLiteral("4000,1500,6000,1500"));
    segment->Redraw(false);
    ASSERT_EQ(bendCentres(*segment).size(), 2);

    // The command removes the segment's active junction, so one has to be chosen first. The two
    // ends are junctions as well, and they must not be the one picked.
    segment->ActiveJunction = segment->Junctions.Item(segment->Junctions.Count()); // a bend
    run("miMediaRemoveJunction_Click");
    EXPECT_EQ(bendCentres(*segment).size(), 1);
    // The framework's record has to follow every change of the drawn bends; the two strings would
    // differ if the command changed only the segment.
    EXPECT_EQ(segment->KFWChildMedia()->GetProperty(QStringLiteral("FreeNodeString")), segment->NodeString());

    run("miMediaStraighten_Click");
    EXPECT_TRUE(segment->NodeString().isEmpty());
    EXPECT_TRUE(segment->Highlight());
}

TEST_F(MediaCommandsTest, AnUnchangeableWiredSegmentIsNotStraightened) {
    OneDomain routes;
    cMediaSegment *segment = join();
    // The order matters here. The bend is made while the override keeps the segment free, then the
    // window goes over to the wired view, and only clearing the override afterwards makes the
    // segment unchangeable.
    segment->setOverrideShowAsWired(true);
    segment->setNodeString(QStringLiteral("5000,1500"));
    segment->Redraw(false);
    form->wiringRoutes = &routes;
    top->setBooShowAsWired(true);
    segment->setOverrideShowAsWired(false);
    ASSERT_FALSE(segment->OKToDrag());
    // Kept for comparison: neither the single command nor the one for all media may alter the
    // record of a segment that is not OK to drag.
    const QString stored = segment->KFWChildMedia()->GetProperty(QStringLiteral("FreeNodeString"));
    run("miMediaStraighten_Click");
    run("miMediaStraightenAll_Click");
    EXPECT_EQ(segment->KFWChildMedia()->GetProperty(QStringLiteral("FreeNodeString")), stored);
    // Its own override makes it free again.
    run("miMediaOverrideShowAsWired_Click");
    EXPECT_TRUE(segment->OverrideShowAsWired());
    EXPECT_TRUE(segment->OKToDrag());
    // The wired view is left while its routes are still there. The form then lets go of the
    // routes, which are a local object and end with this test, before the fixture is torn down.
    top->setBooShowAsWired(false);
    form->wiringRoutes = nullptr;
}

TEST_F(MediaCommandsTest, FanOutBendsParallelMediaAndStraightenAllUndoesIt) {
    cMediaSegment *one = join();
    cMediaSegment *two = join();
    // Only the second media is active at this point, yet both must bend: the command covers the
    // media running parallel to the active one.
    run("miMediaFanOut_Click");
    EXPECT_FALSE(one->NodeString().isEmpty());
    EXPECT_FALSE(two->NodeString().isEmpty());
    run("miMediaStraightenAll_Click");
    EXPECT_TRUE(one->NodeString().isEmpty());
    EXPECT_TRUE(two->NodeString().isEmpty());
}

TEST_F(MediaCommandsTest, TheWiredViewOfTheWindowIsSwitchedWhileWorking) {
    join();
    states.calls.clear();
    run("miViewShowAsWired_Click");
    EXPECT_TRUE(top->booShowAsWired());
    // The whole list is compared, so the working state must be entered once and left once, in that
    // order, with no other state call between.
    EXPECT_EQ(states.calls, (QStringList{"SetState: ST_Working", "ResetToBaseState"}));
    run("miViewShowAsWired_Click");
    EXPECT_FALSE(top->booShowAsWired());
}

TEST_F(MediaCommandsTest, ChangingTheMediaTypeRefreshesOrReportsTheError) {
    join();
    const struct {
        const char *name;
        bool changed, raise;
        const char *logText;
    } cases[] = {
        {"changed", true, false, "media type has changed... change the line type?"},
        {"kept", false, false, "media type has not changed!"},
        {"refused", false, true, "Error changing media type."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        editors.changed = c.changed;
        editors.raise = c.raise;
        // Emptied in every pass, so that a message from the case before cannot satisfy this one.
        // The last pass leaves its log in place for the check on the error text after the loop.
        log.clear();
        run("miMediaChange_Click");
        EXPECT_TRUE(logged(QLatin1String(c.logText)));
    }
    EXPECT_EQ(editors.calls.size(), 3);
    EXPECT_TRUE(logged(QStringLiteral("Error 13: no types")));
    // The changed and kept cases go to the log alone, so three runs of the command leave one
    // message box.
    ASSERT_EQ(answers.asked().size(), 1); // only the error is reported to the user
    EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("Error changing media type.")));
}

TEST_F(MediaCommandsTest, EditOpensTheMediaEditorAndResetsTheState) {
    join();
    states.calls.clear();
    run("miMediaEdit_Click");
    EXPECT_EQ(editors.calls, QStringList{"editMedia"});
    EXPECT_EQ(states.calls.last(), QStringLiteral("ResetToBaseState"));
}

TEST_F(MediaCommandsTest, TheLabelLayoutIsAppliedOnlyWhenAccepted) {
    cMediaSegment *segment = join();
    for (bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        labels.serialized.clear();
        // The dialog returns the same text in both passes, so the accepted flag alone decides
        // whether a label is written. The refused pass runs first and must leave the list empty.
        dialogs.mediaLayout = {accepted, QStringLiteral("<1>|<2>")};
        run("miMediaModifyMediaLayout_Click");
        EXPECT_EQ(labels.serialized.size(), accepted ? 1 : 0);
        EXPECT_FALSE(segment->FontSizeChangeEnabled);
    }
    EXPECT_TRUE(labels.serialized.constFirst().endsWith(QStringLiteral("<1>|<2>")));
}

TEST_F(MediaCommandsTest, SplayMediaNeedsTwoItemsOfOneWindow) {
    cScreenObject *apart = device(5000, 6000);
    states.calls.clear();
    // A missing item is refused before any state is set, which is why no state call may be
    // recorded.
    EXPECT_EQ(splay_media(sheets, left, nullptr), 0);
    EXPECT_TRUE(logged(QStringLiteral("splay_media called with at least one null object!")));
    EXPECT_TRUE(states.calls.isEmpty());

    // An item of a collection's window lies on another sheet.
    cSheetWindow *inner =
        top->newCollectionWindow(QStringLiteral("Closet"), QStringLiteral("Collection"), {}, 0);
    ASSERT_NE(inner, nullptr);
    cScreenObject *elsewhere = addDevice(*inner, "CRV-H824", 2000, 2000);
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_EQ(splay_media(sheets, left, elsewhere), 0);
    EXPECT_TRUE(logged(QStringLiteral("splay_media called with two items on different sheets!")));

    // Two items that share no media: the state passes through splaying and back.
    states.calls.clear();
    EXPECT_EQ(splay_media(sheets, left, apart), 0);
    EXPECT_EQ(states.calls, (QStringList{"SetState: ST_Splay", "ResetToBaseState"}));

    cMediaSegment *one = join();
    cMediaSegment *two = join();
    // The first segment fans out both; the last finds none left straight, and its
    // answer is the result.
    EXPECT_EQ(splay_media(sheets, right, left), 0);
    EXPECT_FALSE(one->NodeString().isEmpty());
    EXPECT_FALSE(two->NodeString().isEmpty());
}

} // namespace
