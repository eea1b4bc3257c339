// CanvasStatesTest.cpp - the interaction state machine: the mode word, pointer and log
// line of every code, tools and their base states, the validation lock, the wait state,
// the connect cursors and the clean-up of a reset.
#include "design/canvas/CanvasStates.h"
#include "design/canvas/TraceRigSteps.h"
#include "design/model/ItemActual.h"
#include "design/sheet/tests/SheetFixture.h"
#include "platform/framework/SheetRecords.h"

#include <QGuiApplication>
#include <QWidget>
#include <memory>

namespace {

using namespace kvdesign;

// The model's context over recording fakes, with the real state machine as its state.
class CanvasStatesTest : public ::testing::Test {
protected:
    // The log writer and the settings are shared by the whole process, so a test starts by
    // resetting them and keeps the writer it replaces. The log drops a line equal to its previous
    // one, so what it remembers from an earlier test could otherwise swallow the first line
    // expected here.
    CanvasStatesTest() {
        kv::resetSettings();
        kv::resetLogMemory();
        m_previousWriter = kv::setLogWriter([this](int, const QString &line) { log.append(line); });
        shell.activeForm = &form;
        // The hook notes the id asked for and then hands out the real cursor, so a test can check
        // both which cursor was looked up and which pointer came of it.
        states.loadCursor = [this](int id) {
            cursorsAsked.append(id);
            return connectCursor(id);
        };
    }
    // The installed writer captures this fixture. It is put back in the destructor's body, before
    // the members go, so that a line logged later cannot be appended to a destroyed list.
    ~CanvasStatesTest() override { kv::setLogWriter(m_previousWriter); }

    QStringList linesWith(const QString &text) const {
        QStringList found;
        for (const QString &line : log)
            if (line.contains(text))
                found.append(line);
        return found;
    }

    kvtest::RunDir run;
    kvf::KVFramework framework;
    fakes::RecordingShell shell;
    fakes::FakeDialogs dialogs;
    DevicePictureSource pictures{framework};
    // The state machine and the model refer to each other. Members are built in the order
    // declared, so model does not exist yet when states receives its reference: the constructor of
    // CanvasStates may keep that reference but must not use the model through it.
    CanvasStates states{model};
    ModelContext model{shell, dialogs, pictures, states};
    // The shell's active form. The state table below reads its cursor to see what pointer a state
    // has set.
    QWidget form;
    QStringList log;
    QList<int> cursorsAsked;

private:
    kv::LogWriter m_previousWriter;
};

// One row of the state table: the code given to SetState and what must follow from it. The name is
// the text logged after "STATE: ", which for some codes is the "unknown state" wording with the
// number.
struct StateCase {
    int code;
    const char *modeWord; // nullptr: none shown
    Qt::CursorShape pointer;
    const char *name;
};

constexpr auto H = Qt::WaitCursor;
constexpr auto A = Qt::ArrowCursor;
// Qt reports this shape for a cursor made from a pixmap, so a row with it proves that a picture
// cursor is shown but not which one; the ids are checked in the test of the connect cursors.
constexpr auto C = Qt::BitmapCursor; // a connect cursor
// Used as a marker, not as a pointer to expect. In Qt it has the same value as the drag-link
// shape, so a row could not ask for that shape.
constexpr auto N = Qt::LastCursor;   // the pointer stays as it was

// The rows run from 100 to 164 without a gap, followed by codes outside that range. Mode word and
// log name are independent: 124 shows "Cloning" with the hourglass and still logs "unknown state:
// 124". The logged names must differ from row to row, because a line equal to the previous one
// would be skipped and the test would find an empty log.
const StateCase kStates[] = {
    {100, "Connect", C, "ST_Connect"},
    {101, "Loading", H, "ST_LoadingFile"},
    {102, "Loading", H, "ST_LoadingPalette"},
    {103, "Loading", H, "ST_LoadingTemplate"},
    {104, "Saving", H, "ST_SavingFile"},
    {105, "Saving", H, "ST_SavingPalette"},
    {106, "Group Connect", C, "ST_GroupConnect"},
    {107, "Group Connect", C, "ST_GroupConnectStarting"},
    {108, "Group Connect", H, "ST_GroupCompletionInProgress"},
    {109, "Deleting", H, "ST_DeletionInProgress"},
    {110, "Text", Qt::IBeamCursor, "ST_TextStart"},
    {111, "Text", Qt::IBeamCursor, "ST_TextInput"},
    {112, "Text", Qt::IBeamCursor, "ST_Text"},
    {113, "Select", A, "ST_Select"},
    {114, "Scale", Qt::SizeHorCursor, "ST_AddScaleStarting"},
    {115, "Scale", Qt::SizeHorCursor, "ST_AddScaleInProgress"},
    {116, "Connect", C, "ST_LineDrawMode"},
    {117, nullptr, N, "ST_LineDrawStart"},
    {118, nullptr, N, "ST_LineDrawEnd"},
    {119, "Move", Qt::SizeAllCursor, "ST_MovingBoxStart"},
    {120, "Move", Qt::SizeAllCursor, "ST_MovingBox"},
    {121, "Edit", A, "ST_EditMode"},
    {122, nullptr, N, "ST_DeviceMove"},
    {123, "Select", A, "ST_BoxMode"},
    {124, "Cloning", H, "unknown state: 124"},
    {125, "Pasting", H, "ST_PasteInProgress"},
    {126, "Arranging", H, "unknown state: 126"},
    {127, "Automatic", H, "ST_AutoAdd"},
    {128, "Palette Drag", A, "ST_PaletteDrag"},
    {129, "Palette Update", H, "unknown state: 129"},
    {130, "DXF Import", H, "unknown state: 130"},
    {131, nullptr, N, "unknown state: 131"},
    {132, "Collecting", H, "ST_CollapseInProgress"},
    {133, "Connect Offpage", C, "ST_ConnectOffpage"},
    {134, nullptr, N, "ST_OffpageStarting"},
    {135, "Collecting", H, "ST_CollectionAdd"},
    {136, "Undoing Deletion", H, "ST_UndoInProgress"},
    {137, "Spreadsheet", H, "ST_SpreadSheet"},
    {138, "Reports", H, "ST_Reports"},
    {139, nullptr, N, "ST_OffPageLineDrawEnd"},
    {140, "Position junction", A, "ST_DragNode"},
    {141, "Copying Image", H, "unknown state: 141"},
    {142, "Selection List", A, "ST_SelectionList"},
    {143, "Move", A, "ST_DeviceDrag"},
    {144, "Connect", A, "ST_AwaitingHelp"},
    {145, "Draw", A, "ST_Draw"},
    {146, "Zooming", H, "ST_Zooming"},
    {147, "HTML Export", H, "ST_HTMLExport"},
    {148, "Importing", H, "ST_SheetImport"},
    {149, "Unloading", H, "ST_UnloadInProgress"},
    {150, "Reports", A, "ST_InsideReports"},
    {151, "KDF Import", H, "ST_KDFImport"},
    {152, "Autosave", H, "ST_AutoSave"},
    {153, "Validation", A, "ST_Validation"},
    {154, "Printing", H, "ST_Printing"},
    {155, "Conversion", H, "ST_Morph"},
    {156, "Shutdown", H, "unknown state: 156"},
    {157, "LOCKED", H, "unknown state: 157"},
    {158, "Spread", H, "ST_Splay"},
    {159, "Position junction", A, "ST_MediaDrag"},
    {160, "Position junction", A, "ST_MediaDragStart"},
    {161, "Working", H, "ST_Working"},
    {162, "Select", A, "ST_MarqueeDrag"},
    {163, "Select", A, "ST_MarqueeStart"},
    {164, "Select", A, "ST_MarqueeArrange"},
    {0, nullptr, N, "unknown state: 0"},
    {99, nullptr, N, "unknown state: 99"},
    {165, nullptr, N, "unknown state: 165"},
    {-7, nullptr, N, "unknown state: -7"},
};

// Walks the table with one state machine, so a row is entered from the state of the row before it.
TEST_F(CanvasStatesTest, EveryCodeShowsItsModeWordAndPointerAndLogsItsName) {
    cScreenObject start(model); // a connection started on a media of type 2
    // The media type is the value divided by 1000, so 2000 gives type 2.
    start.ActiveMedia = 2000;
    states.objConnectionStart = &start;
    for (const StateCase &c : kStates) {
        SCOPED_TRACE(c.code);
        // A pointer that no state shows, so that an unchanged one can be seen.
        form.setCursor(Qt::PointingHandCursor);
        // Emptied for each row, so that the comparisons below demand exactly one mode word, or
        // none, and exactly one log line.
        shell.calls.clear();
        log.clear();
        states.SetState(c.code);
        EXPECT_EQ(states.st_state, c.code);
        EXPECT_EQ(shell.callsTo(QStringLiteral("ShowModeText")),
                  c.modeWord ? QStringList{QStringLiteral("ShowModeText: ") + QLatin1String(c.modeWord)}
                             : QStringList{});
        // For a marked row the pointing hand set above must still be there.
        const Qt::CursorShape expected = c.pointer == N ? Qt::PointingHandCursor : c.pointer;
        EXPECT_EQ(form.cursor().shape(), expected);
        EXPECT_EQ(log, QStringList{QStringLiteral("Trace: STATE: ") + QLatin1String(c.name)});
    }
    // The start item lives on the stack of this test while the state machine belongs to the
    // fixture, so the pointer must not outlast it.
    states.objConnectionStart = nullptr;
}

// A tool code is kept in st_meta while st_state moves on to the tool's base state. Comparing the
// whole log shows that the base state is traced and the tool code is not.
TEST_F(CanvasStatesTest, ToolsEnterTheirBaseStatesWithoutALineOfTheirOwn) {
    const struct {
        int tool;
        int base;
        const char *modeWord;
        Qt::CursorShape pointer;
    } cases[] = {
        {ST_META_SELECT, ST_Select, "Select", Qt::ArrowCursor},
        {ST_META_TEXT, ST_Text, "Text", Qt::IBeamCursor},
        {ST_META_CONNECT, ST_Connect, "Connect", Qt::BitmapCursor},
        {ST_META_DRAW, ST_Draw, "Draw", Qt::ArrowCursor},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tool);
        log.clear();
        shell.calls.clear();
        states.SetState(c.tool);
        EXPECT_EQ(states.st_meta, c.tool);
        EXPECT_EQ(states.st_state, c.base);
        EXPECT_EQ(shell.callsTo(QStringLiteral("ShowModeText")),
                  QStringList{QStringLiteral("ShowModeText: ") + QLatin1String(c.modeWord)});
        EXPECT_EQ(states.pointer().shape(), c.pointer);
        EXPECT_EQ(log, QStringList{QStringLiteral("Trace: STATE: ") + StateName(c.base)});
    }
}

// Compares all shell calls in order. The autosave message comes before its mode word, the other
// two after it. ST_Working follows ST_AutoSave and expects its mode word alone, so leaving these
// states does not send an empty message to clear the text.
TEST_F(CanvasStatesTest, StatusMessagesOfOffpageUndoAndAutosaveAroundTheModeWord) {
    const struct {
        int code;
        QStringList calls;
    } cases[] = {
        {ST_ConnectOffpage,
         {"ShowModeText: Connect Offpage",
          "ShowStatusMessage: Creating offpage connection. Click on any device to complete the connection."}},
        {ST_UndoInProgress,
         {"ShowModeText: Undoing Deletion",
          "ShowStatusMessage: Undoing device and/or media deletions, please stand by. . ."}},
        {ST_AutoSave,
         {"ShowStatusMessage: Autosave in progress, please stand by...", "ShowModeText: Autosave"}},
        {ST_Working, {"ShowModeText: Working"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        shell.calls.clear();
        states.SetState(c.code);
        EXPECT_EQ(shell.calls, c.calls);
    }
}

// Both placing states are left for three tools and one plain state.
TEST_F(CanvasStatesTest, LeavingTheScalePlacementClearsItsInstruction) {
    for (const int placing : {int(ST_AddScaleStarting), int(ST_AddScaleInProgress)}) {
        for (const int next :
             {int(ST_META_DRAW), int(ST_META_SELECT), int(ST_META_CONNECT), int(ST_Select)}) {
            SCOPED_TRACE(QStringLiteral("%1 to %2").arg(placing).arg(next).toStdString());
            states.SetState(placing);
            // Drops the calls made on entering the placement, so the first one left comes from
            // leaving it.
            shell.calls.clear();
            states.SetState(next);
            ASSERT_FALSE(shell.calls.isEmpty());
            // The empty message must come first; sent later, it could wipe out a message of the
            // new state.
            EXPECT_EQ(shell.calls.constFirst(), QStringLiteral("ShowStatusMessage: "));
        }
    }
    // A drag too short starts the placement again: the instruction stays.
    states.SetState(ST_AddScaleInProgress);
    shell.calls.clear();
    states.SetState(ST_AddScaleStarting);
    EXPECT_FALSE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ")));
}

// While the results window is loaded, SetState refuses tools, states and even a number that is no
// state (999), and a reset is held as well.
TEST_F(CanvasStatesTest, ValidationHoldsTheStateWhileItsWindowIsLoaded) {
    states.SetState(ST_META_SELECT);
    states.SetState(ST_Validation);
    dialogs.validationLoaded = true;
    log.clear();
    for (int request : {int(ST_META_DRAW), int(ST_Select), int(ST_Working), 999}) {
        SCOPED_TRACE(request);
        states.SetState(request);
        EXPECT_EQ(states.st_state, ST_Validation);
    }
    // The refusal is logged (the log skips a line identical to its previous one).
    EXPECT_EQ(log, QStringList{"Message: cannot leave validation while results window is loaded."});
    // The refused ST_META_DRAW must not have changed the tool either. If it had, the reset at the
    // end would lead to ST_Draw instead of ST_Select.
    EXPECT_EQ(states.st_meta, ST_META_SELECT);
    states.ResetToBaseState();
    EXPECT_EQ(states.st_state, ST_Validation);
    dialogs.validationLoaded = false;
    states.ResetToBaseState();
    EXPECT_EQ(states.st_state, ST_Select);
}

// The tool is chosen with the wait flag off and the flag is raised afterwards, so it is the reset
// that must choose ST_Working over the tool's base state.
TEST_F(CanvasStatesTest, EveryResetEndsInWorkingWhileAClientHoldsTheWaitState) {
    for (int tool : {int(ST_META_SELECT), int(ST_META_CONNECT), int(ST_META_TEXT), int(ST_META_DRAW)}) {
        SCOPED_TRACE(tool);
        states.booWaitIcon = false;
        states.SetState(tool);
        states.booWaitIcon = true;
        states.ResetToBaseState();
        EXPECT_EQ(states.st_state, ST_Working);
        EXPECT_EQ(states.pointer().shape(), Qt::WaitCursor);
    }
    // The draw tool was the last one chosen. Returning to ST_Draw shows that the forced ST_Working
    // left st_meta alone.
    states.booWaitIcon = false;
    states.ResetToBaseState();
    EXPECT_EQ(states.st_state, ST_Draw);
}

// No tool code has been set in this test, so the reset has no base state to go to and the loading
// state stays.
TEST_F(CanvasStatesTest, AResetWithNoToolYetLeavesTheState) {
    states.SetState(ST_LoadingFile);
    states.ResetToBaseState();
    EXPECT_EQ(states.st_state, ST_LoadingFile);
}

TEST_F(CanvasStatesTest, WatchersSeeEveryNewStateWhileTheirOwnerLives) {
    QList<vb::Integer> seen;
    auto owner = std::make_unique<QObject>();
    // The callback gets no argument and reads st_state itself, so it has to run after the new
    // value is stored. Choosing the connect tool is reported once, as ST_Connect.
    states.whenStateChanges(owner.get(), [&] { seen.append(states.st_state); });
    states.SetState(ST_META_CONNECT);
    states.SetState(ST_LineDrawMode);
    states.ResetToBaseState();
    EXPECT_EQ(seen, (QList<vb::Integer>{ST_Connect, ST_LineDrawMode, ST_Connect}));
    // Destroying the owner ends the watch; the next change must not reach the list, which stays at
    // three entries.
    owner.reset();
    states.SetState(ST_Select);
    EXPECT_EQ(seen.size(), 3);
}

// The shapes are stored on the step from ST_Draw to a different state. Entering ST_Draw again does
// not count as leaving, and neither does a later change between two other states.
TEST_F(CanvasStatesTest, LeavingTheDrawStateStoresTheShapesOnce) {
    int saved = 0;
    states.saveAllShapes = [&] { ++saved; };
    states.SetState(ST_META_DRAW);
    states.SetState(ST_Draw);
    EXPECT_EQ(saved, 0);
    states.SetState(ST_Working);
    EXPECT_EQ(saved, 1);
    states.SetState(ST_Select);
    EXPECT_EQ(saved, 1);
}

// The cursor id is 100 plus the media type: type 3 asks for 103, and a start item with 21004 has
// type 21 and asks for 121. The lists also show that a state looks its cursor up once.
TEST_F(CanvasStatesTest, ConnectCursorsFollowTheMediaTypeAndFallBackToTheCrosshair) {
    // The current media type for the connect tool; the start item's for a started one.
    kv::settings().activeMediaType = 3;
    states.SetState(ST_Connect);
    EXPECT_EQ(cursorsAsked, QList<int>{103});
    EXPECT_EQ(states.pointer().shape(), Qt::BitmapCursor);

    cScreenObject start(model);
    start.ActiveMedia = 21004;
    // The setting still holds type 3 here, so an answer of 121 can only come from the start item.
    states.objConnectionStart = &start;
    for (int code :
         {int(ST_GroupConnect), int(ST_GroupConnectStarting), int(ST_LineDrawMode), int(ST_ConnectOffpage)}) {
        SCOPED_TRACE(code);
        cursorsAsked.clear();
        states.SetState(code);
        EXPECT_EQ(cursorsAsked, QList<int>{121});
    }

    // A media type without a cursor of its own.
    kv::settings().activeMediaType = 22;
    log.clear();
    // The start item is still set, yet ST_Connect goes by the setting: type 22 leads to id 122,
    // which has no cursor. The failure is logged ahead of the state's own line.
    states.SetState(ST_Connect);
    EXPECT_EQ(states.pointer().shape(), Qt::CrossCursor);
    EXPECT_EQ(log, (QStringList{"Trace: cursor for media type 22 could not be loaded",
                                "Trace: STATE: ST_Connect"}));
    states.objConnectionStart = nullptr;
}

// Ids 100 to 121 stand for media types 0 to 21. The ids just outside give nothing instead of the
// nearest cursor, and the crosshair fallback depends on that.
TEST_F(CanvasStatesTest, EveryMediaTypeHasAConnectCursor) {
    for (int id = 100; id <= 121; ++id) {
        SCOPED_TRACE(id);
        const std::optional<QCursor> cursor = connectCursor(id);
        ASSERT_TRUE(cursor.has_value());
        EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32));
    }
    EXPECT_FALSE(connectCursor(99));
    EXPECT_FALSE(connectCursor(122));
}

// Whether a reset empties the marked objects depends on the state it leaves: ST_GroupConnect does
// so, ST_GroupConnectStarting does not.
TEST_F(CanvasStatesTest, AResetAfterAConnectionClearsTheTargetColouring) {
    const struct {
        int code;
        bool cleared;
    } cases[] = {{ST_ConnectOffpage, true},        {ST_LineDrawMode, true},
                 {ST_GroupConnect, true},          {ST_GroupCompletionInProgress, true},
                 {ST_GroupConnectStarting, false}, {ST_Select, false}};
    cScreenObject target(model);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Choosing the tool again in each round makes ST_Connect the base state that the reset
        // must reach.
        states.SetState(ST_META_CONNECT);
        model.colMarkedObjects.add(&target);
        states.SetState(c.code);
        states.ResetToBaseState();
        EXPECT_EQ(model.colMarkedObjects.Count(), c.cleared ? 0 : 1);
        EXPECT_EQ(states.st_state, ST_Connect);
        // Where the reset kept the mark, it is removed here, so the next round starts from none
        // and no pointer to the local target remains.
        model.colMarkedObjects.clear();
    }
}

// With a design open: the pending port of a connection that was abandoned.
class PendingPortTest : public kvsheettest::OpenSheetTest {};

// A connection that is given up must take back the grey port added for it. The port count has to
// return exactly to its starting value, so a reset that removed one port too many would fail as
// well.
TEST_F(PendingPortTest, TheResetRemovesAnUnusedPendingGreyPortOnly) {
    CanvasStates real(model);
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    ASSERT_NE(hub, nullptr);
    auto device = std::static_pointer_cast<kvf::FrameworkDevice>(hub->objActual()->frameworkRecord());
    ASSERT_TRUE(device);
    const int before = device->GetCountOfEveryPort();
    const int grey = device->AddGreyPort(true);
    // AnyPort takes the grey port's number raised by GetAllPortCount. If that count were 4 and the
    // grey number 1, the port asked for would be 5.
    real.objPendingPort = device->AnyPort(grey + device->GetAllPortCount());
    // Makes sure the port really was added; without this the final count would prove nothing.
    ASSERT_EQ(device->GetCountOfEveryPort(), before + 1);
    real.SetState(ST_META_CONNECT);
    real.SetState(ST_LineDrawMode);
    real.ResetToBaseState();
    EXPECT_EQ(device->GetCountOfEveryPort(), before);
    EXPECT_EQ(real.objPendingPort, nullptr);
    EXPECT_EQ(real.st_state, ST_Connect);
}

// The error report's steps act on the form named in currentDrawingForm, which is why it is set
// before they run. The reset can reach ST_Select only with a tool in force, since a reset without
// one leaves the state as it is.
TEST_F(PendingPortTest, TheErrorReportsResetStepResetsTheState) {
    TraceRigSteps steps(sheets);
    states.SetState(ST_MovingBox);
    form->lockUpdates();
    sheets.currentDrawingForm = form;
    steps.ReleaseWindowUpdateLock();
    steps.ResetToBaseState();
    EXPECT_FALSE(form->updatesLocked());
    EXPECT_EQ(states.st_state, ST_Select);
}

} // namespace

// The hourglass is an override cursor of the application, so it does not need an active form. Qt
// keeps such cursors on a stack.
TEST_F(CanvasStatesTest, TheHourglassIsTheWholeProgramsWhileAStepRunsActiveFormOrNot) {
    for (const bool withForm : {true, false}) {
        SCOPED_TRACE(withForm);
        if (!withForm)
            shell.activeForm = nullptr;
        states.SetState(ST_LoadingFile);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // One wait state follows another here. If the second pushed a further cursor and leaving
        // took off just one, the check for an empty stack after ST_Select would fail.
        states.SetState(ST_SavingFile);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        states.SetState(ST_Select);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}
