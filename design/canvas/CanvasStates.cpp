// CanvasStates.cpp - the state table, SetState and ResetToBaseState.
#include "design/canvas/CanvasStates.h"

#include "design/model/ModelContext.h"
#include "design/model/ObjectDialogs.h"
#include "design/model/ShellServices.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/vb/ResumeNext.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <array>

namespace kvdesign {

namespace {

using P = StatePointer;

// The rows of the codes 100 to 164, in order.
constexpr std::array<StateLook, 65> kStateTable{{
    {2829, P::CurrentMedia}, // 100 connect
    {2830, P::Hourglass},    // 101 loading a file
    {2830, P::Hourglass},    // 102 loading a palette
    {2830, P::Hourglass},    // 103
    {2832, P::Hourglass},    // 104 saving a file
    {2832, P::Hourglass},    // 105 saving a palette
    {2841, P::StartMedia},   // 106 group connect
    {2841, P::StartMedia},   // 107
    {2841, P::Hourglass},    // 108
    {2834, P::Hourglass},    // 109
    {2836, P::IBeam},        // 110
    {2838, P::IBeam},        // 111
    {2837, P::IBeam},        // 112 text tool
    {2828, P::Default},      // 113 select tool
    {2839, P::SizeWestEast}, // 114 scale bar
    {2840, P::SizeWestEast}, // 115
    {2829, P::StartMedia},   // 116 line to the pointer
    {},                      // 117
    {},                      // 118
    {2833, P::SizeAll},      // 119 press before a move
    {2833, P::SizeAll},      // 120 moving
    {2844, P::Default},      // 121
    {},                      // 122
    {2828, P::Default},      // 123
    {2842, P::Hourglass},    // 124 cloning
    {2843, P::Hourglass},    // 125 pasting
    {2845, P::Hourglass},    // 126
    {2847, P::Hourglass},    // 127
    {2848, P::Default},      // 128
    {2849, P::Hourglass},    // 129 palette update
    {2850, P::Hourglass},    // 130
    {},                      // 131 resizing
    {2835, P::Hourglass},    // 132 collecting
    {2852, P::StartMedia},   // 133 offpage connection
    {},                      // 134
    {2835, P::Hourglass},    // 135
    {2854, P::Hourglass},    // 136 undoing deletions
    {2858, P::Hourglass},    // 137
    {2856, P::Hourglass},    // 138
    {},                      // 139
    {2859, P::Default},      // 140 junction drag
    {2860, P::Hourglass},    // 141
    {2861, P::Default},      // 142
    {2833, P::Default},      // 143
    {2829, P::Default},      // 144
    {2483, P::Draw},         // 145 draw tool
    {2863, P::Hourglass},    // 146
    {2974, P::Hourglass},    // 147
    {2975, P::Hourglass},    // 148 sheet import
    {2980, P::Hourglass},    // 149
    {2857, P::Default},      // 150 inside reports
    {2851, P::Hourglass},    // 151 floor-plan import
    {2981, P::Hourglass},    // 152 autosave
    {2982, P::Default},      // 153 validation
    {3000, P::Hourglass},    // 154 printing
    {3179, P::Hourglass},    // 155 replacing a device
    {3180, P::Hourglass},    // 156
    {2402, P::Hourglass},    // 157 locked
    {3181, P::Hourglass},    // 158 fanning out
    {2859, P::Default},      // 159 new bend
    {2859, P::Default},      // 160 press on a segment
    {2827, P::Hourglass},    // 161 working
    {2828, P::Default},      // 162 marquee
    {2828, P::Default},      // 163
    {2828, P::Default},      // 164
}};
// Ties the table's length to the state codes: 100 + 65 - 1 = 164 must be the last code,
// ST_MarqueeArrange. A row added or dropped in the middle would shift every later state to a wrong
// mode word and pointer, and the build stops here instead.
static_assert(ST_Connect + int(kStateTable.size()) - 1 == ST_MarqueeArrange);

// The status-line message of the states that show one.
int statusTextOf(vb::Integer code) {
    switch (code) {
    case ST_ConnectOffpage:
        return 2853;
    case ST_UndoInProgress:
        return 2855;
    case ST_AutoSave:
        return 3790;
    // 0 tells SetState that the state has no status message, so the one on display stays.
    default:
        return 0;
    }
}

constexpr int kConnectCursorFirst = 100;
constexpr int kConnectCursorLast = 121; // one per media type 0 to 21

} // namespace

// The code less ST_Connect is the row's index: 113 gives row 13, the select tool with text 2828.
// The range is checked first, because a code below 100 would turn into a huge index once cast to
// size_t.
StateLook stateLook(vb::Integer code) {
    if (code < ST_Connect || code > ST_MarqueeArrange)
        return {};
    return kStateTable[size_t(code - ST_Connect)];
}

// Draws the cursor on the spot. An identifier outside 100 to 121 gives nothing, and mediaCursor
// then falls back to a plain crosshair.
std::optional<QCursor> connectCursor(int resourceId) {
    if (resourceId < kConnectCursorFirst || resourceId > kConnectCursorLast)
        return std::nullopt;
    // A crosshair with a plug in a colour of its own for each media type.
    const int type = resourceId - kConnectCursorFirst;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(15, 0, 15, 30);
    painter.drawLine(0, 15, 30, 15);
    // Spreads the 22 types evenly round the colour circle: type 0 has hue 0, type 11 has 11 * 360
    // / 22 = 180 and type 21 has 343. A change of kConnectCursorLast therefore recolours nearly
    // all types.
    const QColor plug =
        QColor::fromHsv((type * 360 / (kConnectCursorLast - kConnectCursorFirst + 1)) % 360, 220, 200);
    painter.setBrush(plug);
    painter.drawRect(19, 19, 10, 7);
    painter.drawLine(21, 26, 21, 30);
    painter.drawLine(27, 26, 27, 30);
    painter.end();
    // The hot spot is the point where the two lines of the crosshair meet, so a click lands at the
    // crossing and not at the plug.
    return QCursor(pixmap, 15, 15);
}

CanvasStates::CanvasStates(ModelContext &model) : m_model(model) {}

// The order matters: the state being left is dealt with first, then the new state's look is shown,
// and st_state changes only near the end. Until then the checks compare the old state with the
// code asked for.
void CanvasStates::SetState(vb::Integer code) {
    if (st_state == ST_Draw && code != ST_Draw)
        leaveDrawState();
    // While the results window is loaded every change is refused with a log line, and st_state and
    // st_meta both stay as they are. Callers get no answer, so they must read st_state to know
    // whether the change took place.
    if (st_state == ST_Validation && m_model.dialogs.booValidationLoaded()) {
        kv::LogMessage(QStringLiteral("cannot leave validation while results window is loaded."));
        return;
    }
    // A code with a base state is a tool choice: it is kept in st_meta, where ResetToBaseState
    // finds it again, and the base state is entered in its place. The base state itself must map
    // to 0, or this call would never end.
    if (const vb::Integer base = BaseStateOf(code)) {
        st_meta = code;
        SetState(base);
        return;
    }
    // The scale placement's instruction on the status line ends with the placement.
    const auto placingScale = [](vb::Integer state) {
        return state == ST_AddScaleStarting || state == ST_AddScaleInProgress;
    };
    // A step from the starting to the running placement keeps the instruction; only a change to a
    // state outside the two clears it.
    if (placingScale(st_state) && !placingScale(code))
        m_model.shell.ShowStatusMessage(QString());
    const StateLook look = stateLook(code);
    // A state without a mode word, such as 131 (resizing), leaves text, pointer and hourglass as
    // the state before it set them. It is still recorded and logged below.
    if (look.modeText != 0) {
        ShellServices &shell = m_model.shell;
        const int status = statusTextOf(code);
        // Autosave tells its message before the mode word and the hourglass appear; the other
        // states with a message tell it after them.
        if (code == ST_AutoSave)
            shell.ShowStatusMessage(kv::GetResString(status));
        shell.ShowModeText(kv::GetResString(look.modeText));
        showPointer(look.pointer);
        if (status != 0 && code != ST_AutoSave)
            shell.ShowStatusMessage(kv::GetResString(status));
    }
    // st_state is set before stateChanged(), so that whatever this calls already reads the new
    // state.
    st_state = code;
    kv::LogTrace(QStringLiteral("STATE: ") + StateName(code));
    stateChanged();
}

// Ends an operation from whatever state it is in. Marked objects are cleared only when a
// connection state is left, but a pending port is removed in every case.
void CanvasStates::ResetToBaseState() {
    if (st_state == ST_ConnectOffpage || st_state == ST_LineDrawMode || st_state == ST_GroupConnect ||
        st_state == ST_GroupCompletionInProgress)
        m_model.colMarkedObjects.ClearMarkedObjects();
    removePendingPort();
    // The waiting icon takes precedence over the tool. With no tool recorded that has a base state
    // the target is 0, and the present state simply stays.
    const vb::Integer target = booWaitIcon ? vb::Integer(ST_Working) : BaseStateOf(st_meta);
    if (target == 0)
        return;
    // An error while the base state is shown is passed over, so that commands can call this at
    // their end, also from their error handling.
    vb::ResumeNext([&] { SetState(target); });
}

// Both pointers go back to the arrow, as the draw state gave the drawing area a crosshair of its
// own. A failure there is passed over, so that the shapes are still saved.
void CanvasStates::leaveDrawState() {
    vb::ResumeNext([&] { setFormPointers(QCursor(Qt::ArrowCursor), QCursor(Qt::ArrowCursor)); });
    if (saveAllShapes)
        saveAllShapes();
}

void CanvasStates::setFormPointers(const QCursor &form, const QCursor &workArea) {
    QWidget *active = m_model.shell.ActiveForm();
    if (!active)
        return;
    active->setCursor(form);
    // The active form may be another kind of window; only a drawing form has a work area to set.
    if (auto *drawing = qobject_cast<frmChild *>(active))
        drawing->picWorkarea->setCursor(workArea);
}

QCursor CanvasStates::mediaCursor(vb::Integer mediaType) const {
    std::optional<QCursor> cursor;
    // Type 3 asks for resource 103. An error in the loader counts like a missing cursor: it is
    // traced and the crosshair serves instead.
    vb::ResumeNext([&] { cursor = loadCursor(kConnectCursorFirst + mediaType); });
    if (cursor)
        return *cursor;
    kv::LogTrace(QStringLiteral("cursor for media type %1 could not be loaded").arg(mediaType));
    return QCursor(Qt::CrossCursor);
}

// One wait pointer is held at most: a second hourglass state in a row adds none, so a single
// switch to another pointer ends it.
void CanvasStates::showScreenHourglass(bool on) {
    if (!on)
        m_screenHourglass.reset();
    else if (!m_screenHourglass)
        m_screenHourglass.emplace();
}

void CanvasStates::showPointer(StatePointer kind) {
    // Returns before the hourglass is touched, so an unchanged pointer also keeps a running
    // hourglass.
    if (kind == P::Unchanged)
        return;
    showScreenHourglass(kind == P::Hourglass);
    switch (kind) {
    case P::Unchanged:
        return;
    case P::Default:
        m_pointer = QCursor(Qt::ArrowCursor);
        break;
    case P::Hourglass:
        m_pointer = QCursor(Qt::WaitCursor);
        break;
    case P::IBeam:
        m_pointer = QCursor(Qt::IBeamCursor);
        break;
    case P::SizeWestEast:
        m_pointer = QCursor(Qt::SizeHorCursor);
        break;
    case P::SizeAll:
        m_pointer = QCursor(Qt::SizeAllCursor);
        break;
    case P::CurrentMedia:
        m_pointer = mediaCursor(m_model.Media.GetCurrentMedia());
        break;
    // A start item with media code 3017 gives type 3 and so resource 103; with no start item there
    // is no type to show, and the crosshair stands in.
    case P::StartMedia:
        // The media code's type: the code divided by 1000, the remainder dropped.
        m_pointer = objConnectionStart ? mediaCursor(vb::Integer(objConnectionStart->ActiveMedia / 1000))
                                       : QCursor(Qt::CrossCursor);
        break;
    case P::Draw:
        m_pointer = QCursor(Qt::ArrowCursor);
        // There may be no active sheet form.
        vb::ResumeNext([&] { setFormPointers(m_pointer, QCursor(Qt::CrossCursor)); });
        // Returns here because form and drawing area have just got different pointers.
        return;
    }
    // With no active form the pointer is only remembered in m_pointer.
    if (QWidget *form = m_model.shell.ActiveForm())
        form->setCursor(m_pointer);
}

} // namespace kvdesign
