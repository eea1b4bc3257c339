// States.cpp - the names of the tool and state codes.
#include "design/model/States.h"

#include "platform/framework/SheetRecords.h"

#include <utility>

namespace kvdesign {

States::~States() = default;

// A code that is no tool, such as 0 before the first tool is chosen or a state code, gives 0,
// which is itself no state code.
vb::Integer BaseStateOf(vb::Integer tool) {
    switch (tool) {
    case ST_META_SELECT:
        return ST_Select;
    case ST_META_CONNECT:
        return ST_Connect;
    case ST_META_TEXT:
        return ST_Text;
    case ST_META_DRAW:
        return ST_Draw;
    default:
        return 0;
    }
}

bool isConnectState(vb::Integer state) {
    return state == ST_Connect || state == ST_GroupConnect || state == ST_LineDrawMode ||
           state == ST_ConnectOffpage;
}

void States::removePendingPort() {
    // The member is emptied before the device is called, so anything that looks at objPendingPort
    // during the removal finds none, and a second call does nothing. The local copy supplies the
    // device and index.
    if (const kvf::PortPtr pending = std::exchange(objPendingPort, nullptr))
        if (!pending->IsConnected())
            pending->Device()->RemovePort(pending->PortIndex());
}

void States::whenStateChanges(QObject *owner, std::function<void()> run) {
    // Nothing is merged: an owner registered twice runs twice, in the order of registration.
    // QPointer turns null when the owner is destroyed, which is how stateChanged() knows to drop
    // the entry.
    m_watches.push_back({owner, std::move(run)});
}

void States::stateChanged() {
    std::erase_if(m_watches, [](const StateWatch &watch) { return watch.owner.isNull(); });
    // Running over a copy matters because push_back may move the vector's storage during the loop.
    // A watch added by a running one therefore first runs at the next change.
    const std::vector<StateWatch> watches = m_watches; // a watch may add another
    for (const StateWatch &watch : watches)
        if (watch.owner)
            watch.run();
}

QString StateName(vb::Integer code) {
    // From ST_Connect (100) on; nullptr for the codes that have no name.
    static const char *const kStates[] = {
        "ST_Connect",
        "ST_LoadingFile",
        "ST_LoadingPalette",
        "ST_LoadingTemplate",
        "ST_SavingFile",
        "ST_SavingPalette",
        "ST_GroupConnect",
        "ST_GroupConnectStarting",
        "ST_GroupCompletionInProgress",
        "ST_DeletionInProgress",
        "ST_TextStart",
        "ST_TextInput",
        "ST_Text",
        "ST_Select",
        "ST_AddScaleStarting",
        "ST_AddScaleInProgress",
        "ST_LineDrawMode",
        "ST_LineDrawStart",
        "ST_LineDrawEnd",
        "ST_MovingBoxStart",
        "ST_MovingBox",
        "ST_EditMode",
        "ST_DeviceMove",
        "ST_BoxMode",
        nullptr, // 124 cloning
        "ST_PasteInProgress",
        nullptr, // 126 arranging
        "ST_AutoAdd",
        "ST_PaletteDrag",
        nullptr, // 129 palette update
        nullptr, // 130 DXF import
        nullptr, // 131 resizing
        "ST_CollapseInProgress",
        "ST_ConnectOffpage",
        "ST_OffpageStarting",
        "ST_CollectionAdd",
        "ST_UndoInProgress",
        "ST_SpreadSheet",
        "ST_Reports",
        "ST_OffPageLineDrawEnd",
        "ST_DragNode",
        nullptr, // 141 copying an image
        "ST_SelectionList",
        "ST_DeviceDrag",
        "ST_AwaitingHelp",
        "ST_Draw",
        "ST_Zooming",
        "ST_HTMLExport",
        "ST_SheetImport",
        "ST_UnloadInProgress",
        "ST_InsideReports",
        "ST_KDFImport",
        "ST_AutoSave",
        "ST_Validation",
        "ST_Printing",
        "ST_Morph",
        nullptr, // 156 shut-down
        nullptr, // 157 locked
        "ST_Splay",
        "ST_MediaDrag",
        "ST_MediaDragStart",
        "ST_Working",
        "ST_MarqueeDrag",
        "ST_MarqueeStart",
        "ST_MarqueeArrange",
    };
    // Indexed by the tool code less 1, so ST_META_TEXT (3) takes entry 2.
    static const char *const kTools[] = {"ST_META_SELECT", "ST_META_CONNECT", "ST_META_TEXT", "ST_META_DRAW"};
    constexpr int kStateCount = int(sizeof kStates / sizeof kStates[0]);
    static_assert(ST_Connect + kStateCount - 1 == ST_MarqueeArrange);
    if (code >= ST_META_SELECT && code <= ST_META_DRAW)
        return QLatin1String(kTools[code - ST_META_SELECT]);
    // The range is tested before the table is read. ST_Select (113) takes entry 13; 124 is in
    // range but finds nullptr and falls through to the text below.
    if (code >= ST_Connect && code <= ST_MarqueeArrange && kStates[code - ST_Connect])
        return QLatin1String(kStates[code - ST_Connect]);
    // Also reached by 0, by negative codes and by those between the tools and the states, so any
    // code gives a text fit for a log.
    return QStringLiteral("unknown state: %1").arg(code);
}

} // namespace kvdesign
