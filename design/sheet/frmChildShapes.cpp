// frmChildShapes.cpp - the drawing form's freeform shapes: their handles (two on a line's
// ends, four on a shape's corners), the links between a shape and its handles kept in the
// controls' tags, and the shapes' entries in the window's ShapesCollection.
//
// A shape's Tag lists the indexes of its handles ("7,8,9,10"); each handle's Tag names
// its shape ("S3") or line ("L12").
#include "design/model/cShape.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

#include <QPainter>
#include <cmath>

namespace kvdesign {

namespace {

// Move_ShapeHandles subtracts this from a point to place a handle and Opposite_Corner adds it back
// to find the point, so both must use the same value.
constexpr double kHandleHalf = 45; // handles are 90 twips square, centred on their point

// The border colour fills all 6 x 6 pixels, then the fill covers the inner 4 x 4, which leaves a
// frame one pixel wide.
QImage handlePicture(const QColor &fill, const QColor &border) {
    QImage picture(6, 6, QImage::Format_RGB32);
    picture.fill(border);
    QPainter painter(&picture);
    painter.fillRect(1, 1, 4, 4, fill);
    return picture;
}

} // namespace

const QImage &frmChild::ShapeHandlePicture(bool selected) {
    // Both pictures are made once, on first use, and live until the program ends, so the returned
    // reference stays valid.
    static const QImage enabled = handlePicture(Qt::black, Qt::black);
    static const QImage disabled = handlePicture(Qt::white, Qt::darkGray);
    return selected ? enabled : disabled;
}

QList<int> frmChild::handleIndexes(const controls::Control &control) {
    QList<int> indexes;
    // Empty parts, non-numbers and indexes below 1 are dropped: "7,,x,0,9" gives 7 and 9. Index 0
    // is the hidden template, which must never be moved or unloaded as a shape's handle.
    for (const QString &part : control.Tag().split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int index = part.trimmed().toInt(&ok);
        if (ok && index > 0)
            indexes.append(index);
    }
    return indexes;
}

QList<controls::Image *> frmChild::shapeHandlesOf(const controls::Control &control) const {
    QList<controls::Image *> handles;
    // The order of the tag is kept, because Move_ShapeHandles pairs handles with corners by
    // position.
    for (int index : handleIndexes(control))
        if (ShapeHandle->isLoaded(index))
            handles.append((*ShapeHandle)[index]);
    return handles;
}

controls::Control *frmChild::handleOwner(const controls::Control &handle) const {
    const QString tag = handle.Tag();
    bool ok = false;
    // The number follows the one-letter prefix: "S3" gives 3. An empty tag fails the conversion
    // and so has no owner.
    const int index = tag.mid(1).toInt(&ok);
    if (!ok)
        return nullptr;
    if (tag.startsWith(u'L'))
        return Line1->isLoaded(index) ? (*Line1)[index] : nullptr;
    if (tag.startsWith(u'S'))
        return shpShape->isLoaded(index) ? (*shpShape)[index] : nullptr;
    return nullptr;
}

std::shared_ptr<cShape> frmChild::AddToShapeCollection(controls::Control &control) {
    auto shape = std::make_shared<cShape>();
    try {
        // A zoom of 0 means not yet set and counts as 1.
        shape->setZoomFactor(m_zoom > 0 ? m_zoom : 1);
        shape->setMyShape(&control, SheetWindow);
        shape->Index = control.Index();
        shape->ID = cShape::keyOf(control);
        kv::LogTrace(shape->ID.startsWith(u'L') ? QStringLiteral("adding a line to shapes collection")
                                                : QStringLiteral("adding a shape to shapes collection"));
        if (SheetWindow)
            SheetWindow->ShapesCollection.Add(shape, shape->ID);
    } catch (const vb::VbError &) {
        // a control already listed keeps its entry
    }
    // The new object is returned even when a VbError kept it out of the collection, so a result is
    // no proof of an entry.
    return shape;
}

void frmChild::Load_Handles(controls::Control &control, bool selected, std::optional<bool> handlesVisible) {
    // Without a third argument visibility follows the look: a plain call loads hidden, white
    // handles.
    const bool visible = handlesVisible.value_or(selected);
    const bool line = qobject_cast<controls::Line *>(&control) != nullptr;
    const QString owner = cShape::keyOf(control);
    QStringList numbers;
    for (int i = 0; i < (line ? 2 : 4); ++i) {
        controls::Image *handle = NewShapeHandle();
        handle->setTag(owner);
        handle->setVisible(visible);
        handle->setPicture(ShapeHandlePicture(selected));
        handle->ZOrder(0);
        numbers.append(QString::number(handle->Index()));
    }
    // The tag is replaced, not extended, so handles from an earlier call would no longer be found
    // through the control. It must be set before the move below, which finds the handles by it.
    control.setTag(numbers.join(u','));
    Move_ShapeHandles(control);
}

void frmChild::Move_ShapeHandles(controls::Control &control) {
    const QList<controls::Image *> handles = shapeHandlesOf(control);
    struct Corner {
        QPointF point;
        Qt::CursorShape pointer;
    };
    QList<Corner> corners;
    if (auto *line = qobject_cast<controls::Line *>(&control)) {
        corners = {{{line->X1(), line->Y1()}, Qt::SizeAllCursor},
                   {{line->X2(), line->Y2()}, Qt::SizeAllCursor}};
    } else {
        // A shape at 100, 200 sized 300 x 400 has the corners (100, 200), (400, 200), (400, 600)
        // and (100, 600); its first handle is moved to 55, 155.
        const double l = control.Left(), t = control.Top(), r = l + control.Width(), b = t + control.Height();
        corners = {{{l, t}, Qt::SizeFDiagCursor},
                   {{r, t}, Qt::SizeBDiagCursor},
                   {{r, b}, Qt::SizeFDiagCursor},
                   {{l, b}, Qt::SizeBDiagCursor}};
    }
    for (qsizetype i = 0; i < handles.size() && i < corners.size(); ++i) {
        handles[i]->Move(corners[i].point.x() - kHandleHalf, corners[i].point.y() - kHandleHalf);
        handles[i]->setCursor(corners[i].pointer);
    }
}

void frmChild::Show_ShapeHandles(controls::Control &control, bool selected) {
    // Handle indexes count per form, so the call is passed on to the form that shows the control.
    frmChild *owner = fromControl(&control);
    if (owner && owner != this) {
        owner->Show_ShapeHandles(control, selected);
        return;
    }
    // Resetting every handle first takes the selected look from the shape that had it before.
    Unshow_ShapeHandles();
    for (controls::Image *handle : shapeHandlesOf(control)) {
        handle->setPicture(ShapeHandlePicture(selected));
        handle->ZOrder(0);
    }
}

void frmChild::Unshow_ShapeHandles() {
    for (int index : ShapeHandle->indexes())
        if (index > 0)
            (*ShapeHandle)[index]->setPicture(ShapeHandlePicture(false));
}

void frmChild::Hide_ShapeHandles(bool value) {
    for (int index : ShapeHandle->indexes()) {
        if (index == 0)
            continue;
        controls::Image *handle = (*ShapeHandle)[index];
        handle->setVisible(!value);
        // Hiding leaves the pictures alone; showing makes them plain, so a selected look has to be
        // set again afterwards.
        if (!value)
            handle->setPicture(ShapeHandlePicture(false));
    }
}

QPointF frmChild::Opposite_Corner(const controls::Control &handle) const {
    const double hx = handle.Left() + kHandleHalf, hy = handle.Top() + kHandleHalf;
    controls::Control *owner = handleOwner(handle);
    if (!owner)
        return {hx, hy};
    // Each axis is chosen by itself, by exact comparison, so the handle must still sit centred on
    // its point. For a line from (100, 100) to (500, 300), the handle at (500, 300) gives (100,
    // 100).
    if (auto *line = qobject_cast<controls::Line *>(owner))
        return {line->X1() == hx ? line->X2() : line->X1(), line->Y1() == hy ? line->Y2() : line->Y1()};
    return {owner->Left() == hx ? owner->Left() + owner->Width() : owner->Left(),
            owner->Top() == hy ? owner->Top() + owner->Height() : owner->Top()};
}

// The shorter side sets the size and copysign keeps the quadrant: (160, 70) against (100, 100) has
// sides 60 and -30 and becomes (130, 70). If one side is 0, the result is the fixed corner itself.
QPointF frmChild::SquareIt(double x2, double y2, double x1, double y1) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (std::abs(dy) <= std::abs(dx))
        x2 = x1 + std::copysign(std::abs(dy), dx);
    else
        y2 = y1 + std::copysign(std::abs(dx), dy);
    return {x2, y2};
}

void frmChild::unloadShapeControls(controls::Control &control) {
    // The handles go first, while the control's tag can still be read; an error on one does not
    // keep the others from being unloaded. The shape's entry in ShapesCollection is not touched
    // here.
    for (int index : handleIndexes(control))
        vb::ResumeNext([&] { ShapeHandle->Unload(index); });
    const int index = control.Index();
    if (qobject_cast<controls::Line *>(&control))
        Line1->Unload(index);
    else
        shpShape->Unload(index);
}

} // namespace kvdesign
