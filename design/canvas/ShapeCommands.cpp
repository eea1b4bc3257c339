// ShapeCommands.cpp - creating, resizing, stacking and deleting the freeform shapes of a
// drawing form.
#include "design/canvas/ShapeCommands.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/DrawingValues.h"
#include "design/canvas/SheetGestures.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cShape.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "platform/controls/Colors.h"
#include "platform/controls/Overlay.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

#include <QGraphicsLineItem>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace kvdesign {

namespace {

// The constructor stores the object on the form under this dynamic property and of() reads it
// back, so both must keep using the same key.
constexpr const char *kShapeCommandsProperty = "kvShapeCommands";
// Added to a handle's Left and Top while it is dragged, so the moving corner is counted from a
// point 45 units inside the handle and not from its top left edge.
constexpr double kHandleHalf = 45;

// Decides which outline a drag shows: a line gets a dotted line between its two ends, any other
// control a rubber band box.
bool isLine(const controls::Control &control) {
    return qobject_cast<const controls::Line *>(&control) != nullptr;
}

// A square or circle keeps its corner squared while it is resized.
bool keepsSquare(const controls::Control &control) {
    // The cast gives nullptr for a Line, so a line is never squared.
    const auto *shape = qobject_cast<const controls::Shape *>(&control);
    return shape && (shape->ShapeValue() == controls::Shape::vbShapeSquare ||
                     shape->ShapeValue() == controls::Shape::vbShapeCircle);
}

// An element of a control array is logged under the array's name, a single control under its own
// object name, each followed by the index, as in name(3).
QString describe(const controls::Control &control) {
    const QString name = control.array() ? control.array()->Name() : control.objectName();
    return QStringLiteral("%1(%2)").arg(name).arg(control.Index());
}

// Logs the entries in collection order, which is the stacking order from back to front. Positions
// count from 1, like the position restack hands to AddBefore.
void traceCollection(const cSheetWindow &window, const QString &lead) {
    const qsizetype count = window.ShapesCollection.Count();
    qsizetype position = 0;
    for (const std::shared_ptr<cShape> &shape : window.ShapesCollection) {
        ++position;
        kv::LogTrace(QStringLiteral("%1%2 of %3: %4 %5 %6")
                         .arg(lead)
                         .arg(position)
                         .arg(count)
                         .arg(shape->ID)
                         .arg(shape->Index)
                         .arg(shape->getName()));
    }
}

} // namespace

// The gesture's hook of the drawing area: a shape of the tool in the program's style.
void CanvasNeighbours::Create_Shape(frmChild &form, int tool, vb::Single x1, vb::Single y1, vb::Single x2,
                                    vb::Single y2) {
    // A form that carries no ShapeCommands ignores the gesture.
    if (ShapeCommands *commands = ShapeCommands::of(form))
        commands->createWithTool(tool, x1, y1, x2, y2);
}

void CanvasNeighbours::DeleteCurrentShape(frmChild &form) {
    if (ShapeCommands *commands = ShapeCommands::of(form))
        commands->miShapeDelete_Click();
}

// The form is the QObject parent and so destroys this object with itself. The canvas is kept by
// reference and must outlive it. The stacking commands read objCurrentShape when they run, not
// when they are registered, so they act on whatever shape is current at that moment.
ShapeCommands::ShapeCommands(frmChild &form, CanvasContext &canvas)
    : QObject(&form), m_form(form), m_canvas(canvas) {
    form.setProperty(kShapeCommandsProperty, QVariant::fromValue<QObject *>(this));
    form.addCommand(QStringLiteral("miShapeDelete_Click"), [this] { miShapeDelete_Click(); });
    // The drawing toolbar's stacking tools act on the current shape.
    form.addCommand(QStringLiteral("ShapeToFront"),
                    [this] { ShapeToFront(m_canvas.drawing.objCurrentShape); });
    form.addCommand(QStringLiteral("ShapeToBack"), [this] { ShapeToBack(m_canvas.drawing.objCurrentShape); });
    // The connections are made on the control array, so one set of slots serves its handles, and
    // Index tells which one was hit.
    auto *handles = form.ShapeHandle;
    connect(handles, &controls::ControlArrayBase::MouseDown, this, &ShapeCommands::ShapeHandle_MouseDown);
    connect(handles, &controls::ControlArrayBase::MouseMove, this, &ShapeCommands::ShapeHandle_MouseMove);
    connect(handles, &controls::ControlArrayBase::MouseUp, this, &ShapeCommands::ShapeHandle_MouseUp);
}

ShapeCommands *ShapeCommands::of(const frmChild &form) {
    // A form without the property yields a null QObject pointer, and the cast passes that on as
    // nullptr. The class declares no Q_OBJECT, hence dynamic_cast and not qobject_cast.
    return dynamic_cast<ShapeCommands *>(form.property(kShapeCommandsProperty).value<QObject *>());
}

cSheetWindow *ShapeCommands::window() const {
    return m_form.SheetWindow;
}

bool ShapeCommands::drawing() const {
    return m_canvas.sheets.states().st_state == ST_Draw;
}

// objCurrentShape is shared through the canvas and may lie on another form. Such a shape counts as
// none here, so a drag cannot resize it with this form's coordinates.
controls::Control *ShapeCommands::currentShape() const {
    controls::Control *current = m_canvas.drawing.objCurrentShape;
    return current && frmChild::fromControl(current) == &m_form ? current : nullptr;
}

// Checks that the element is loaded before indexing the array; the mouse methods give up on
// nullptr.
controls::Image *ShapeCommands::handle(int Index) const {
    return m_form.ShapeHandle->isLoaded(Index) ? (*m_form.ShapeHandle)[Index] : nullptr;
}

// --- creating ---

controls::Control *ShapeCommands::Create_Shape(vb::Integer shapeType, vb::Single x1, vb::Single y1,
                                               vb::Single x2, vb::Single y2, vb::Integer lineStyle,
                                               vb::Integer lineWidth, vb::Long lineColor, vb::Integer fill,
                                               vb::Long fillColor, bool selected,
                                               std::optional<bool> handlesVisible) {
    KV_TRACE(u"MDICHILD", u"+Create_Shape");
    // Declared outside the try so that the catch block can still reach a control that was created
    // before the error.
    controls::Control *made = nullptr;
    try {
        const QColor border = controls::fromVbColor(lineColor);
        // A line keeps its two ends in the order given, so its direction survives. The fill
        // arguments have no effect on it.
        if (shapeType == -1) {
            controls::Line *line = m_form.NewLine();
            made = line;
            line->setLine(QLineF(x1, y1, x2, y2));
            line->setBorderStyle(lineStyle);
            line->setBorderWidth(lineWidth);
            line->setBorderColor(border);
            m_form.Load_Handles(*line, selected, handlesVisible);
            line->setVisible(true);
            m_form.AddToShapeCollection(*line);
            return line;
        }
        controls::Shape *shape = m_form.NewShape();
        made = shape;
        shape->setShape(shapeType);
        shape->setBorderStyle(lineStyle);
        shape->setBorderWidth(lineWidth);
        shape->setBorderColor(border);
        shape->setBackStyle(fill);
        shape->setBackColor(controls::fromVbColor(fillColor));
        // The corners may come in any order. From (500, 300) and (200, 900) follow left 200, top
        // 300, width 300 and height 600.
        const vb::Single left = std::min(x1, x2), top = std::min(y1, y2);
        const vb::Single width = std::abs(x1 - x2), height = std::abs(y1 - y2);
        if (shapeType == 1 || shapeType == 3)
            kv::LogTrace(QStringLiteral("creating a %1 with coordinates %2, %3, %4, %5")
                             .arg(shapeType == 1 ? QStringLiteral("square") : QStringLiteral("circle"))
                             .arg(left)
                             .arg(top)
                             .arg(width)
                             .arg(height));
        shape->Move(left, top, width, height);
        m_form.Load_Handles(*shape, selected, handlesVisible);
        // Shown only after style, position and handles are set, and entered in the collection
        // last, so an error while loading the handles leaves no entry behind.
        shape->setVisible(true);
        kv::LogTrace(
            QStringLiteral("creating shape %1 and adding it to the shapes collection!").arg(shape->Index()));
        m_form.AddToShapeCollection(*shape);
        return shape;
    } catch (const vb::VbError &e) {
        // Only a VbError ends as a log line and nullptr; other exceptions travel on to the caller.
        kv::LogMessage(QStringLiteral("Error %1 creating shape -- %2").arg(e.number()).arg(e.description()));
        // What was loaded for the failed shape goes again, so that nothing half-made stays.
        if (made)
            vb::ResumeNext([&] { m_form.unloadShapeControls(*made); });
        return nullptr;
    }
}

controls::Control *ShapeCommands::createWithTool(int tool, vb::Single x1, vb::Single y1, vb::Single x2,
                                                 vb::Single y2) {
    // Below -1 means the tool draws no shape. The value -1 itself must pass, since it stands for a
    // line.
    const int type = shapeTypeOfTool(tool);
    if (type < -1)
        return nullptr;
    // The stored line style and width count from 0 and the control's from 1, so a stored style of
    // 0 becomes border style 1. The fill flag turns into back style 1 or 0.
    const DrawingValues &style = m_canvas.drawing;
    controls::Control *made =
        Create_Shape(vb::Integer(type), x1, y1, x2, y2, vb::Integer(style.intDrawLineStyle + 1),
                     vb::Integer(style.intDrawLineWidth + 1), style.lngDrawLineColor,
                     style.booDrawFill ? 1 : 0, style.lngDrawFillColor);
    // When creation fails, the shape that was current before stays current.
    if (made)
        m_canvas.drawing.objCurrentShape = made;
    return made;
}

// --- stacking ---

void ShapeCommands::restack(controls::Control *control, bool toFront) {
    // With one entry or none there is no order to change.
    cSheetWindow *w = window();
    if (!control || !w || w->ShapesCollection.Count() <= 1)
        return;
    const QString key = cShape::keyOf(*control);
    const std::optional<std::shared_ptr<cShape>> entry = w->ShapesCollection.Find(key);
    if (!entry)
        return;
    kv::LogTrace((toFront ? QStringLiteral("in ShapeToFront -- removing from shapes collection ")
                          : QStringLiteral("removing from shapes collection ")) +
                 key + QStringLiteral(": ") + describe(*control));
    // The local entry holds its own shared pointer, so the cShape survives its removal until it is
    // added again under the same key.
    w->ShapesCollection.Remove(key);
    traceCollection(*w, QStringLiteral("after remove, this is the shapes collection -- entry "));
    if (toFront) {
        kv::LogTrace(QStringLiteral("ShapetoFront: adding to the end of the shapes collection ") +
                     describe(*control));
        w->ShapesCollection.Add(*entry, key);
    } else {
        kv::LogTrace(QStringLiteral("adding to beginning of shapes collection ") + describe(*control));
        // Position 1 is the start of the collection, the bottom of the stack. With A, B, C,
        // sending C to the back gives C, A, B; bringing A to the front gives B, C, A.
        w->ShapesCollection.AddBefore(*entry, 1, key);
    }
    // Must follow the insertion, so that the reordering works on a collection that is complete
    // again.
    w->Reorder(false);
    if (toFront)
        traceCollection(*w, QStringLiteral("this is the shapes collection -- entry "));
}

void ShapeCommands::ShapeToFront(controls::Control *control) {
    KV_TRACE(u"MDICHILD", u"+ShapeToFront");
    try {
        restack(control, true);
    } catch (...) {
        kvTrace.handleError();
    }
}

void ShapeCommands::ShapeToBack(controls::Control *control) {
    KV_TRACE(u"MDICHILD", u"+ShapeToBack");
    try {
        restack(control, false);
    } catch (...) {
        kvTrace.handleError();
    }
}

// --- deleting ---

void ShapeCommands::Delete_Shape(controls::Control *control) {
    if (!control)
        return;
    // The current shape may belong to another form, whose own collection and handles have to be
    // cleaned up. The call is passed to that form's commands, where owner equals the form and the
    // recursion ends.
    frmChild *owner = frmChild::fromControl(control);
    if (owner && owner != &m_form) {
        if (ShapeCommands *commands = of(*owner))
            commands->Delete_Shape(control);
        return;
    }
    if (cSheetWindow *w = window()) {
        // The key is derived from the control, so the record and the collection entry are dealt
        // with before the controls are unloaded.
        const QString key = cShape::keyOf(*control);
        if (const std::optional<std::shared_ptr<cShape>> entry = w->ShapesCollection.Find(key)) {
            if (const kvf::ForeignObjectPtr record = (*entry)->kfwShape()) {
                try {
                    // A VbError from the record is logged and does not stop the deletion: the
                    // entry and the controls are still removed.
                    record->Delete();
                } catch (const vb::VbError &e) {
                    kv::LogMessage(QStringLiteral("error deleting drawing element -- %1: %2")
                                       .arg(e.number())
                                       .arg(e.description()));
                }
            }
            w->ShapesCollection.Remove(key);
        }
    }
    m_form.unloadShapeControls(*control);
    // Cleared once the control is unloaded, so no later command reaches it, and before the
    // refresh, so the tools see that no shape is current.
    m_canvas.drawing.objCurrentShape = nullptr;
    m_canvas.sheets.shell().RefreshDrawTools();
}

void ShapeCommands::miShapeDelete_Click() {
    KV_TRACE(u"MDICHILD", u"+miShapeDelete_Click");
    try {
        Delete_Shape(m_canvas.drawing.objCurrentShape);
    } catch (...) {
        kvTrace.handleError();
    }
}

// --- the handles ---

void ShapeCommands::showOutline(bool line) {
    // Without gestures there is no overlay to draw on. The drag then runs without an outline, as
    // the corner fields are kept by the callers.
    SheetGestures *gestures = SheetGestures::of(m_form);
    if (!gestures)
        return;
    if (line) {
        if (!m_line) {
            // Created on the first drag and reused afterwards; the overlay owns it as its parent
            // item. Pen width 0 is cosmetic in Qt: one pixel wide at any zoom.
            m_line = new QGraphicsLineItem(&gestures->overlay());
            m_line->setPen(QPen(Qt::black, 0, Qt::DotLine));
        }
        m_line->setLine(sngShapeX1, sngShapeY1, sngShapeX2, sngShapeY2);
        m_line->show();
    } else {
        if (!m_box)
            m_box = gestures->overlay().newRubberBand();
        m_box->setRect(QRectF(QPointF(sngShapeX1, sngShapeY1), QPointF(sngShapeX2, sngShapeY2)));
        m_box->show();
    }
}

void ShapeCommands::hideOutline() {
    if (m_box)
        m_box->hide();
    if (m_line)
        m_line->hide();
}

// Limits a point to the work area: an x of -50 becomes 0, and one beyond ScaleWidth becomes
// ScaleWidth.
QPointF ShapeCommands::keptInside(double x, double y) const {
    return {std::clamp(x, 0.0, m_form.picWorkarea->ScaleWidth()),
            std::clamp(y, 0.0, m_form.picWorkarea->ScaleHeight())};
}

void ShapeCommands::ShapeHandle_MouseDown(int Index, int Button, int, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+ShapeHandle_MouseDown");
    try {
        controls::Image *h = handle(Index);
        if (!drawing() || !h)
            return;
        if (m_canvas.sheets.currentDrawingForm != &m_form && window())
            window()->Show();
        // The handles are hidden through the form the old shape lies on, which need not be this
        // one.
        if (controls::Control *current = m_canvas.drawing.objCurrentShape)
            if (frmChild *form = frmChild::fromControl(current))
                form->Show_ShapeHandles(*current, false);
        controls::Control *owner = m_form.handleOwner(*h);
        if (!owner)
            return;
        // Any button makes the handle's shape current, but only the left one goes on to start a
        // drag. A right press thus selects the shape, and its menu follows on release.
        m_canvas.drawing.objCurrentShape = owner;
        m_canvas.sheets.shell().RefreshDrawTools();
        m_form.Show_ShapeHandles(*owner, true);
        if (Button != controls::vbLeftButton)
            return;
        sngHandleGrabX = X;
        sngHandleGrabY = Y;
        booSizingShape = true;
        // The corner opposite the pressed handle stays fixed for the whole drag; the second corner
        // starts at the pointer.
        const QPointF fixed = m_form.Opposite_Corner(*h);
        sngShapeX1 = vb::Single(fixed.x());
        sngShapeY1 = vb::Single(fixed.y());
        sngShapeX2 = vb::Single(h->Left() + X);
        sngShapeY2 = vb::Single(h->Top() + Y);
        showOutline(isLine(*owner));
    } catch (...) {
        kvTrace.handleError();
    }
}

void ShapeCommands::ShapeHandle_MouseMove(int Index, int, int, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+ShapeHandle_MouseMove");
    try {
        controls::Image *h = handle(Index);
        controls::Control *shape = currentShape();
        if (!drawing() || !booSizingShape || !shape || !h)
            return;
        // The handle itself stays put during the drag, so its Left and Top are a steady base. With
        // Left 1000, a grab at 30 and the pointer now at 80, x is 1000 + 45 + 80 - 30 = 1095.
        double x = h->Left() + kHandleHalf + X - sngHandleGrabX;
        double y = h->Top() + kHandleHalf + Y - sngHandleGrabY;
        // The point is limited to the work area before it is squared against the fixed corner. For
        // other shapes and lines the outline follows the pointer unlimited, and the limit is
        // applied on release.
        if (keepsSquare(*shape)) {
            const QPointF inside = keptInside(x, y);
            const QPointF squared = frmChild::SquareIt(inside.x(), inside.y(), sngShapeX1, sngShapeY1);
            x = squared.x();
            y = squared.y();
        }
        sngShapeX2 = vb::Single(x);
        sngShapeY2 = vb::Single(y);
        showOutline(isLine(*shape));
    } catch (...) {
        kvTrace.handleError();
    }
}

void ShapeCommands::ShapeHandle_MouseUp(int Index, int Button, int, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+ShapeHandle_MouseUp");
    try {
        // Read and cleared before any return, so a release ends the drag even when the handle or
        // the shape is gone.
        const bool sizing = booSizingShape;
        booSizingShape = false;
        controls::Image *h = handle(Index);
        if (!drawing() || !h)
            return;
        controls::Control *shape = currentShape();
        // A release without a drag only matters for the right button, which opens the shape menu.
        if (!sizing || !shape) {
            if (Button == controls::vbRightButton)
                m_canvas.sheets.shell().Popup(PopupMenu::mnuShape, &m_form, -1, 0);
            return;
        }
        hideOutline();
        if (auto *line = qobject_cast<controls::Line *>(shape)) {
            const QPointF inside = keptInside(h->Left() + kHandleHalf + X, h->Top() + kHandleHalf + Y);
            const QPointF moving(inside.x() - sngHandleGrabX, inside.y() - sngHandleGrabY);
            QLineF ends = line->line();
            // The end that equals the fixed corner stays and the other one moves. For a line from
            // (100, 100) to (500, 300) with (100, 100) fixed, only P2 changes, so the direction of
            // the line is kept.
            if (ends.x1() == sngShapeX1 && ends.y1() == sngShapeY1)
                ends.setP2(moving);
            else
                ends.setP1(moving);
            line->setLine(ends);
        } else if (keepsSquare(*shape)) {
            // Takes the corner last squared by the mouse move, so the shape lands where the
            // outline was. With (800, 600) fixed and (500, 900) moving, normalizing gives left
            // 500, top 600 and sides of 300.
            const QRectF box =
                QRectF(QPointF(sngShapeX1, sngShapeY1), QPointF(sngShapeX2, sngShapeY2)).normalized();
            shape->Move(box.left(), box.top(), box.width(), box.height());
        } else {
            const QPointF moving = keptInside(h->Left() + kHandleHalf + X - sngHandleGrabX,
                                              h->Top() + kHandleHalf + Y - sngHandleGrabY);
            // Normalizing keeps width and height from going negative when the pointer has crossed
            // the fixed corner.
            const QRectF box = QRectF(QPointF(sngShapeX1, sngShapeY1), moving).normalized();
            shape->Move(box.left(), box.top(), box.width(), box.height());
        }
        // Comes last, because the handles are placed around the shape's new geometry.
        m_form.Move_ShapeHandles(*shape);
    } catch (...) {
        kvTrace.handleError();
    }
}

} // namespace kvdesign
