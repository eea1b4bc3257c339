// ArrangeCommands.cpp - the arrange commands and the handle drags of a drawing form.
#include "design/canvas/ArrangeCommands.h"

#include "design/canvas/FrozenForm.h"
#include "design/canvas/cArrange.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/TraceGuard.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/Shape.h"

#include <QGuiApplication>
#include <iterator>

namespace kvdesign {

namespace {

// Connects a drawing form's arrange menu, align menu and arrange handles to the arranger the form
// holds. A menu command has the arranger compute new positions and then calls Place to apply them,
// with the form frozen meanwhile. A handle drag is tracked only through the shared st_state: a
// left press in ST_Select enters ST_MarqueeArrange, moves and the release act only in that state,
// and the release or a lost drag leaves it through ResetToBaseState. Errors in the commands and in
// the release are handled here and do not reach the caller.
constexpr const char *kArrangeCommandsProperty = "kvArrangeCommands";

} // namespace

// The form is the QObject parent, so this object is deleted with it and m_form stays valid. The
// property set here is what of() reads.
ArrangeCommands::ArrangeCommands(frmChild &form) : QObject(&form), m_form(form) {
    form.setProperty(kArrangeCommandsProperty, QVariant::fromValue<QObject *>(this));
    connect(form.arrangeHandle, &controls::ControlArrayBase::MouseDown, this,
            &ArrangeCommands::arrangeHandle_MouseDown);
    connect(form.arrangeHandle, &controls::ControlArrayBase::MouseMove, this,
            &ArrangeCommands::arrangeHandle_MouseMove);
    connect(form.arrangeHandle, &controls::ControlArrayBase::MouseUp, this,
            &ArrangeCommands::arrangeHandle_MouseUp);
    connect(form.arrangeHandle, &controls::ControlArrayBase::DragLost, this,
            &ArrangeCommands::arrangeHandle_DragLost);
    form.addIndexedCommand(QStringLiteral("miMarqueeArrange_Click"),
                           [this](int index) { miMarqueeArrange_Click(index); });
    form.addIndexedCommand(QStringLiteral("miMarqueeAlign_Click"),
                           [this](int index) { miMarqueeAlign_Click(index); });
}

ArrangeCommands *ArrangeCommands::of(const frmChild &form) {
    // Without the property the value is a null pointer, and the cast keeps it null. A dynamic_cast
    // is used because the class has no Q_OBJECT macro, which qobject_cast needs.
    return dynamic_cast<ArrangeCommands *>(form.property(kArrangeCommandsProperty).value<QObject *>());
}

// Null when the form has no arranger or holds another kind of object, so callers test the result
// before using it.
cArrange *ArrangeCommands::arranger() const {
    return dynamic_cast<cArrange *>(m_form.Arranger.get());
}

bool ArrangeCommands::ArrangeCanUndo() const {
    return m_form.Arranger && m_form.Arranger->CanUndo();
}

// Runs after the items have moved, or after a lost drag, so that the handles are shown around
// where the items are now.
void ArrangeCommands::refreshSelection() {
    if (m_form.SheetWindow)
        m_form.SheetWindow->intAddToSelectedItems(nullptr, false, false, true, false);
    if (cArrange *a = arranger())
        a->Show(true);
}

void ArrangeCommands::miMarqueeArrange_Click(int Index) {
    KV_TRACE(u"MDICHILD", u"+miMarqueeArrange_Click");
    States &states = m_form.context().states();
    try {
        cArrange *a = arranger();
        // This return comes before SetState, so there is no working state to undo.
        if (!a || !m_form.SheetWindow)
            return;
        states.SetState(ST_Working);
        {
            // The inner block ends the freeze before the state is reset; on an error, unwinding
            // ends it before the handler runs.
            const FrozenForm frozen(m_form);
            // An index outside the five layouts arranges nothing, but Place and the refresh still
            // run.
            if (Index >= alVertical && Index <= alInCircle)
                a->arrange(eArrangeLayout(Index));
            a->Place();
            refreshSelection();
        }
        states.ResetToBaseState();
    } catch (...) {
        kvTrace.handleError();
        // Repeated here because an error skips the reset above, and the form would otherwise stay
        // in ST_Working.
        states.ResetToBaseState();
    }
}

void ArrangeCommands::miMarqueeAlign_Click(int Index) {
    KV_TRACE(u"MDICHILD", u"+miMarqueeAlign_Click");
    cArrange *a = arranger();
    if (!a)
        return;
    // Override cursors stack, so each set needs one restore. It is set after the early return and
    // restored after the try, whose handler catches everything.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const FrozenForm frozen(m_form);
        // By the menu's order of the alignments.
        static void (cArrange::*const aligns[])() = {&cArrange::alignTops,    &cArrange::alignCenters,
                                                     &cArrange::alignBottoms, &cArrange::alignLefts,
                                                     &cArrange::alignMiddles, &cArrange::alignRights};
        // The index is the position in the table, so 3 calls alignLefts; any other index goes
        // straight to Place.
        if (Index >= 0 && Index < int(std::size(aligns)))
            (a->*aligns[Index])();
        a->Place();
    } catch (...) {
        kvTrace.handleError();
    }
    QGuiApplication::restoreOverrideCursor();
}

void ArrangeCommands::arrangeHandle_MouseDown(int, int Button, int, vb::Single, vb::Single) {
    // Pressing a handle on a form that is not the current one first shows its sheet window.
    if (m_form.context().currentDrawingForm != &m_form && m_form.SheetWindow)
        m_form.SheetWindow->Show();
    States &states = m_form.context().states();
    // A press in another state or with another button starts no drag, so the later moves and
    // release are ignored.
    if (states.st_state == ST_Select && Button == controls::vbLeftButton) {
        states.SetState(ST_MarqueeArrange);
        m_form.shpSelected->ZOrder(0);
    }
}

void ArrangeCommands::arrangeHandle_MouseMove(int Index, int Button, int, vb::Single X, vb::Single Y) {
    cArrange *a = arranger();
    // The last argument is false while the pointer moves and true for the one call on release.
    if (a && m_form.context().states().st_state == ST_MarqueeArrange && Button == controls::vbLeftButton)
        a->HandleMove(Index, X, Y, false);
}

void ArrangeCommands::arrangeHandle_MouseUp(int Index, int, int, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+arrangeHandle_MouseUp");
    States &states = m_form.context().states();
    cArrange *a = arranger();
    if (a && states.st_state == ST_MarqueeArrange)
        try {
            // Leaving ST_MarqueeArrange first means that mouse moves arriving during the resize
            // are ignored.
            states.SetState(ST_Working);
            a->HandleMove(Index, X, Y, true);
            {
                const FrozenForm frozen(m_form);
                const controls::Shape &box = *m_form.shpSelected;
                // The rectangle is read after the final HandleMove, so the arranger gets the
                // bounds at the point of release.
                a->Resize(vb::Single(box.Left()), vb::Single(box.Top()), vb::Single(box.Width()),
                          vb::Single(box.Height()));
                refreshSelection();
            }
            states.ResetToBaseState();
        } catch (...) {
            kvTrace.handleError();
            states.ResetToBaseState();
        }
    m_form.context().shell().RefreshMenuState();
}

void ArrangeCommands::arrangeHandle_DragLost(int) {
    States &states = m_form.context().states();
    // After a handled release the state is no longer ST_MarqueeArrange, so a late DragLost changes
    // nothing.
    if (states.st_state != ST_MarqueeArrange)
        return;
    // The rectangle that followed the pointer goes back around the selection, with its
    // handles, and the sheet leaves the drag.
    refreshSelection();
    states.ResetToBaseState();
    m_form.context().shell().RefreshMenuState();
}

} // namespace kvdesign
