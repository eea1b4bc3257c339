// cShape.cpp - a freeform shape keeps its geometry and look on a drawing record of the
// design sheet (table DrawingObjects), unzoomed; a save writes only what changed.
#include "design/model/cShape.h"

#include "design/model/ItemParent.h"
#include "design/model/ScreenFields.h"
#include "foundation/Log.h"
#include "platform/controls/BorderPen.h"
#include "platform/controls/Colors.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/Shape.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/KFWCollection.h"
#include "platform/vb/VbError.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kvdesign {

namespace {

// Keeps a line or box shape on a sheet in step with its drawing record and paints it through a
// QPainter. The control holds the live geometry at the current zoom, while m_kept remembers it as
// of the last zoom or placement, so that moves made in between can be noticed. Save divides by the
// zoom and writes to the record, which it creates on first use; Restore puts the stored values
// back on the control without scaling them. Most readers ask whether the control is a line or a
// shape and answer 0 when it is neither.
constexpr vb::Integer kLineType = -1;

controls::Line *asLine(controls::Control *control) {
    return qobject_cast<controls::Line *>(control);
}

controls::Shape *asShape(controls::Control *control) {
    return qobject_cast<controls::Shape *>(control);
}

QString storedText(const kvf::FrameworkRecord &record, const char *name) {
    return record.GetProperty(QLatin1String(name));
}

} // namespace

// The letter keeps lines and shapes apart when their control indexes are equal: index 3 gives "L3"
// for a line and "S3" for anything else.
QString cShape::keyOf(const controls::Control &control) {
    const bool line = qobject_cast<const controls::Line *>(&control) != nullptr;
    return (line ? QStringLiteral("L") : QStringLiteral("S")) + QString::number(control.Index());
}

// A zoom not set yet counts as 1, so callers can divide by the result.
vb::Single cShape::zoomFactor() const {
    return m_zoom > 0 ? vb::Single(m_zoom) : 1;
}

// Changes only the control and window; the zoom, the remembered geometry and the record stay as
// they are.
void cShape::setMyShape(controls::Control *control, ItemParent *window) {
    m_shape = control;
    SheetWindow = window;
}

bool cShape::isLine() const {
    return asLine(m_shape) != nullptr;
}

// Fills left, top, width and height. For a line the last two are the signed run from the first end
// to the second: from 100, 300 to 400, 100 gives 100, 300, 300, -200. Without a control the array
// is left untouched, so the caller must fill it beforehand.
void cShape::currentGeometry(double g[4]) const {
    if (controls::Line *line = asLine(m_shape)) {
        g[0] = line->X1();
        g[1] = line->Y1();
        g[2] = line->X2() - line->X1();
        g[3] = line->Y2() - line->Y1();
    } else if (m_shape) {
        g[0] = m_shape->Left();
        g[1] = m_shape->Top();
        g[2] = m_shape->Width();
        g[3] = m_shape->Height();
    }
}

// The reverse of currentGeometry: a line's second end is its first end plus the signed run, so its
// direction survives.
void cShape::applyGeometry() {
    if (controls::Line *line = asLine(m_shape))
        line->setLine(QLineF(m_kept[0], m_kept[1], m_kept[0] + m_kept[2], m_kept[1] + m_kept[3]));
    else if (m_shape)
        m_shape->Move(m_kept[0], m_kept[1], m_kept[2], m_kept[3]);
}

void cShape::setZoomFactor(vb::Single z) {
    // The user may have dragged or sized the shape since the last zoom: scaling starts
    // from where it is now, not from where it was.
    bool moved = true;
    if (m_zoom > 0) {
        // Starts as a copy of the remembered values because currentGeometry writes nothing without
        // a control; the shape then counts as not moved.
        double now[4] = {m_kept[0], m_kept[1], m_kept[2], m_kept[3]};
        currentGeometry(now);
        moved = !std::equal(now, now + 4, m_kept);
    } else {
        // On the first call the control's geometry is taken to be at zoom 1.
        m_zoom = 1;
    }
    if (moved)
        currentGeometry(m_kept);
    // Comes after the geometry was taken over, so a call with the same zoom still records where
    // the shape was dragged to.
    if (double(z) == m_zoom)
        return;
    // Scaling is relative to the previous zoom: from 1.5 to 3 the ratio is 2, and a left of 300
    // becomes 600.
    const double ratio = double(z) / m_zoom;
    for (double &v : m_kept)
        v *= ratio;
    applyGeometry();
    m_zoom = z;
}

// The values are taken as they are, at the current zoom. For a line, width and height are the
// signed distances to its second end. Nothing is written to the record until Save.
void cShape::SetSizePosition(double left, double top, double width, double height) {
    if (!(m_zoom > 0))
        m_zoom = 1;
    m_kept[0] = left;
    m_kept[1] = top;
    m_kept[2] = width;
    m_kept[3] = height;
    applyGeometry();
}

QString cShape::mytype() const {
    if (qobject_cast<controls::Label *>(m_shape))
        return QStringLiteral("Label");
    if (isLine())
        return QStringLiteral("Line");
    if (asShape(m_shape))
        return QStringLiteral("Shape");
    return QStringLiteral("unknown");
}

// The value is stored as the record's "Type". A line gives -1 because it has no shape value of its
// own.
vb::Integer cShape::ShapeType() const {
    if (isLine())
        return kLineType;
    const controls::Shape *shape = asShape(m_shape);
    return shape ? vb::Integer(shape->ShapeValue()) : vb::Integer(0);
}

// A member of a control array answers with the array's name, which it shares with the other
// members; keyOf tells them apart by index.
QString cShape::getName() const {
    if (!m_shape)
        return {};
    return m_shape->array() ? m_shape->array()->Name() : m_shape->objectName();
}

// Line and Shape are separate control classes, so the border readers try each in turn.
vb::Long cShape::BorderColor() const {
    if (controls::Line *line = asLine(m_shape))
        return controls::toVbColor(line->BorderColor());
    const controls::Shape *shape = asShape(m_shape);
    return shape ? controls::toVbColor(shape->BorderColor()) : 0;
}

vb::Integer cShape::BorderStyle() const {
    if (controls::Line *line = asLine(m_shape))
        return vb::Integer(line->BorderStyle());
    const controls::Shape *shape = asShape(m_shape);
    return shape ? vb::Integer(shape->BorderStyle()) : vb::Integer(0);
}

vb::Integer cShape::BorderWidth() const {
    if (controls::Line *line = asLine(m_shape))
        return vb::Integer(line->BorderWidth());
    const controls::Shape *shape = asShape(m_shape);
    return shape ? vb::Integer(shape->BorderWidth()) : vb::Integer(0);
}

// A line has no fill, so this and BackStyle answer 0 for it.
vb::Long cShape::BackColor() const {
    const controls::Shape *shape = asShape(m_shape);
    return shape ? controls::toVbColor(shape->BackColor()) : 0;
}

vb::Integer cShape::BackStyle() const {
    const controls::Shape *shape = asShape(m_shape);
    return shape ? vb::Integer(shape->BackStyle()) : vb::Integer(0);
}

// For a line these four are its ends; for any other control they are the top left and bottom right
// corners of its box. That lets Save write the same four fields for both.
vb::Single cShape::X1() const {
    if (controls::Line *line = asLine(m_shape))
        return vb::Single(line->X1());
    return m_shape ? vb::Single(m_shape->Left()) : 0;
}

vb::Single cShape::Y1() const {
    if (controls::Line *line = asLine(m_shape))
        return vb::Single(line->Y1());
    return m_shape ? vb::Single(m_shape->Top()) : 0;
}

vb::Single cShape::X2() const {
    if (controls::Line *line = asLine(m_shape))
        return vb::Single(line->X2());
    return m_shape ? vb::Single(m_shape->Left() + m_shape->Width()) : 0;
}

vb::Single cShape::Y2() const {
    if (controls::Line *line = asLine(m_shape))
        return vb::Single(line->Y2());
    return m_shape ? vb::Single(m_shape->Top() + m_shape->Height()) : 0;
}

void cShape::Save() {
    if (!m_shape)
        return;
    // The record is made on the first save and reused afterwards, so later saves update the same
    // row. Without a design sheet this is error 91, raised before anything is written.
    if (!m_record) {
        PictureCache *design = SheetWindow ? SheetWindow->DesignSheet() : nullptr;
        kvf::FrameworkDesignSheet *sheet = design ? design->KVDesignSheet() : nullptr;
        if (!sheet)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The shape's window has no design sheet."));
        m_record =
            sheet
                ->ForeignTable(QStringLiteral("DrawingObjects"), QString(), QStringLiteral("DrawingObjectID"))
                .Create();
    }
    kvf::FrameworkRecord &r = *m_record;
    // All geometry is divided by the zoom, so the record does not depend on it: a left of 300 at
    // zoom 1.5 is stored as 200.
    const vb::Single z = zoomFactor();
    using screenfields::writeSingle;
    using screenfields::writeText;
    writeText(r, "CollectionKey", SheetWindow ? SheetWindow->ID() : QString());
    writeText(r, "Type", QString::number(ShapeType()));
    // The result of writeSingle decides whether the trace line is written, which keeps saves of an
    // unmoved shape out of the log.
    if (writeSingle(r, "Left", X1() / z))
        kv::LogTrace(QStringLiteral("saving left = ") + storedText(r, "Left"));
    if (writeSingle(r, "Top", Y1() / z))
        kv::LogTrace(QStringLiteral("saving top = ") + storedText(r, "Top"));
    // A line has neither box nor fill; its place is fully given by the two ends written below.
    if (!isLine()) {
        writeSingle(r, "Width", vb::Single(m_shape->Width()) / z);
        writeSingle(r, "Height", vb::Single(m_shape->Height()) / z);
        writeText(r, "FillColor", QString::number(BackColor()));
        writeText(r, "UseFill", vb::CStr(BackStyle() == 1));
    }
    writeText(r, "LineStyle", QString::number(BorderStyle()));
    writeText(r, "LineWidth", QString::number(BorderWidth()));
    writeText(r, "LineColor", QString::number(BorderColor()));
    writeSingle(r, "X1", X1() / z);
    writeSingle(r, "Y1", Y1() / z);
    writeSingle(r, "X2", X2() / z);
    writeSingle(r, "Y2", Y2() / z);
}

// The stored values are for zoom 1 and go onto the control unscaled, while m_zoom and m_kept are
// not touched. The shape should therefore be at zoom 1 here, or a later setZoomFactor scales from
// the wrong base.
void cShape::Restore() {
    if (!m_record || !m_shape)
        return;
    const kvf::FrameworkRecord &r = *m_record;
    using screenfields::readLong;
    using screenfields::readSingle;
    const auto borderStyle = int(readLong(r, "LineStyle"));
    const auto borderWidth = int(readLong(r, "LineWidth"));
    const QColor borderColor = controls::fromVbColor(readLong(r, "LineColor"));
    // The control decides which fields are read, not the stored type: a line takes its two ends, a
    // shape its box, form and fill.
    if (controls::Line *line = asLine(m_shape)) {
        kv::LogTrace(QStringLiteral("restoring a line?"));
        line->setLine(
            QLineF(readSingle(r, "X1"), readSingle(r, "Y1"), readSingle(r, "X2"), readSingle(r, "Y2")));
        line->setBorderStyle(borderStyle);
        line->setBorderWidth(borderWidth);
        line->setBorderColor(borderColor);
    } else if (controls::Shape *shape = asShape(m_shape)) {
        kv::LogTrace(QStringLiteral("restoring a shape?"));
        shape->setShape(int(readLong(r, "Type")));
        shape->Move(readSingle(r, "Left"), readSingle(r, "Top"), readSingle(r, "Width"),
                    readSingle(r, "Height"));
        // Empty text is tested first and means no fill, since VB's CBool does not accept an empty
        // string.
        const QString useFill = storedText(r, "UseFill");
        shape->setBackStyle(!useFill.isEmpty() && vb::CBool(useFill) ? 1 : 0);
        shape->setBackColor(controls::fromVbColor(readLong(r, "FillColor")));
        shape->setBorderStyle(borderStyle);
        shape->setBorderWidth(borderWidth);
        shape->setBorderColor(borderColor);
    }
    // Shown last, once place and look are set, so the shape does not appear in its old state.
    m_shape->setVisible(true);
}

// Paints from the control as it is now, not from the record, so unsaved moves are included. The
// control's zoom is not taken out here; scale has to allow for it.
void cShape::Draw(QPainter &painter, double scale, QPointF offset, double cornerDivisor) const {
    if (!m_shape)
        return;
    // Maps control coordinates to the painter: with scale 0.1 and offset 20, a position of 1500
    // lands at 170.
    const auto at = [&](double x, double y) {
        return QPointF(x * scale + offset.x(), y * scale + offset.y());
    };
    // The border width is passed on without applying scale.
    QPen pen = controls::borderPen(controls::fromVbColor(BorderColor()), BorderStyle(), BorderWidth());
    painter.save();
    painter.setPen(pen);
    if (controls::Line *line = asLine(m_shape)) {
        painter.drawLine(at(line->X1(), line->Y1()), at(line->X2(), line->Y2()));
    } else if (controls::Shape *shape = asShape(m_shape)) {
        // A back style of 0 means transparent: only the outline is drawn and what lies beneath
        // stays visible.
        painter.setBrush(shape->BackStyle() == 0 ? QBrush(Qt::NoBrush) : QBrush(shape->BackColor()));
        const QRectF box(at(shape->Left(), shape->Top()),
                         at(shape->Left() + shape->Width(), shape->Top() + shape->Height()));
        switch (shape->ShapeValue()) {
        case controls::Shape::vbShapeRectangle:
        case controls::Shape::vbShapeSquare:
            painter.drawRect(box);
            break;
        case controls::Shape::vbShapeOval:
        case controls::Shape::vbShapeCircle:
            painter.drawEllipse(box);
            break;
        default: {
            // The radius is the shorter side divided by cornerDivisor, without scale: 1200 by 800
            // with a divisor of 40 gives 20. The divisor must not be zero and has to account for
            // the step from control units to painter units.
            const double corner = std::min(shape->Width(), shape->Height()) / cornerDivisor;
            painter.drawRoundedRect(box, corner, corner);
            break;
        }
        }
    }
    // Pairs with the save above, so the pen and brush set here do not carry over to what the
    // caller paints next.
    painter.restore();
}

} // namespace kvdesign
