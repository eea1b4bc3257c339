// SheetGestures.cpp - how the handlers reach a drawing form's controls and keys, and
// what the work-area, item and key handlers share (the work area: WorkAreaGestures.cpp,
// items: ItemGestures.cpp and ItemMove.cpp, keys: KeyboardGestures.cpp).
#include "design/canvas/SheetGestures.h"

#include "design/canvas/ArrangeCommands.h"
#include "design/canvas/BackgroundCommands.h"
#include "design/canvas/ClipboardCommands.h"
#include "design/canvas/CollectionCommands.h"
#include "design/canvas/DeleteCommands.h"
#include "design/canvas/DeviceMorphCommands.h"
#include "design/canvas/MediaCommands.h"
#include "design/canvas/MediaGestures.h"
#include "design/canvas/PictureCommands.h"
#include "design/canvas/PortCommands.h"
#include "design/canvas/ScaleCommands.h"
#include "design/canvas/ShapeCommands.h"
#include "design/canvas/SheetCommands.h"
#include "design/canvas/SheetDrops.h"
#include "design/canvas/SheetOleDrags.h"
#include "design/canvas/WirePointEvents.h"
#include "design/canvas/cArrange.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/CanvasStates.h"
#include "design/canvas/ConnectGestures.h"
#include "design/canvas/FreeDrawing.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/modResource.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/Overlay.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"

#include <QElapsedTimer>
#include <QGraphicsLineItem>
#include <QKeyEvent>

namespace kvdesign {

CanvasNeighbours::~CanvasNeighbours() = default;

CanvasContext::CanvasContext(SheetContext &sheets_)
    : sheets(sheets_), neighbours(&m_none), replacer(&formDeviceReplacer()), protocols(&m_noProtocols),
      dragSources(&m_noDragSources), floorPlans(&m_noFloorPlans) {
    // Held by shared_ptr because a std::function must be copyable: copies of clock share one timer
    // and keep it alive. The clock gives milliseconds since this context was made, not the time of
    // day.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    clock = [started] { return started->elapsed(); };
    runDrag = SheetOleDrags::runProgramDrag;
}

// Hooks the canvas into the sheet context. The lambdas keep a pointer to this context, so it must
// live as long as the sheet context can call them.
void CanvasContext::attach() {
    sheets.backgrounds = &backgrounds;
    sheets.newArranger = [](frmChild &form) -> std::unique_ptr<Arranger> { return initArranger(form); };
    // The handlers are created without keeping a pointer: those given the form as parent, such as
    // SheetGestures and SheetDrops, are deleted with it and found again through their static of.
    sheets.formAttachers.push_back([this](frmChild &form) {
        new SheetGestures(form, *this);
        new SheetCommands(form);
        new ArrangeCommands(form);
        new SheetDrops(form, *this);
        new SheetOleDrags(form, *this); // after SheetDrops: it sees the drags first
        new DeleteCommands(form, *this);
        new ClipboardCommands(form, *this);
        new CollectionCommands(form);
        new DeviceMorphCommands(form);
        new PortCommands(form);
        new MediaGestures(form, *this);
        new MediaCommands(form, *this);
        new ShapeCommands(form, *this);
        new PictureCommands(form);
        new WirePointEvents(form, *this);
        new BackgroundCommands(form, *this);
        new ScaleCommands(form, *this);
    });
    // The hook exists in CanvasStates alone; with another kind of States the cast gives null and
    // nothing is set.
    if (auto *states = dynamic_cast<CanvasStates *>(&sheets.states()))
        states->saveAllShapes = [this] { FreeDrawing::SaveAllShapes(sheets); };
}

SheetGestures::SheetGestures(frmChild &form, CanvasContext &canvas)
    : QObject(&form), m_form(form), m_canvas(canvas),
      m_overlay(new controls::OverlayLayer(form.picWorkarea)) {
    // SheetGestures::of searches for this same text.
    setObjectName(QStringLiteral("SheetGestures"));
    m_connect = std::make_unique<ConnectGestures>(form, canvas, *this);
    using controls::Control;
    using controls::ControlArrayBase;
    controls::PictureBox *area = form.picWorkarea;
    // The drawing area is a single control, so its signals carry no index; those of the control
    // arrays below put the index first.
    connect(area, &Control::MouseDown, this,
            [this](int b, int s, float x, float y) { picWorkarea_MouseDown(b, s, x, y); });
    connect(area, &Control::MouseMove, this,
            [this](int b, int s, float x, float y) { picWorkarea_MouseMove(b, s, x, y); });
    connect(area, &Control::MouseUp, this,
            [this](int b, int s, float x, float y) { picWorkarea_MouseUp(b, s, x, y); });
    connect(area, &Control::DblClick, this, [this] { picWorkarea_DblClick(); });

    connect(form.imgDevice, &ControlArrayBase::MouseDown, this, &SheetGestures::imgDevice_MouseDown);
    connect(form.imgDevice, &ControlArrayBase::MouseMove, this, &SheetGestures::imgDevice_MouseMove);
    connect(form.imgDevice, &ControlArrayBase::MouseUp, this, &SheetGestures::imgDevice_MouseUp);
    connect(form.imgDevice, &ControlArrayBase::DblClick, this, &SheetGestures::imgDevice_DblClick);
    // The labels of locked items lie among the item controls and have handlers of their own, so a
    // press on one is not lost.
    connect(form.lblLocked, &ControlArrayBase::MouseDown, this, &SheetGestures::lblLocked_MouseDown);
    connect(form.lblLocked, &ControlArrayBase::MouseMove, this, &SheetGestures::lblLocked_MouseMove);
    connect(form.lblLocked, &ControlArrayBase::MouseUp, this, &SheetGestures::lblLocked_MouseUp);
    connect(form.lblLocked, &ControlArrayBase::DblClick, this, &SheetGestures::lblLocked_DblClick);

    // Media lines take no mouse of their own: their events are the drawing area's. A line
    // keeps its ends in the drawing area's twips, so its points need no translation.
    for (controls::ControlArrayBase *lines :
         {static_cast<ControlArrayBase *>(form.Line1), static_cast<ControlArrayBase *>(form.Line2)}) {
        // The leading index is dropped: which line was hit is left for the drawing area's handler
        // to find from the point.
        connect(lines, &ControlArrayBase::MouseDown, this,
                [this](int, int b, int s, float x, float y) { picWorkarea_MouseDown(b, s, x, y); });
        connect(lines, &ControlArrayBase::MouseMove, this,
                [this](int, int b, int s, float x, float y) { picWorkarea_MouseMove(b, s, x, y); });
        connect(lines, &ControlArrayBase::MouseUp, this,
                [this](int, int b, int s, float x, float y) { picWorkarea_MouseUp(b, s, x, y); });
        connect(lines, &ControlArrayBase::DblClick, this, [this](int) { picWorkarea_DblClick(); });
    }

    // The form sees every key before its controls.
    form.installEventFilter(this);
    // The view is filtered too, as keys go to whichever widget has the focus and it would
    // otherwise use the arrow keys to scroll.
    form.vsViewPort1->view()->installEventFilter(this);

    form.addCommand(QStringLiteral("miEditSelectAll_Click"), [this] { miEditSelectAll_Click(); });
}

// Defined here, where ConnectGestures is a complete type, as the unique_ptr that holds it needs
// when it is destroyed.
SheetGestures::~SheetGestures() = default;

SheetGestures *SheetGestures::of(const frmChild &form) {
    return form.findChild<SheetGestures *>(QStringLiteral("SheetGestures"), Qt::FindDirectChildrenOnly);
}

bool SheetGestures::eventFilter(QObject *watched, QEvent *event) {
    // Everything except key presses and releases goes its usual way.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto &key = static_cast<const QKeyEvent &>(*event);
    const int code = controls::vbKeyCode(key);
    // A key without a code in this scheme is not taken, so Qt delivers it as usual.
    if (code == 0)
        return false;
    if (event->type() == QEvent::KeyPress) {
        Form_KeyDown(code, controls::vbShiftOf(key));
    } else {
        // A release goes to two handlers, the form's first and then the drawing area's; a press
        // goes to the form's alone.
        Form_KeyUp(code, controls::vbShiftOf(key));
        picWorkarea_KeyUp(code, controls::vbShiftOf(key));
    }
    // The form has taken the key: it neither scrolls the view nor moves the focus, nor
    // reaches the form a second time.
    return true;
}

// --- what the handlers share ---

cSheetWindow *SheetGestures::window() const {
    return m_form.SheetWindow;
}

ShellServices &SheetGestures::shell() const {
    return m_canvas.sheets.shell();
}

States &SheetGestures::states() const {
    return m_canvas.sheets.states();
}

vb::Integer SheetGestures::state() const {
    return states().st_state;
}

void SheetGestures::setState(vb::Integer code) {
    states().SetState(code);
}

cScreenObject *SheetGestures::itemOfControl(const controls::Control *control) const {
    // Accepts a null control and a form without a window, and gives null for both, so callers have
    // one result to test.
    cSheetWindow *w = window();
    return w && control ? w->itemOfControl(control) : nullptr;
}

cScreenObject *SheetGestures::firstSelected() const {
    cSheetWindow *w = window();
    // The collection counts from 1, so Item(1) is the first; the count is tested before because an
    // empty selection has no such item.
    return w && w->SelectedItems.Count() > 0 ? w->SelectedItems.Item(1) : nullptr;
}

const controls::RubberBand *SheetGestures::rubberBand() const {
    // A hidden band counts as none, so the object can be kept between drags without looking like a
    // running one.
    return m_band && m_band->isVisible() ? m_band : nullptr;
}

QList<QGraphicsLineItem *> SheetGestures::dragLines() const {
    return m_dragLines;
}

void SheetGestures::showSelectionCount() {
    // One item and several have different texts, the latter with the number. With nothing selected
    // the status line is cleared, except on a form that uses map locations, where the text stays.
    // The window must exist here.
    const qsizetype count = window()->SelectedItems.Count();
    if (count == 1)
        shell().ShowStatusMessage(kv::GetResString(2600));
    else if (count > 1)
        shell().ShowStatusMessage(kv::GetResString(2527, {QString::number(count)}));
    else if (!m_form.UseMapLocations)
        shell().ShowStatusMessage(QString());
}

void SheetGestures::updateArranger(bool attach) {
    if (!m_form.Arranger)
        return;
    // The window is handed over before UpdateSelect, so that the arranger reads the selection of
    // the right one.
    if (attach)
        m_form.Arranger->setSheetWindow(window());
    m_form.Arranger->UpdateSelect();
}

void SheetGestures::activate() {
    // Nothing happens when this form is already the current one or has no window, so handlers may
    // call this freely at their start.
    if (m_canvas.sheets.currentDrawingForm != &m_form && window())
        window()->Show();
}

} // namespace kvdesign
