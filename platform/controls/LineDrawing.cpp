// LineDrawing.cpp - light lines and the painter item that draws them.
#include "platform/controls/LineDrawing.h"

#include "platform/controls/BorderPen.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Line.h"
#include "platform/controls/StackingBatch.h"
#include "platform/vb/IndexTexts.h"
#include "platform/win/ScreenTwips.h"

#include <QHash>
#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>
#include <utility>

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

// The tags that lines hold of their own, by line.
QHash<const LightLine *, QString> &ownTags() {
    static QHash<const LightLine *, QString> tags;
    return tags;
}

bool sameLook(const PlainLine &a, const PlainLine &b) {
    return a.color == b.color && a.style == b.style && a.width == b.width;
}

bool sameBounds(const PlainLine &a, const PlainLine &b) {
    return a.visible == b.visible && (!a.visible || (a.width == b.width && sameEnds(a.line, b.line)));
}

} // namespace

// --- LightLine ---

// Each of a sheet's media lines is allocated alone: 72 bytes take a block of 80.
static_assert(sizeof(LightLine) <= 72);

LightLine::LightLine(LinePainter *painter, Layer layer) : m_painter(painter), m_layer(layer) {
    if (painter)
        painter->add(this);
}

LightLine::~LightLine() {
    if (m_ownTag)
        ownTags().remove(this);
    if (m_painter)
        m_painter->remove(this);
    if (m_array)
        m_array->freeIndex(m_index);
}

QString LightLine::Key() const {
    return vb::indexedName(TypeName(), m_index);
}

QString LightLine::Tag() const {
    if (m_tagFromPainter)
        return m_painter && m_painter->m_lineTags ? m_painter->m_lineTags->lineTag(*this) : QString();
    return m_ownTag ? ownTags().value(this) : QString();
}

void LightLine::setTag(const QString &tag) {
    // An empty text is kept as it was given (a null one is none): the tag reads back the same.
    m_tagFromPainter = false;
    if (!tag.isNull())
        ownTags().insert(this, tag);
    else if (m_ownTag)
        ownTags().remove(this);
    m_ownTag = !tag.isNull();
}

void LightLine::takeTagFromPainter() {
    setTag(QString());
    m_tagFromPainter = true;
}

void LightLine::setArrayIndex(ControlArrayBase *array, int index) {
    m_array = array;
    m_index = quint16(index);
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
    setTag(line.Tag());
}

void LightLine::ZOrder(int position) {
    if (m_painter)
        m_painter->ZOrder(position);
}

// --- LinePainter ---

LinePainter::LinePainter(Control *container) : QGraphicsItem(container) {
    setAcceptedMouseButtons(Qt::NoButton);
}

LinePainter::~LinePainter() {
    StackingBatch::forget(*this);
    if (m_holder)
        *m_holder = nullptr;
    for (LightLine *line : m_lines)
        line->m_painter = nullptr;
    if (m_plainArray)
        for (const PlainLine &line : m_plain)
            m_plainArray->freeIndex(line.index);
}

void LinePainter::ZOrder(int position) {
    Control *container = Container();
    if (container && StackingBatch::keep(*this, *container, position))
        return;
    Control::stackItem(*this, container, position);
}

void LinePainter::setPlainLines(std::vector<PlainLine> lines, ControlArrayBase *array) {
    if (m_plainArray && m_plainArray != array) {
        for (const PlainLine &old : m_plain)
            m_plainArray->freeIndex(old.index);
    } else if (m_plainArray) {
        for (const PlainLine &old : m_plain)
            if (std::none_of(lines.begin(), lines.end(),
                             [&](const PlainLine &l) { return l.index == old.index; }))
                m_plainArray->freeIndex(old.index);
    }
    const bool boundsStay =
        lines.size() == m_plain.size() && std::equal(lines.begin(), lines.end(), m_plain.begin(), sameBounds);
    const bool looksStay =
        boundsStay && std::equal(lines.begin(), lines.end(), m_plain.begin(),
                                 [](const auto &a, const auto &b) { return !a.visible || sameLook(a, b); });
    m_plain = std::move(lines);
    m_plainArray = array;
    if (!boundsStay)
        boundsChanging();
    else if (!looksStay)
        update();
}

std::vector<PlainLine> LinePainter::takePlainLines() {
    if (std::any_of(m_plain.begin(), m_plain.end(), [](const PlainLine &l) { return l.visible; }))
        boundsChanging();
    m_plainArray = nullptr;
    return std::exchange(m_plain, {});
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
    const int tx = win::TwipsPerPixelX(), ty = win::TwipsPerPixelY();
    if (!m_boundsKnown || tx != m_boundsTwipsX || ty != m_boundsTwipsY) {
        PenBounds bounds(tx, ty);
        for (const PlainLine &line : m_plain)
            if (line.visible)
                bounds.add(line.line, line.width);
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
    bool havePen = false; // the look the pen has
    QRgb penColor = 0;
    int penStyle = 0, penWidth = 0;
    bool solid = false;
    const auto draw = [&](const QLineF &line, QRgb color, int style, int width) {
        if (!havePen || penColor != color || penStyle != style || penWidth != width) {
            drawRun();
            painter->setPen(sharedBorderPen(QColor::fromRgba(color), style, width));
            solid = painter->pen().style() == Qt::SolidLine;
            havePen = true;
            penColor = color;
            penStyle = style;
            penWidth = width;
        }
        run.append(line);
        if (!solid)
            drawRun();
    };
    for (const PlainLine &line : m_plain)
        if (line.visible)
            draw(line.line, line.color, line.style, line.width);
    for (const LightLine *line : m_lines)
        if (line->m_visible)
            draw(line->m_line, line->m_borderColor, line->m_borderStyle, line->m_borderWidth);
    drawRun();
}

} // namespace controls
