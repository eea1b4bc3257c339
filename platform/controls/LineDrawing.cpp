// LineDrawing.cpp - light lines and the painter item that draws them.
#include "platform/controls/LineDrawing.h"

#include "platform/controls/BorderPen.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Line.h"
#include "platform/controls/ScreenTwips.h"

#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>

namespace controls {

namespace {

// The rectangles that the pens of lines cover, each as a Line control's bounds, united
// edge by edge: after a zoom the scene asks every painter of the sheet anew.
class PenBounds {
public:
    PenBounds(int twipsX, int twipsY) : m_twipsX(twipsX), m_twipsY(twipsY) {}
    void add(const QLineF &line, int width) {
        const double mx = width * m_twipsX, my = width * m_twipsY;
        const double left = std::min(line.x1(), line.x2()) - mx, right = std::max(line.x1(), line.x2()) + mx;
        const double top = std::min(line.y1(), line.y2()) - my, bottom = std::max(line.y1(), line.y2()) + my;
        m_left = m_any ? std::min(m_left, left) : left;
        m_top = m_any ? std::min(m_top, top) : top;
        m_right = m_any ? std::max(m_right, right) : right;
        m_bottom = m_any ? std::max(m_bottom, bottom) : bottom;
        m_any = true;
    }
    QRectF rect() const {
        return m_any ? QRectF(m_left, m_top, m_right - m_left, m_bottom - m_top) : QRectF();
    }

private:
    int m_twipsX, m_twipsY;
    bool m_any = false;
    double m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

} // namespace

// --- LightLine ---

LightLine::LightLine(LinePainter *painter, Layer layer) : m_painter(painter), m_layer(layer) {
    if (painter)
        painter->add(this);
}

LightLine::~LightLine() {
    if (m_painter)
        m_painter->remove(this);
    if (m_array)
        m_array->freeIndex(m_index);
}

QString LightLine::Key() const {
    return TypeName() + QString::number(m_index);
}

void LightLine::setArrayIndex(ControlArrayBase *array, int index) {
    m_array = array;
    m_index = index;
}

void LightLine::setLine(const QLineF &line) {
    if (sameEnds(line, m_line))
        return;
    if (m_visible && m_painter)
        m_painter->boundsChanging();
    m_line = line;
}

void LightLine::setBorderStyle(int style) {
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    if (m_visible && m_painter)
        m_painter->update();
}

void LightLine::setBorderWidth(int pixels) {
    pixels = std::max(1, pixels);
    if (pixels == m_borderWidth)
        return;
    if (m_visible && m_painter)
        m_painter->boundsChanging();
    m_borderWidth = pixels;
}

void LightLine::setBorderColor(const QColor &color) {
    const QRgb rgba = color.rgba();
    if (rgba == m_borderColor)
        return;
    m_borderColor = rgba;
    if (m_visible && m_painter)
        m_painter->update();
}

void LightLine::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    if (m_painter)
        m_painter->boundsChanging();
    m_visible = visible;
}

void LightLine::copyLookFrom(const Line &line) {
    setBorderStyle(line.BorderStyle());
    setBorderWidth(line.BorderWidth());
    setBorderColor(line.BorderColor());
    m_tag = line.Tag();
}

void LightLine::ZOrder(int position) {
    if (m_painter)
        m_painter->ZOrder(position);
}

// --- LinePainter ---

LinePainter::LinePainter(Control *container) : Control(container) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

LinePainter::~LinePainter() {
    for (LightLine *line : m_lines)
        line->m_painter = nullptr;
}

void LinePainter::add(LightLine *line) {
    if (line->m_layer == LightLine::Under) {
        const auto firstOver = std::find_if(m_lines.begin(), m_lines.end(), [](const LightLine *l) {
            return l->m_layer != LightLine::Under;
        });
        m_lines.insert(firstOver, line);
    } else {
        m_lines.push_back(line);
    }
    if (line->m_visible)
        boundsChanging();
}

void LinePainter::remove(LightLine *line) {
    const auto it = std::find(m_lines.begin(), m_lines.end(), line);
    if (it == m_lines.end())
        return;
    if (line->m_visible)
        boundsChanging();
    m_lines.erase(it);
}

void LinePainter::boundsChanging() {
    // Once told, the scene reads the bounds anew before it draws or indexes the item, so
    // the further changes of a redraw before that need not tell it again.
    if (!m_boundsKnown)
        return;
    prepareGeometryChange();
    m_boundsKnown = false;
}

QRectF LinePainter::boundingRect() const {
    const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    if (!m_boundsKnown || tx != m_boundsTwipsX || ty != m_boundsTwipsY) {
        PenBounds bounds(tx, ty);
        for (const LightLine *line : m_lines)
            if (line->m_visible)
                bounds.add(line->m_line, line->m_borderWidth);
        m_bounds = bounds.rect();
        m_boundsKnown = true;
        m_boundsTwipsX = tx;
        m_boundsTwipsY = ty;
    }
    return m_bounds;
}

void LinePainter::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    // Solid lines of one look in a row go to the painter in one call, which strokes each
    // of them on its own as a call of its own would; a dashed line is drawn alone, so that
    // its pattern starts at its own end whatever the engine does.
    QVarLengthArray<QLineF, 8> run;
    const auto drawRun = [&] {
        if (!run.isEmpty())
            painter->drawLines(run.constData(), int(run.size()));
        run.clear();
    };
    const LightLine *penOf = nullptr; // the line whose look the pen has
    bool solid = false;
    for (const LightLine *line : m_lines) {
        if (!line->m_visible)
            continue;
        if (!penOf || penOf->m_borderColor != line->m_borderColor ||
            penOf->m_borderStyle != line->m_borderStyle || penOf->m_borderWidth != line->m_borderWidth) {
            drawRun();
            painter->setPen(sharedBorderPen(QColor::fromRgba(line->m_borderColor), line->m_borderStyle,
                                            line->m_borderWidth));
            solid = painter->pen().style() == Qt::SolidLine;
        }
        penOf = line;
        run.append(line->m_line);
        if (!solid)
            drawRun();
    }
    drawRun();
}

} // namespace controls
