// ConnectGesturesTest.cpp - connections made with the mouse: the connect tool, the hover
// test that colours candidates, completing on one window, across nested collections and
// offpage, refusals and cancelling, and group connections.
#include "design/canvas/ConnectGestures.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/controls/Colors.h"
#include "platform/framework/ConnectionRules.h"
#include "platform/framework/KFWCollection.h"
#include "platform/rules/RuleEngine.h"

#include <QGraphicsLineItem>

namespace kvcanvastest {
namespace {

// Rules that refuse every join with a device of refused, as the rules refuse a media
// a port cannot carry.
class RefuseSomeDevices : public kvf::ConnectionRules {
public:
    // Refuses if either end belongs to a listed device, so it makes no difference from which side
    // a connection starts. The target may be null, in which case the starting port alone decides.
    // The text has the form "code - number - number - message", from which the tooltip keeps the
    // part after the last dash.
    kvf::RuleVerdict judge(const kvf::FrameworkPort &from, const kvf::FrameworkPort *to, int, int) override {
        const bool no = refused.contains(from.Device()->ID()) || (to && refused.contains(to->Device()->ID()));
        return {!no, no ? QStringLiteral("E503 - 503 - 0 - The port does not carry this media.")
                        : kvf::allowedMessage()};
    }
    // The same four bytes for every port, so ports cannot be told apart by this descriptor and the
    // decision rests with judge().
    QByteArray compatibilityDescriptor(const kvf::FrameworkPort &) override { return QByteArray(4, '\0'); }
    // Holds IDs of framework devices, not of the items drawn on the sheet.
    QSet<qint64> refused;
};

// Starts with three devices on the top sheet and the connect tool chosen. The rules refuse c, so
// a-b is the pair that can be joined and a-c the one that cannot. press() and hover() find the
// gestures through the window an item lies in, which makes them work alike for the top sheet,
// nested collections and other designs. Results are read from the status messages, the log, the
// state and the number of media.
class ConnectGesturesTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        // The rules apply beyond this fixture, so TearDown takes them out again.
        kvf::setConnectionRules(rules);
        // The port dialog answers by itself with the first suitable port. Tests that hand over
        // particular ports, or none, switch this off.
        dialogs.acceptFirst = true;
        model.Media.GetMediaCount(-1); // as at start-up
        model.Media.SetCurrentMedia(2);
        model.Media.SetCurrentSubtype(2, 2);
        states.SetState(ST_META_CONNECT);
        a = device(1500, 1500);
        b = device(4500, 1500);
        c = device(4500, 4000);
        // Comes after the devices are made, because the ID to refuse exists only then.
        rules->refused.insert(frameworkOf(c)->ID());
    }
    void TearDown() override {
        kvf::setConnectionRules(nullptr);
        GestureTest::TearDown();
    }
    // The cast is not checked, so the item must be a device; a collection item may not be passed.
    static kvf::DevicePtr frameworkOf(cScreenObject *item) {
        return static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
    }
    static SheetGestures &gesturesOf(cSheetWindow &w) { return *SheetGestures::of(*w.DesignForm()); }

    // Mouse events on an item's picture, at its centre, through the gestures of its window.
    static void press(cScreenObject &item) {
        // The parent must be a sheet window, as the result of the cast is used at once. The index
        // of the control tells the handler which picture was meant.
        auto &g = gesturesOf(*dynamic_cast<cSheetWindow *>(item.Parent()));
        g.imgDevice_MouseDown(item.Control()->Index(), controls::vbLeftButton, 0, 30, 30);
        g.imgDevice_MouseUp(item.Control()->Index(), controls::vbLeftButton, 0, 30, 30);
    }
    static void hover(cScreenObject &item) {
        auto &g = gesturesOf(*dynamic_cast<cSheetWindow *>(item.Parent()));
        // Button 0: the pointer passes over the item with no button held.
        g.imgDevice_MouseMove(item.Control()->Index(), 0, 0, 30, 30);
    }
    QString lastStatus() const {
        // The prefix is 19 characters long, and mid(19) cuts it off to leave the bare message.
        // Without a message the result is a null string.
        const QStringList all = shell.callsTo(QStringLiteral("ShowStatusMessage: "));
        return all.isEmpty() ? QString() : all.last().mid(19);
    }
    // Counts the log lines that contain the text, so a test can tell one check of a candidate from
    // two.
    int logCount(const QString &text) const { return int(log.filter(text).size()); }
    // A marker may exist but be hidden; only a visible one in the right colour counts as marked.
    bool marked(cScreenObject *item, QColor colour) const {
        return item->marker() && item->marker()->isVisible() && item->marker()->BackColor() == colour;
    }
    // A collection window below the top sheet with its collection item there.
    cSheetWindow *collection() {
        // The window is held by the parent's CollectionWindows from here on, so a raw pointer can
        // be returned.
        std::shared_ptr<cSheetWindow> w = design->NewWindow(0);
        w->setParentWindow(top.get());
        top->CollectionWindows.Add(w, w->ID());
        const std::shared_ptr<cScreenObject> icon = top->NewScreenDevice(nullptr, sotCollection);
        // Links item and window both ways: the item's surrogate gets the window's framework
        // device, the device leads to the form, and the window remembers its item. Gestures on the
        // icon need this chain to find the window behind it.
        static_cast<cSurrogateColl *>(icon->objActual())->setKFWDevice(w->KFWDevice);
        w->KFWDevice->setAssociatedForm(w->DesignForm());
        w->AssociatedScreenObject = icon.get();
        icon->Center(1500, 4000);
        icon->setVisible(true);
        return w.get();
    }

    // Shared with the installed rules, so a device added to refused during a test counts from the
    // next check on. A new object is made for each test, and the list starts empty.
    std::shared_ptr<RefuseSomeDevices> rules = std::make_shared<RefuseSomeDevices>();
    cScreenObject *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(ConnectGesturesTest, TheConnectToolJoinsTwoDevicesAndColoursEachCandidateOnce) {
    press(*a);
    EXPECT_EQ(states.st_state, ST_LineDrawMode);
    EXPECT_EQ(states.objConnectionStart, a);
    EXPECT_TRUE(lastStatus().startsWith(QStringLiteral("Connection in progress from ")))
        << lastStatus().toStdString();

    // The second pass over b must not test again, as the result of the first one is remembered.
    // That gives one True for b and one False for c in the log.
    hover(*b);
    hover(*b);
    hover(*c);
    EXPECT_EQ(logCount(QStringLiteral("this one returned True")), 1) << "a candidate is tested once";
    EXPECT_EQ(logCount(QStringLiteral("this one returned False")), 1);
    // Green marks a candidate that can be joined, yellow one that is refused.
    EXPECT_TRUE(marked(b, QColor(0, 255, 0)));
    EXPECT_TRUE(marked(c, QColor(255, 255, 0)));
    // What follows the last dash of the verdict, with its leading space.
    EXPECT_EQ(c->Control()->ToolTipText(), QStringLiteral(" The port does not carry this media."));
    EXPECT_EQ(b->Control()->ToolTipText(), QStringLiteral(" The connection is valid."));
    EXPECT_TRUE(model.colMarkedObjects.contains(b));

    // Cleared so that the ResetToBaseState found below must come from the press that completes the
    // connection.
    states.calls.clear();
    press(*b);
    EXPECT_EQ(lastStatus(), QStringLiteral("Connection completed!"));
    EXPECT_EQ(design->KFWMedias->Count(), 1);
    EXPECT_EQ(top->Medias.Count(), 1);
    // Both ports have to point to one and the same media; a count of one alone would not show
    // which ports it joins.
    EXPECT_EQ(frameworkOf(a)->AnyPort(0)->Media(), frameworkOf(b)->AnyPort(0)->Media());
    EXPECT_TRUE(states.calls.contains(QStringLiteral("ResetToBaseState")));
}

TEST_F(ConnectGesturesTest, ARefusedJoinShows4060AndMakesNoMedia) {
    // The ports are handed over directly, bypassing the choice of a suitable one. The refusal thus
    // comes at the moment of joining, and a message box appears in addition to the status line.
    dialogs.acceptFirst = false;
    dialogs.startPort = frameworkOf(a)->AnyPort(0);
    dialogs.endPort = frameworkOf(c)->AnyPort(0); // a port the rules refuse
    press(*a);
    press(*c);
    EXPECT_EQ(lastStatus(), QStringLiteral("Connection was not completed..."));
    ASSERT_FALSE(answers.asked().isEmpty());
    EXPECT_EQ(answers.last().prompt, QStringLiteral("Unexpected error completing connection."));
    EXPECT_EQ(design->KFWMedias->Count(), 0);
    // The start port must be free again after the failed join.
    EXPECT_FALSE(frameworkOf(a)->AnyPort(0)->IsConnected());
}

// The cases run one after the other on the same sheet, and each must end in ST_Connect without a
// media. The next case starts from the state its predecessor left, with no tool chosen anew, so a
// case that cleans up badly also spoils the following one.
TEST_F(ConnectGesturesTest, CancelledAtEachStep) {
    struct Case {
        const char *name;
        std::function<void()> steps;
        QString status;
        vb::Integer state;
    } cases[] = {
        {"the dialog gives no start port",
         [&] {
             // With the automatic choice off and no port set, the dialog returns nothing, as if
             // the user had closed it.
             dialogs.acceptFirst = false;
             press(*a);
         },
         QStringLiteral("Connection cancelled."), ST_Connect},
        {"a press on the start device",
         [&] {
             press(*a);
             press(*a);
         },
         QStringLiteral("Cannot connect a device to itself."), ST_Connect},
        {"a press on the empty drawing area",
         [&] {
             press(*a);
             gestures->picWorkarea_MouseDown(controls::vbLeftButton, 0, 8000, 8000);
         },
         QString(), ST_Connect},
        {"a target without a port for the media",
         [&] {
             press(*a);
             press(*c);
         },
         QStringLiteral("Connection was not completed..."), ST_Connect},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The first case switches this off, so it is restored for the others.
        dialogs.acceptFirst = true;
        // lastStatus() would otherwise return a message from the case before.
        shell.calls.clear();
        k.steps();
        // A null status means that the case makes no statement about the message; only state and
        // media are checked then.
        if (!k.status.isNull()) {
            EXPECT_EQ(lastStatus(), k.status);
        }
        EXPECT_EQ(states.st_state, k.state);
        EXPECT_EQ(design->KFWMedias->Count(), 0);
    }
}

TEST_F(ConnectGesturesTest, ARubberLineRunsFromTheStartDeviceToThePointerUntilTheConnectionEnds) {
    ConnectGestures &connect = gestures->connections();
    const QPointF centre(a->CenterX(), a->CenterY());
    // Compares the line with the centre of the start device, which was read before the first
    // press. An ASSERT in a lambda leaves only the lambda, so the test itself goes on after a
    // failure here.
    const auto lineTo = [&](QPointF end) {
        const QGraphicsLineItem *line = connect.rubberLine();
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->line(), QLineF(centre, end));
    };
    struct Case {
        const char *name;
        std::function<void()> end;
    } cases[] = {
        {"completed on a device", [&] { press(*b); }},
        {"cancelled on the empty drawing area",
         [&] { gestures->picWorkarea_MouseDown(controls::vbLeftButton, 0, 8000, 8000); }},
        {"another tool chosen", [&] { states.SetState(ST_META_SELECT); }},
        {"turned into an offpage connection", [&] { press(*collection()->AssociatedScreenObject); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The tool is chosen anew in each round, because the ways of ending leave different states
        // behind.
        states.SetState(ST_META_CONNECT);
        press(*a);
        ASSERT_EQ(states.st_state, ST_LineDrawMode);
        gestures->picWorkarea_MouseMove(0, 0, 6000, 5000);
        lineTo({6000, 5000});
        hover(*c); // over a picture: the point is the picture's plus the pointer's
        lineTo({c->Left() + 30, c->Top() + 30});
        // The stored position must be translated to the drawing area as well, not only the line
        // drawn from it.
        EXPECT_EQ(connect.sngLastX, c->Left() + 30);
        k.end();
        EXPECT_NE(states.st_state, ST_LineDrawMode);
        // The line object remains after the end of a connection and is merely hidden, so it can be
        // asked for without a null check.
        EXPECT_FALSE(connect.rubberLine()->isVisible());
        // The next connection starts without the old line.
        gestures->picWorkarea_MouseMove(0, 0, 7000, 7000);
        EXPECT_FALSE(connect.rubberLine()->isVisible());
    }
}

namespace {

// A floor-plan location of a few pixels around a point of the drawing area (twips).
void locationAround(frmChild &form, const QString &name, QPointF point) {
    // From twips to pixels at 15 to 1, then a box of 2 pixels to each side. A point at 3030
    // becomes 202 and gives a box from 200 to 204, small enough that an untranslated pointer
    // position falls outside.
    const vb::Single x = vb::Single(point.x() / 15), y = vb::Single(point.y() / 15);
    form.floorPlan->Create_Location(name, 0, x - 2, y - 2, x + 2, y + 2);
    form.UseMapLocations = true;
}

} // namespace

TEST_F(ConnectGesturesTest, OffpageMovesOverItemsGoOnToTheDrawingAreaWithoutARubberLine) {
    cSheetWindow *inner = collection();
    cScreenObject *d = addDevice(*inner, "CRV-H824", 3000, 2000);
    ASSERT_NE(d, nullptr);
    // Each location lies around the pointer's place on the drawing area: a point left in
    // the picture's own coordinates would lie in none.
    locationAround(*inner->DesignForm(), QStringLiteral("Inner"), QPointF(d->Left() + 30, d->Top() + 30));
    locationAround(*form, QStringLiteral("Top"), QPointF(b->Left() + 30, b->Top() + 30));
    // The command has no argument: the connection starts from the active item.
    top->setObjActiveItem(a);
    form->CallCommand(QStringLiteral("miDeviceConnectOffpage_Click"));
    ASSERT_EQ(states.st_state, ST_ConnectOffpage);

    // With the button down the drawing area shows the location under the pointer.
    const auto dragOver = [](cScreenObject &item) {
        // Differs from hover() only in the button held down, which makes the drawing area report
        // the location under the pointer.
        gesturesOf(*dynamic_cast<cSheetWindow *>(item.Parent()))
            .imgDevice_MouseMove(item.Control()->Index(), controls::vbLeftButton, 0, 30, 30);
    };
    dragOver(*d); // tested, then handed on translated into the drawing area
    EXPECT_EQ(logCount(QStringLiteral("this one returned True")), 1);
    // The name of the location proves that the move reached the drawing area of the right window
    // at the right place.
    EXPECT_EQ(lastStatus(), kv::GetResString(2597, {QStringLiteral("Inner")}));
    dragOver(*b); // in the start device's own window too
    EXPECT_EQ(lastStatus(), kv::GetResString(2597, {QStringLiteral("Top")}));
    EXPECT_EQ(gestures->connections().rubberLine(), nullptr) << "no line is drawn across windows";
    EXPECT_EQ(states.st_state, ST_ConnectOffpage);

    // A plain connection hands no item move on.
    states.SetState(ST_META_CONNECT);
    press(*a);
    // The message about Top from the offpage part must be gone, or the check below would find it
    // again.
    shell.calls.clear();
    hover(*b);
    EXPECT_NE(lastStatus(), kv::GetResString(2597, {QStringLiteral("Top")}));
}

// Starts as a plain connection, becomes an offpage one by a press on the collection icon, and ends
// on a device inside the collection. After that come the refusal on another design and the
// two-step cancel.
TEST_F(ConnectGesturesTest, ThroughACollectionIconAndOffpageIntoItsWindow) {
    cSheetWindow *inner = collection();
    cScreenObject *d = addDevice(*inner, "CRV-H824", 3000, 2000);
    ASSERT_NE(d, nullptr);
    top->setObjActiveItem(a);
    // Starts from the active item and goes straight to drawing the line, without a press on the
    // device.
    form->CallCommand(QStringLiteral("miDeviceConnect_Click"));
    EXPECT_EQ(states.st_state, ST_LineDrawMode);

    // Another window of the design in 116 is not the place.
    hover(*d);
    EXPECT_EQ(lastStatus(),
              QStringLiteral("Cannot connect to this sheet using <Connect>. Try <Connect Offpage>."));

    press(*inner->AssociatedScreenObject);
    EXPECT_EQ(states.st_state, ST_ConnectOffpage);
    EXPECT_EQ(lastStatus(), QStringLiteral("Converted to offpage connect."));
    // Before the conversion the same move was refused with a message; now d is tested as a
    // candidate.
    hover(*d);
    EXPECT_EQ(logCount(QStringLiteral("this one returned True")), 1);
    press(*d);
    EXPECT_EQ(lastStatus(), QStringLiteral("Offpage connection completed."));
    // One connection leaves one piece on each of the two sheets.
    EXPECT_EQ(top->Medias.Count(), 1);
    EXPECT_EQ(inner->Medias.Count(), 1) << "the stub to the offpage connector";

    // An offpage connection into a window of another design is refused there.
    auto other = newDesign();
    top->setObjActiveItem(b);
    form->CallCommand(QStringLiteral("miDeviceConnectOffpage_Click"));
    EXPECT_EQ(states.st_state, ST_ConnectOffpage);
    cScreenObject *stranger = addDevice(*other->TopSheet(), "CRV-H824", 2000, 2000);
    hover(*stranger);
    EXPECT_EQ(lastStatus(), QStringLiteral("Cannot connect to devices on this sheet."));
    // A press on the background of another window only brings it forward; a second cancels.
    sheets.currentDrawingForm = form;
    gesturesOf(*inner).picWorkarea_MouseDown(controls::vbLeftButton, 0, 9000, 9000);
    EXPECT_EQ(states.st_state, ST_ConnectOffpage);
    gesturesOf(*inner).picWorkarea_MouseDown(controls::vbLeftButton, 0, 9000, 9000);
    EXPECT_EQ(states.st_state, ST_Connect);
}

// Three devices are to be joined to a target that can take two. The joins that fit are made and
// kept, and the one left over turns the whole into a failure message.
TEST_F(ConnectGesturesTest, AGroupOfThreeToATargetWithTwoFreePorts) {
    cScreenObject *target = device(7500, 3000);
    const kvf::DevicePtr t = frameworkOf(target);
    // Ports count from 0, so the last one is removed until two are left. Devices may come with
    // more, and then nothing would fail.
    while (t->GetCountOfEveryPort() > 2)
        t->RemovePort(t->GetCountOfEveryPort() - 1);
    // The least that a text item needs: a kind that is neither device nor combined device, and a
    // control. It only points to the label, which the sheet has made.
    struct FreeText : ItemActual {
        controls::Label *label = nullptr;
        sotType kind() const override { return sotText; }
        QString className() const override { return QStringLiteral("cLabel"); }
        controls::Control *Control() const override { return label; }
    };
    // Has to be set before NewLabel(), which gets its text object through this function.
    model.newFreeText = [&](cScreenObject &, controls::PictureBox &) -> std::shared_ptr<ItemActual> {
        auto made = std::make_shared<FreeText>();
        made->label = top->NewLabelControl();
        return made;
    };
    const std::shared_ptr<cScreenObject> text = top->NewLabel();
    for (cScreenObject *item : {a, b, text.get()})
        top->intAddToSelectedItems(item, false);
    cScreenObject *third = device(1500, 5000);
    // Selected last, and therefore the item from which the group connection starts. The text
    // between the devices is dropped, which leaves three of the four.
    top->intAddToSelectedItems(third, false);
    states.SetState(ST_META_SELECT);

    form->CallCommand(QStringLiteral("miMarqueeGroupConnect_Click"));
    EXPECT_TRUE(
        logged(QStringLiteral("this item is neither a device nor an aggie... removing from selection")));
    EXPECT_EQ(top->SelectedItems.Count(), 3);
    EXPECT_EQ(states.st_state, ST_GroupConnect);
    EXPECT_EQ(states.objConnectionStart, third);

    hover(*target);
    EXPECT_EQ(logCount(QStringLiteral("this one returned True")), 1);
    // The second argument ticks the box in the message. It has to be queued before the press that
    // brings the message up.
    answers.then(kv::UserAnswer::click(0, true)); // "Don't show this message again."
    press(*target);
    // Two of the three found a port; the failure of the third does not undo them.
    EXPECT_EQ(design->KFWMedias->Count(), 2);
    EXPECT_EQ(lastStatus(), QStringLiteral("Group connection unsuccessful."));
    ASSERT_FALSE(answers.asked().isEmpty());
    EXPECT_EQ(answers.last().prompt, kv::GetResString(4026));
    // The tick must be remembered, so that later group connections fail without this message.
    EXPECT_TRUE(SheetGestures::of(*form)->connections().booNoGroupFailMessage);
    EXPECT_TRUE(kv::settings().booAcceptDefaults);
}

// c has no port the rules accept, so the command gives up at the start, before a target is chosen,
// and returns to the select state.
TEST_F(ConnectGesturesTest, AGroupWithAMemberWithoutPortsFails) {
    top->intAddToSelectedItems(a, false);
    top->intAddToSelectedItems(c, false);
    rules->refused.insert(frameworkOf(c)->ID());
    states.SetState(ST_META_SELECT);
    form->CallCommand(QStringLiteral("miMarqueeGroupConnect_Click"));
    ASSERT_FALSE(answers.asked().isEmpty());
    EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("At least one of the selected devices")));
    EXPECT_EQ(states.st_state, ST_Select);
}

} // namespace
} // namespace kvcanvastest

namespace kvcanvastest {
namespace {

TEST_F(ConnectGesturesTest, DevicesMadeByDatabaseRowAreJoinedAndARefusalShows4060) {
    // Replaces the fixture's simple rules with the real rule engine, so the refusal below depends
    // on what the devices are and not on a list.
    kvrule::installConnectionRules();
    cScreenObject *hub = top->AddNewDeviceByRowID(1, 2000, 6000);     // a 10BASE-T hub
    cScreenObject *server = top->AddNewDeviceByRowID(39, 5000, 6000); // a server
    cScreenObject *fddi = top->AddNewDeviceByRowID(28, 8000, 6000);   // an FDDI concentrator
    ASSERT_TRUE(hub && server && fddi);
    press(*hub);
    press(*server);
    EXPECT_EQ(lastStatus(), QStringLiteral("Connection completed!"));
    EXPECT_EQ(design->KFWMedias->Count(), 1);
    // A port the rules refuse, handed over as if picked by the user.
    dialogs.acceptFirst = false;
    // The hub already has a port in use from the join with the server; this one is handed over
    // without the dialog testing it.
    dialogs.startPort = frameworkOf(hub)->AnyPort(5);
    dialogs.endPort = frameworkOf(fddi)->AnyPort(0);
    press(*hub);
    press(*fddi);
    ASSERT_FALSE(answers.asked().isEmpty());
    EXPECT_EQ(answers.last().prompt, QStringLiteral("Unexpected error completing connection."));
    // Still the one media from hub to server: the failed join added none and left the existing one
    // in place.
    EXPECT_EQ(design->KFWMedias->Count(), 1);
}

} // namespace
} // namespace kvcanvastest
