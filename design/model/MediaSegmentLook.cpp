// MediaSegmentLook.cpp - how a media segment looks and is found: line style and colour,
// the selection highlight, stacking, the fan-out of parallel segments and the hit test.
#include "design/model/ItemLabel.h"
#include "design/model/MediaWindow.h"
#include "design/model/ModelContext.h"
#include "design/model/NodeString.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "foundation/Settings.h"
#include "foundation/Trig.h"
#include "foundation/WindowPlacement.h"
#include "platform/controls/Colors.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/LineDrawing.h"
#include "platform/win/ScreenTwips.h"

namespace kvdesign {

namespace {
// The mark of a media whose connection the rules have not checked yet.
constexpr vb::Long kUnrealizedColor = 49344;

// The width of the highlight line under seg, where a highlight line of the factory has
// factoryWidth.
int highlightWidthUnder(const cLineSegment &seg, int factoryWidth) {
    const controls::LightLine *first = seg.firstLine();
    const int lines = int(seg.Lines.Count());
    const int width = first ? first->BorderWidth() : 1;
    return lines > 1 ? 7 : width > 1 ? 4 + width : factoryWidth;
}

QLineF highlightBetween(const controls::ControlRef &a, const controls::ControlRef &b) {
    const QRectF ga = a.geometry(), gb = b.geometry();
    return QLineF(kv::AdjustedCenterX(ga.left(), ga.width()), kv::AdjustedCenterY(ga.top(), ga.height()),
                  kv::AdjustedCenterX(gb.left(), gb.width()), kv::AdjustedCenterY(gb.top(), gb.height()));
}
} // namespace

void cMediaSegment::setVisible(bool visible) {
    for (const std::shared_ptr<cLineSegment> &seg : LineSegs)
        seg->setVisible(visible);
    for (const std::unique_ptr<controls::LightLine> &line : m_highlightLines)
        line->setVisible(visible);
    changePlainHighlights([visible](controls::PlainLine &line) { line.visible = visible; });
}

template <class Change> void cMediaSegment::changePlainHighlights(Change &&change) {
    if (!m_linePainter || m_linePainter->plainLines().empty())
        return;
    std::vector<controls::PlainLine> lines = m_linePainter->plainLines();
    for (controls::PlainLine &line : lines)
        change(line);
    m_linePainter->setPlainLines(std::move(lines), m_linePainter->plainArray());
}

void cMediaSegment::setLineStyle(vb::Integer code) {
    if (code == m_lineStyle)
        return;
    m_lineStyle = code;
    for (const std::shared_ptr<cLineSegment> &seg : LineSegs)
        seg->setLineStyle(code);
}

void cMediaSegment::setLineColor(vb::Long color) {
    if (color == m_lineColor)
        return;
    m_lineColor = color;
    for (const std::shared_ptr<cLineSegment> &seg : LineSegs)
        seg->setLineColor(color);
}

void cMediaSegment::setColor(vb::Long color) {
    if (!m_highlight)
        return;
    for (const std::unique_ptr<controls::LightLine> &line : m_highlightLines)
        line->setBorderColor(controls::fromVbColor(color));
    const QRgb rgb = controls::fromVbColor(color).rgba();
    changePlainHighlights([rgb](controls::PlainLine &line) { line.color = rgb; });
}

// The highlight lines are drawn from the painter's plain lines until something asks for
// them: then they are made, each holding the index its plain line held.
void cMediaSegment::makeHighlightLines() {
    if (!m_window || !m_linePainter || m_linePainter->plainLines().empty())
        return;
    MediaControlFactory &factory = m_window->mediaControls();
    for (const controls::PlainLine &plain : m_linePainter->takePlainLines())
        m_highlightLines.emplace_back(factory.NewHighlightFrom(m_linePainter, plain));
}

QList<controls::LightLine *> cMediaSegment::highlightLines() const {
    const_cast<cMediaSegment *>(this)->makeHighlightLines();
    QList<controls::LightLine *> lines;
    for (const std::unique_ptr<controls::LightLine> &line : m_highlightLines)
        lines.append(line.get());
    return lines;
}

bool cMediaSegment::mediaRealized() const {
    const kvf::MediaPtr media = Parent ? Parent->kfwMedia() : nullptr;
    return !media || media->MediaIsRealized();
}

void cMediaSegment::removeHighlightLines() {
    std::vector<std::unique_ptr<controls::LightLine>> lines = std::exchange(m_highlightLines, {});
    if (m_linePainter)
        m_linePainter->setPlainLines({}, nullptr); // their indexes go back
    if (!m_window)
        return; // they go without a window to give them back to
    for (std::unique_ptr<controls::LightLine> &line : lines)
        m_window->mediaControls().releaseHighlight(line.release());
}

// Lays one highlight line under every line segment. The lines held are laid again
// rather than given back and made anew: a zoom or redraw of a large sheet would
// otherwise unload and load thousands of them. Lines not made yet are laid as the
// painter's plain lines.
void cMediaSegment::layHighlightLines(bool unrealizedMark) {
    MediaControlFactory &factory = m_window->mediaControls();
    const bool whiteboard = kv::settings().highlightWhiteboard;
    // Asked only where it tells: every line of an unrealized mark has the mark's colour.
    const bool marked = unrealizedMark || (!whiteboard && !mediaRealized());
    const QColor color =
        controls::fromVbColor(marked ? kUnrealizedColor : m_context.MediaPalette.lngHighlightColor);
    if (m_highlightLines.empty()) {
        layPlainHighlights(factory, color);
        return;
    }
    std::vector<std::unique_ptr<controls::LightLine>> held = std::exchange(m_highlightLines, {});
    std::reverse(held.begin(), held.end()); // taken from the back in the order they were laid
    for (const std::shared_ptr<cLineSegment> &seg : LineSegs) {
        const controls::ControlRef a = seg->Terminus1();
        const controls::ControlRef b = seg->Terminus2();
        if (!a || !b)
            continue;
        std::unique_ptr<controls::LightLine> line;
        if (held.empty()) {
            line.reset(factory.NewHighlight(linePainter()));
        } else {
            line = std::move(held.back());
            held.pop_back();
        }
        if (m_highlightWidth == 0)
            m_highlightWidth = line->BorderWidth(); // the factory's
        line->setBorderColor(color);
        line->setBorderWidth(highlightWidthUnder(*seg, m_highlightWidth));
        line->setLine(highlightBetween(a, b));
        line->setVisible(true);
        m_highlightLines.push_back(std::move(line));
    }
    for (std::unique_ptr<controls::LightLine> &line : held)
        factory.releaseHighlight(line.release());
}

// As layHighlightLines lays light lines, with the same indexes and look.
void cMediaSegment::layPlainHighlights(MediaControlFactory &factory, const QColor &color) {
    controls::LinePainter *painter = linePainter();
    std::vector<controls::PlainLine> held = painter->plainLines();
    std::reverse(held.begin(), held.end());
    std::vector<controls::PlainLine> laid;
    for (const std::shared_ptr<cLineSegment> &seg : LineSegs) {
        const controls::ControlRef a = seg->Terminus1();
        const controls::ControlRef b = seg->Terminus2();
        if (!a || !b)
            continue;
        controls::PlainLine line;
        if (held.empty()) {
            line = factory.NewPlainHighlight();
        } else {
            line = held.back();
            held.pop_back();
        }
        if (m_highlightWidth == 0)
            m_highlightWidth = line.width; // the factory's
        line.color = color.rgba();
        line.width = qint16(std::max(1, highlightWidthUnder(*seg, m_highlightWidth)));
        line.line = highlightBetween(a, b);
        line.visible = true;
        laid.push_back(line);
    }
    painter->setPlainLines(std::move(laid), factory.highlightArray()); // the rest go back
}

void cMediaSegment::setHighlight(bool on) {
    if (!m_window) {
        removeHighlightLines();
        m_highlight = on;
        return;
    }
    if (on)
        layHighlightLines(false);
    else if (!mediaRealized() && kv::settings().highlightWhiteboard)
        layHighlightLines(true);
    else
        removeHighlightLines();
    // Showing a bend makes its junction's control; a junction that is still a record is
    // hidden already.
    forEachBend([on](const std::shared_ptr<cJunction> &jct) {
        if (auto *image =
                qobject_cast<controls::Image *>(on ? jct->Control.control() : jct->Control.madeControl())) {
            image->setVisible(on);
            image->setBorderStyle(on ? 1 : 0);
        }
    });
    if (on) {
        ZOrder(0);
    } else {
        ZOrder(1);
        m_window->reorderShapes();
    }
    m_highlight = on;
}

// The lines and highlight lines are drawn by one painter, the highlight lines under the
// lines: stacking the painter once stacks them all as they were stacked one by one.
void cMediaSegment::ZOrder(vb::Integer position) {
    if (position == 1) {
        for (const std::shared_ptr<ItemLabel> &label : Labels)
            if (controls::Control *c = label->Control())
                c->ZOrder(1);
        if (m_linePainter)
            m_linePainter->ZOrder(1);
        return;
    }
    if (m_linePainter)
        m_linePainter->ZOrder(0);
    for (const std::shared_ptr<ItemLabel> &label : Labels)
        if (controls::Control *c = label->Control())
            c->ZOrder(0);
    forEachBend([](const std::shared_ptr<cJunction> &jct) {
        if (controls::Control *c = jct->Control.madeControl())
            c->ZOrder(0);
    });
}

void cMediaSegment::SelectedSegment(const cLineSegment &seg) {
    for (const controls::ControlRef &end :
         {const_cast<cLineSegment &>(seg).Terminus1(), const_cast<cLineSegment &>(seg).Terminus2()}) {
        const bool made = end.madeControl() != nullptr;
        controls::Control *c = end.control();
        if (!c)
            continue;
        c->setVisible(true);
        if (auto *image = qobject_cast<controls::Image *>(c))
            image->setBorderStyle(1);
        // A junction made now stands over the lines, as a highlight stacks it.
        if (!made)
            c->ZOrder(0);
    }
}

// --- hit test ---

vb::Single cMediaSegment::DistanceToPoint(vb::Single X, vb::Single Y) {
    const double t = 5.0 * win::TwipsPerPixelX();
    vb::Single result = -1;
    // The canvas asks every segment of the window on each mouse move: most are passed over
    // by the box of all their lines.
    if (m_boxStale) {
        m_hasBox = false;
        for (const std::shared_ptr<cLineSegment> &seg : LineSegs) {
            if (!seg->firstLine())
                continue;
            const double box[4] = {seg->Left(), seg->Top(), seg->Right(), seg->Bottom()};
            for (int i = 0; i < 4; ++i)
                m_box[i] = !m_hasBox ? box[i]
                           : i < 2   ? std::min(m_box[i], box[i])
                                     : std::max(m_box[i], box[i]);
            m_hasBox = true;
        }
        m_boxStale = false;
    }
    if (!m_hasBox || !(m_box[0] - t <= X && X < m_box[2] + t && m_box[1] - t <= Y && Y < m_box[3] + t))
        return result;
    for (const std::shared_ptr<cLineSegment> &seg : LineSegs) {
        const controls::LightLine *line = seg->firstLine();
        if (!line)
            continue;
        if (!(seg->Left() - t <= X && X < seg->Right() + t && seg->Top() - t <= Y && Y < seg->Bottom() + t))
            continue;
        const double d =
            kv::DistanceToLine(kv::SinglePoint{X, Y}, kv::LineEnds{float(line->X1()), float(line->Y1()),
                                                                   float(line->X2()), float(line->Y2())});
        if (d < t && (result == -1 || d < result)) {
            result = vb::Single(d);
            ActiveSegment = seg;
        }
    }
    return result;
}

// --- fan-out ---

void cMediaSegment::gatherParallel(QList<cMediaSegment *> &straight, QList<cMediaSegment *> &bent) const {
    for (cMediaSegment *other : m_window->mediaSegments()) {
        const bool sameEnds = (other->m_terminus1 == m_terminus1 && other->m_terminus2 == m_terminus2) ||
                              (other->m_terminus1 == m_terminus2 && other->m_terminus2 == m_terminus1);
        if (!sameEnds)
            continue;
        (other->NodeString().isEmpty() ? straight : bent).append(other);
    }
}

namespace {

// Runs a fan-out step with the working state and this segment's highlight off, and puts
// both back afterwards.
template <class Body> bool fanOutFrame(cMediaSegment &segment, Body &&body) {
    States &states = segment.context().states;
    ShellServices &shell = segment.context().shell;
    states.SetState(ST_Working);
    const bool highlighted = segment.Highlight();
    segment.setHighlight(false);
    const auto restore = [&] {
        shell.ShowProgress(0);
        segment.setHighlight(highlighted);
        states.ResetToBaseState();
    };
    bool done = false;
    try {
        done = body(shell);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return done;
}

} // namespace

bool cMediaSegment::Splay() {
    if (!m_window || !m_terminus1 || !m_terminus2)
        return false;
    return fanOutFrame(*this, [this](ShellServices &shell) {
        QList<cMediaSegment *> straight, bent;
        gatherParallel(straight, bent);
        const qsizetype k = straight.size();
        if (k < 2)
            return false;
        const double g = kv::settings().gridSize;
        const controls::Control &t1 = *m_terminus1, &t2 = *m_terminus2;
        const double a = g * win::TwipsPerPixelX();
        double b = g * win::TwipsPerPixelY();
        // The offset runs across the line between the two items.
        const bool downRight = t1.Left() <= t2.Left() && t1.Top() <= t2.Top();
        const bool upRight = !downRight && t1.Left() <= t2.Left() && t1.Top() >= t2.Top();
        const bool upLeft = !downRight && !upRight && t1.Left() >= t2.Left() && t1.Top() >= t2.Top();
        if (downRight || upLeft)
            b = -b;
        const vb::Single z = zoomFactor();
        const double mx =
            (kv::AdjustedCenterX(t1.Left(), t1.Width()) + kv::AdjustedCenterX(t2.Left(), t2.Width())) / 2 / z;
        const double my =
            (kv::AdjustedCenterY(t1.Top(), t1.Height()) + kv::AdjustedCenterY(t2.Top(), t2.Height())) / 2 / z;
        for (qsizetype i = 0; i < k; ++i) {
            const double step = double(i) - double(k) / 2;
            cMediaSegment *seg = straight.at(i);
            seg->setNodeString(nodestring::nodeText(vb::Single(mx + a * step), vb::Single(my + b * step)));
            seg->Redraw(false);
            seg->setHighlight(false);
            shell.ShowProgress(int((i + 1) * 100 / k));
        }
        return true;
    });
}

bool cMediaSegment::UnSplay() {
    if (!m_window || !m_terminus1 || !m_terminus2)
        return false;
    return fanOutFrame(*this, [this](ShellServices &shell) {
        QList<cMediaSegment *> straight, bent;
        gatherParallel(straight, bent);
        const qsizetype k = bent.size();
        for (qsizetype i = 0; i < k; ++i) {
            bent.at(i)->Straighten();
            bent.at(i)->setHighlight(false);
            shell.ShowProgress(int((i + 1) * 100 / k));
        }
        return k > 0;
    });
}

} // namespace kvdesign
