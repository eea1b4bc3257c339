// cLineSegment.cpp - drawing one straight piece of a media segment in its line style.
#include "design/model/cLineSegment.h"

#include "design/model/LineStyle.h"
#include "design/model/MediaWindow.h"
#include "design/model/cMediaSegment.h"
#include "foundation/Log.h"
#include "foundation/Trig.h"
#include "foundation/WindowPlacement.h"
#include "platform/controls/Colors.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/TwipsView.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <algorithm>

namespace kvdesign {

double cLineCtl::Left() const {
    return Line ? std::min(Line->X1(), Line->X2()) : 0;
}
double cLineCtl::Top() const {
    return Line ? std::min(Line->Y1(), Line->Y2()) : 0;
}
double cLineCtl::Right() const {
    return Line ? std::max(Line->X1(), Line->X2()) : 0;
}
double cLineCtl::Bottom() const {
    return Line ? std::max(Line->Y1(), Line->Y2()) : 0;
}
void cLineCtl::ZOrder(int position) {
    if (Line)
        Line->ZOrder(position);
}

// --- line controls ---

controls::LightLine *cLineControls::line(qsizetype position) const {
    if (!m_made)
        return position == 0 ? m_only.get() : nullptr;
    return position >= 0 && position < m_made->Count() ? m_made->Item(position + 1)->Line.get() : nullptr;
}

namespace {
// Made as a line control joins: its key is its index.
void addMade(cLineControls::Lines &lines, std::unique_ptr<controls::LightLine> line) {
    const QString key = QString::number(line->Index());
    lines.Add(std::make_shared<cLineCtl>(std::move(line)), key);
}
} // namespace

const cLineControls::Lines &cLineControls::made() const {
    if (!m_made) {
        m_made = std::make_unique<Lines>();
        if (m_only)
            addMade(*m_made, std::move(m_only));
    }
    return *m_made;
}

void cLineControls::add(std::unique_ptr<controls::LightLine> line) {
    if (!m_made && !m_only)
        m_only = std::move(line);
    else
        addMade(const_cast<Lines &>(made()), std::move(line));
}

void cLineControls::removeLast() {
    if (m_made)
        m_made->Remove(m_made->Count());
    else
        m_only.reset();
}

void cLineControls::clear() {
    m_only.reset();
    if (m_made)
        m_made->Clear();
}

// --- ends ---

void cLineSegment::forgetTerminus2() {
    m_hasTerminus2 = false;
    kv::LogMessage(QStringLiteral("terminus2 has been unloaded..."));
}

void cLineSegment::setTerminus1(const controls::ControlRef &end) {
    m_terminus1 = end;
}

void cLineSegment::setTerminus2(const controls::ControlRef &end) {
    m_terminus2 = end;
    m_hasTerminus2 = bool(end);
}

controls::ControlRef cLineSegment::ctlOtherEnd(const controls::ControlRef &end) {
    if (end == Terminus1())
        return Terminus2();
    if (end == Terminus2())
        return Terminus1();
    return {};
}

// --- the first line control ---

controls::LightLine *cLineSegment::firstLine() const {
    return Lines.line(0);
}

double cLineSegment::X1() const {
    const controls::LightLine *l = firstLine();
    return l ? l->X1() : 0;
}
double cLineSegment::Y1() const {
    const controls::LightLine *l = firstLine();
    return l ? l->Y1() : 0;
}
double cLineSegment::X2() const {
    const controls::LightLine *l = firstLine();
    return l ? l->X2() : 0;
}
double cLineSegment::Y2() const {
    const controls::LightLine *l = firstLine();
    return l ? l->Y2() : 0;
}
double cLineSegment::Left() const {
    return std::min(X1(), X2());
}
double cLineSegment::Top() const {
    return std::min(Y1(), Y2());
}
double cLineSegment::Right() const {
    return std::max(X1(), X2());
}
double cLineSegment::Bottom() const {
    return std::max(Y1(), Y2());
}

// --- look ---

void cLineSegment::setVisible(bool visible) {
    m_visible = visible;
    for (qsizetype i = 0; i < Lines.Count(); ++i)
        if (controls::LightLine *line = Lines.line(i))
            line->setVisible(visible);
}

void cLineSegment::styleLine(controls::LightLine &line) const {
    line.setBorderStyle(LineStyle::borderStyle(m_style));
    line.setBorderWidth(LineStyle::borderWidth(m_style));
    line.setBorderColor(controls::fromVbColor(m_color));
}

controls::LightLine *cLineSegment::NewLineControl() {
    if (!objMediaSeg)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The line segment has no media segment."));
    std::unique_ptr<controls::LightLine> line(
        objMediaSeg->mediaControls().NewMediaLine(objMediaSeg->linePainter()));
    styleLine(*line);
    // Its tag, the media's ID and this segment's, is made by the media's painter when
    // asked: a sheet holds tens of thousands of lines whose tags are hardly ever read.
    if (line->painter())
        line->takeTagFromPainter();
    else
        line->setTag(objMediaSeg->ID() + u':' + ID);
    controls::LightLine *made = line.get();
    Lines.add(std::move(line));
    return made;
}

void cLineSegment::CreateLineControls() {
    m_linesMade = true;
    if (!LineStyle::isValid(m_style))
        kv::LogMessage(QStringLiteral("invalid line style"));
    for (int i = 0; i < LineStyle::lineCount(m_style); ++i)
        NewLineControl();
}

void cLineSegment::setLineStyle(int code) {
    // Before its lines are made only the code is kept; afterwards a segment left without
    // lines by an invalid code gets them back from a valid one.
    if (!m_linesMade) {
        m_style = code;
        return;
    }
    const int had = int(Lines.Count());
    const int wanted = LineStyle::lineCount(code);
    if (!LineStyle::isValid(code))
        kv::LogMessage(QStringLiteral("invalid line style"));
    // A restyle runs for every segment of a type in every open design: the trace text is
    // built only when someone reads it.
    if (kv::TraceWanted()) {
        if (wanted > had)
            kv::LogTrace(QStringLiteral("have to increase number of lines by %1 -- from %2 to %3")
                             .arg(wanted - had)
                             .arg(had)
                             .arg(wanted));
        else if (wanted < had)
            kv::LogTrace(QStringLiteral("have to decrease number of lines by %1 -- from %2 to %3")
                             .arg(had - wanted)
                             .arg(had)
                             .arg(wanted));
        else
            kv::LogTrace(QStringLiteral("number of lines does not change!"));
    }
    if (code != m_style || wanted != had)
        repaintSheet();
    m_style = code;
    while (Lines.Count() > wanted)
        Lines.removeLast();
    while (Lines.Count() < wanted)
        NewLineControl()->setVisible(m_visible);
    if (objMediaSeg)
        objMediaSeg->linesMoved();
    for (qsizetype i = 0; i < Lines.Count(); ++i)
        if (controls::LightLine *line = Lines.line(i))
            styleLine(*line);
    // The ends stay where they are, and so does the handle between them.
    if (wanted != had)
        layLines(false);
}

void cLineSegment::setLineColor(vb::Long color) {
    if (color != m_color && Lines.Count() > 0)
        repaintSheet();
    m_color = color;
    for (qsizetype i = 0; i < Lines.Count(); ++i)
        if (controls::LightLine *line = Lines.line(i))
            line->setBorderColor(controls::fromVbColor(color));
}

// --- drawing ---

// A new style or colour comes from the media palette for every segment of a media type at
// once, often thousands of lines over the whole sheet: one repaint of the sheet costs less
// than a repaint area for each line.
void cLineSegment::repaintSheet() const {
    if (const controls::LightLine *line = firstLine(); line && line->painter())
        controls::repaintViewsWhole(*line->painter());
    else if (const controls::Control *drawingArea = Handle ? Handle.array()->container() : nullptr)
        controls::repaintViewsWhole(*drawingArea);
}

void cLineSegment::Redraw() {
    layLines(true);
}

void cLineSegment::layLines(bool moveHandle) {
    const controls::ControlRef &a = Terminus1();
    const controls::ControlRef &b = Terminus2();
    if (!a || !b)
        return;
    const QRectF ga = a.geometry(), gb = b.geometry();
    const float x1 = float(kv::AdjustedCenterX(ga.left(), ga.width()));
    const float y1 = float(kv::AdjustedCenterY(ga.top(), ga.height()));
    const float x2 = float(kv::AdjustedCenterX(gb.left(), gb.width()));
    const float y2 = float(kv::AdjustedCenterY(gb.top(), gb.height()));
    const int count = int(Lines.Count());
    // Parallel lines lie either side of the centre line: 1 pixel for two lines, 4 for the
    // outer two of three.
    const double spacing = count == 2 ? 1.0 : 4.0;
    const kv::SinglePoint offset =
        count > 1 ? kv::PerpendicularOffset(kv::LineEnds{x1, y1, x2, y2}, spacing * win::TwipsPerPixelX())
                  : kv::SinglePoint{};
    for (int i = 0; i < count; ++i) {
        controls::LightLine *line = Lines.line(i);
        if (!line)
            continue;
        float dx = 0, dy = 0;
        if ((count == 2 && i == 0) || (count == 3 && i == 1)) {
            dx = offset.X;
            dy = offset.Y;
        } else if ((count == 2 && i == 1) || (count == 3 && i == 2)) {
            dx = -offset.X;
            dy = -offset.Y;
        }
        line->setLine(QLineF(x1 + dx, y1 + dy, x2 + dx, y2 + dy));
        line->setVisible(m_visible);
    }
    if (objMediaSeg)
        objMediaSeg->linesMoved();
    if (Handle && moveHandle) {
        const QRectF handle = Handle.geometry();
        Handle.Move((double(x1) + x2 - handle.width()) / 2, (double(y1) + y2 - handle.height()) / 2);
    }
}

void cLineSegment::ZOrder(int position) {
    for (qsizetype i = 0; i < Lines.Count(); ++i)
        if (controls::LightLine *line = Lines.line(i))
            line->ZOrder(position);
}

void cLineSegment::unloadControls() {
    if (objMediaSeg)
        objMediaSeg->linesMoved();
    Lines.clear();
    Handle.Unload();
    Handle = {};
}

void cJunction::Redraw() {
    if (Segment1)
        Segment1->Redraw();
    if (Segment2)
        Segment2->Redraw();
}

} // namespace kvdesign
