// States.h - the one interaction state of the program: the state code, the current tool
// and the automation wait flag, which every window reads, and SetState and
// ResetToBaseState, through which every operation enters a state and leaves it again.
// The canvas fills the two with the mode words and pointers; tests use
// fakes/RecordingStates.
#pragma once

#include "platform/framework/DeviceParts.h"
#include "platform/vb/Conversions.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace kvdesign {

class cScreenObject;

// The tools, requested through SetState only; st_meta holds them.
enum ToolCode : vb::Integer {
    ST_META_SELECT = 1,
    ST_META_CONNECT = 2,
    ST_META_TEXT = 3,
    ST_META_DRAW = 4,
};

// The state codes st_state holds.
enum StateCode : vb::Integer {
    ST_Connect = 100,
    ST_LoadingFile = 101,
    ST_LoadingPalette = 102,
    ST_LoadingTemplate = 103,
    ST_SavingFile = 104,
    ST_SavingPalette = 105,
    ST_GroupConnect = 106,
    ST_GroupConnectStarting = 107,
    ST_GroupCompletionInProgress = 108,
    ST_DeletionInProgress = 109,
    ST_TextStart = 110,
    ST_TextInput = 111,
    ST_Text = 112,
    ST_Select = 113,
    ST_AddScaleStarting = 114,
    ST_AddScaleInProgress = 115,
    ST_LineDrawMode = 116,
    ST_LineDrawStart = 117,
    ST_LineDrawEnd = 118,
    ST_MovingBoxStart = 119,
    ST_MovingBox = 120,
    ST_EditMode = 121,
    ST_DeviceMove = 122,
    ST_BoxMode = 123,
    ST_Cloning = 124,
    ST_PasteInProgress = 125,
    ST_Arranging = 126,
    ST_AutoAdd = 127,
    ST_PaletteDrag = 128,
    ST_PaletteUpdate = 129,
    ST_DXFImport = 130,
    ST_Resizing = 131,
    ST_CollapseInProgress = 132,
    ST_ConnectOffpage = 133,
    ST_OffpageStarting = 134,
    ST_CollectionAdd = 135,
    ST_UndoInProgress = 136,
    ST_SpreadSheet = 137,
    ST_Reports = 138,
    ST_OffPageLineDrawEnd = 139,
    ST_DragNode = 140,
    ST_CopyingImage = 141,
    ST_SelectionList = 142,
    ST_DeviceDrag = 143,
    ST_AwaitingHelp = 144,
    ST_Draw = 145,
    ST_Zooming = 146,
    ST_HTMLExport = 147,
    ST_SheetImport = 148,
    ST_UnloadInProgress = 149,
    ST_InsideReports = 150,
    ST_KDFImport = 151,
    ST_AutoSave = 152,
    ST_Validation = 153,
    ST_Printing = 154,
    ST_Morph = 155,
    ST_Shutdown = 156,
    ST_Locked = 157,
    ST_Splay = 158,
    ST_MediaDrag = 159,
    ST_MediaDragStart = 160,
    ST_Working = 161,
    ST_MarqueeDrag = 162,
    ST_MarqueeStart = 163,
    ST_MarqueeArrange = 164,
};

// The name of a tool or state code ("ST_Select"); "unknown state: " and the number for
// a code without one (the codes 124, 126, 129, 130, 131, 141, 156 and 157 have none).
QString StateName(vb::Integer code);

// The base state of a tool (ST_Select for ST_META_SELECT ...); 0 for no tool.
vb::Integer BaseStateOf(vb::Integer tool);

// Whether a state lays a media from a port (one, a group's, a drawn line's or an
// off-page connection).
bool isConnectState(vb::Integer state);

class States {
public:
    virtual ~States();

    // Requests a tool (1 to 4) or enters a state code.
    virtual void SetState(vb::Integer code) = 0;
    // Leaves the current operation for the base state of the current tool, or for
    // ST_Working while an automation client holds the wait state.
    virtual void ResetToBaseState() = 0;

    // Drops objPendingPort; its device removes it again unless it was connected.
    void removePendingPort();

    // Runs run after every change of the state while owner lives, so that what a state
    // shows on a window can take itself down when the state ends.
    void whenStateChanges(QObject *owner, std::function<void()> run);

    // Read directly by every window. A few operations set st_state directly for the
    // length of one call, with no mode word or pointer change (StateOverride).
    vb::Integer st_state = 0; // 0 until the main window selects the first tool
    vb::Integer st_meta = 0;  // the current tool, 0 none yet
    bool booWaitIcon = false; // an automation client holds the wait state
    // A new unconfigured port added to a device only to start a connection; the end of
    // the connection or a reset removes it again unless it was connected.
    kvf::PortPtr objPendingPort;
    // The item the current connection, offpage or group connection starts from; its
    // ActiveMedia picks the pointer of the connection states.
    cScreenObject *objConnectionStart = nullptr;

protected:
    // Called by SetState and ResetToBaseState once st_state holds the new code.
    void stateChanged();

private:
    struct StateWatch {
        QPointer<QObject> owner;
        std::function<void()> run;
    };
    std::vector<StateWatch> m_watches;
};

// Sets st_state directly for its lifetime and puts the previous code back.
class StateOverride {
public:
    StateOverride(States &states, vb::Integer code) : m_states(states), m_previous(states.st_state) {
        states.st_state = code;
    }
    ~StateOverride() { m_states.st_state = m_previous; }
    StateOverride(const StateOverride &) = delete;
    StateOverride &operator=(const StateOverride &) = delete;

private:
    States &m_states;
    vb::Integer m_previous;
};

} // namespace kvdesign
