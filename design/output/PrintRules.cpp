// PrintRules.cpp - each element of a sheet as it is printed.
#include "design/output/PrintRules.h"

#include "design/canvas/LabelLines.h"
#include "design/model/cShape.h"
#include "design/output/PrintedPicture.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/LoggedPictureOpen.h"
#include "platform/controls/Colors.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/LineDrawing.h"
#include "platform/print/PrintSurface.h"

#include <algorithm>
#include <cmath>

namespace kvdesign::modPrint {

namespace {

// Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. PageMapping::map does not
// round; callers that need whole twips come here.
double wholeTwips(double value) {
    return vb::RoundHalfEven(value);
}

} // namespace

// At ScaleX 50 and OffsetX 720, x = 1440 lands at 720 + 720 = 1440. The offset is already in page
// twips and is not scaled.
QPointF PageMapping::map(double x, double y) const {
    return {OffsetX + ScaleX * x / 100, OffsetY + ScaleY * y / 100};
}

int SurfacePenStyle(int borderStyle) {
    if (borderStyle == 6)
        return print::PenSolid;
    // Zero and any number outside 1 to 6 end as no pen at all, so an unknown style draws no
    // outline.
    return borderStyle >= 1 && borderStyle <= 5 ? borderStyle - 1 : print::PenNone;
}

double ShapePenTwips(int borderWidth, double printerTwipsPerPixel) {
    // The clamp matters for width 0, which would otherwise give -3 pixels. Width 1 gives 0 and
    // width 2 gives 3 pixels.
    return std::max(0, 3 * borderWidth - 3) * printerTwipsPerPixel;
}

double MediaPenTwips(int borderWidth, double printerTwipsPerPixel) {
    return std::max(0, borderWidth) * printerTwipsPerPixel;
}

std::array<kv::SinglePoint, 5> StrokeOffsets(const kv::LineEnds &line, int borderWidth) {
    std::array<kv::SinglePoint, 5> offsets;
    // The index is shifted by 2 to start at 0: a width of 2 asks for distances -4, -2, 0, 2 and 4
    // in that order.
    for (int i = -2; i <= 2; ++i)
        offsets[std::size_t(i + 2)] = kv::PerpendicularOffset(line, double(borderWidth) * i);
    return offsets;
}

void PrintLabel(print::PrintSurface &surface, const controls::Label &Control, const PageMapping &mapping) {
    const QFont font = Control.Font();
    surface.setFontName(font.family());
    surface.setFontBold(font.bold());
    surface.setFontItalic(font.italic());
    surface.setFontUnderline(font.underline());
    // Family and style are already on the surface at this point, but the size is not: a blank
    // label leaves the previous font size in force.
    if (Control.Caption().trimmed().isEmpty())
        return;
    surface.setFontSize(mapping.ScaleX * font.pointSizeF() / 100);
    const QPointF topLeft = mapping.map(Control.Left(), Control.Top());
    const QPointF bottomRight =
        mapping.map(Control.Left() + Control.Width(), Control.Top() + Control.Height());
    surface.setDrawRect(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y());
    surface.setTextColor(Control.ForeColor());
    const bool opaque = Control.BackStyle() == controls::Label::vbOpaque;
    const bool bordered = Control.BorderStyle() == 1;
    if (opaque) {
        surface.setBrushStyle(print::BrushSolid);
        surface.setBrushColor(Control.BackColor());
    }
    if (bordered) {
        surface.setPenStyle(print::PenSolid);
        surface.setPenColor(Qt::black);
    } else {
        // An opaque label without a border still draws the rectangle below, so the pen must be off
        // or the fill would get an outline.
        surface.setPenStyle(print::PenNone);
    }
    if (opaque || bordered)
        surface.DrawCommand(print::DrawRectangle);
    // The box's fill must not carry over to the text or to later drawing that sets no brush of its
    // own.
    surface.setBrushStyle(print::BrushTransparent);
    surface.setBrushColor(Qt::white);
    const double top = wholeTwips(mapping.OffsetY + mapping.ScaleY * Control.Top() / 100);
    // The wrapping gets the label but not the mapping, so the page scale has no part in where
    // lines break.
    const QStringList lines = WrapLabelLines(Control);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString &line = lines[k];
        // Measured with the font size already scaled, so the result is in page twips and must not
        // be scaled again.
        const QSizeF measured = surface.measureText(line);
        double x = mapping.OffsetX + mapping.ScaleX * Control.Left() / 100;
        if (Control.Alignment() == controls::Label::vbRightJustify)
            x = mapping.OffsetX + mapping.ScaleX * (Control.Left() + Control.Width()) / 100 -
                measured.width();
        else if (Control.Alignment() == controls::Label::vbCenter)
            x = mapping.OffsetX + mapping.ScaleX * (Control.Left() + Control.Width() / 2) / 100 -
                measured.width() / 2;
        // The border may have left the pen black, so the text colour is put back before printing.
        surface.setPenColor(Control.ForeColor());
        surface.setCurrentX(x);
        surface.setCurrentY(top + double(k) * measured.height());
        surface.printText(line);
    }
}

void PaintSheetOnPage(print::PrintSurface &surface, const cSheetWindow &window, const PageMapping &mapping,
                      const std::function<void(int)> &progress) {
    // The drawings a page reads again wait one picture's time in all; past it a picture
    // prints as it shows.
    const kv::LoggedPictureOpen opening(QStringLiteral("The printout of sheet ") + window.ID());
    // The rules live for this one call, so the record of pictures already read and the progress
    // counts start afresh with each page painted.
    PrintRules rules(surface, mapping, progress);
    SheetPainter(window).walk(rules);
}

PrintRules::PrintRules(print::PrintSurface &surface, PageMapping mapping, std::function<void(int)> progress)
    : m_surface(surface), m_map(mapping), m_pixel(surface.twipsPerPixelX()), m_progress(std::move(progress)) {
}

// The corners keep their order because a line runs from the first to the second: sorting
// (0,100)-(100,0) into (0,0)-(100,100) would flip its slope.
void PrintRules::setDrawRect(QPointF from, QPointF to) {
    m_surface.setDrawRect(from.x(), from.y(), to.x(), to.y());
}

void PrintRules::ground(const QRectF &sheet, const QImage *background) {
    // The page is white already; the background goes into the whole scaled drawing area.
    if (!background)
        return;
    setDrawRect(m_map.map(sheet.left(), sheet.top()), m_map.map(sheet.right(), sheet.bottom()));
    m_surface.drawPicture(*background);
}

void PrintRules::shape(const cShape &shape) {
    const QString kind = shape.mytype();
    const bool line = kind == QLatin1String("Line");
    if (!line && kind != QLatin1String("Shape"))
        return;
    const QPointF a = m_map.map(shape.X1(), shape.Y1()), b = m_map.map(shape.X2(), shape.Y2());
    setDrawRect(a, b);
    m_surface.setPenColor(controls::fromVbColor(shape.BorderColor()));
    m_surface.setPenStyle(SurfacePenStyle(shape.BorderStyle()));
    m_surface.setPenWidth(ShapePenTwips(shape.BorderWidth(), m_pixel));
    kv::LogTrace((line ? QStringLiteral("the penwidth for this line is being set to ")
                       : QStringLiteral("the penwidth for this shape is being set to ")) +
                 QString::number(shape.BorderWidth()));
    // A line leaves before the brush is touched, so the surface keeps whatever brush was set
    // earlier.
    if (line) {
        m_surface.DrawCommand(print::DrawLine);
        return;
    }
    m_surface.setBrushColor(controls::fromVbColor(shape.BackColor()));
    m_surface.setBrushStyle(shape.BackStyle() == 0 ? print::BrushTransparent : print::BrushSolid);
    switch (shape.ShapeType()) {
    case 0:
    case 1:
        m_surface.DrawCommand(print::DrawRectangle);
        break;
    case 2:
    case 3:
        m_surface.DrawCommand(print::DrawEllipse);
        break;
    default: {
        // Corners of a sixth of the smaller side on the page.
        const QRectF box = QRectF(a, b).normalized();
        // Normalizing first keeps both sides positive when the second point lies left of or above
        // the first. A box of 600 by 1200 twips gets corners of 100.
        const double corner = std::min(box.width(), box.height()) / 6;
        m_surface.drawRoundRect(a.x(), a.y(), b.x(), b.y(), corner, corner);
        break;
    }
    }
}

void PrintRules::mediaLine(const controls::LightLine &line) {
    const kv::LineEnds ends{float(line.X1()), float(line.Y1()), float(line.X2()), float(line.Y2())};
    m_surface.setPenColor(line.BorderColor());
    m_surface.setPenStyle(SurfacePenStyle(line.BorderStyle()));
    m_surface.setPenWidth(MediaPenTwips(line.BorderWidth(), m_pixel));
    // Offsets are added before mapping, so the spread of the strokes shrinks with the page while
    // the pen stays in printer pixels: at 50 per cent, strokes 4 twips apart land 2 apart.
    for (const kv::SinglePoint &d : StrokeOffsets(ends, line.BorderWidth())) {
        setDrawRect(m_map.map(ends.X1 + d.X, ends.Y1 + d.Y), m_map.map(ends.X2 + d.X, ends.Y2 + d.Y));
        m_surface.DrawCommand(print::DrawLine);
    }
}

void PrintRules::label(const controls::Label &label) {
    PrintLabel(m_surface, label, m_map);
}

void PrintRules::picture(const QRectF &place, const pictures::ShownPicture &picture) {
    const double left = wholeTwips(m_map.OffsetX + m_map.ScaleX * place.left() / 100);
    const double top = wholeTwips(m_map.OffsetY + m_map.ScaleY * place.top() / 100);
    // Measured from the rounded left edge, so a fraction in the position does not alter the
    // printed size: left 10.4 and width 20.4 give 10 to 30, where the unrounded sum 30.8 would
    // give 31.
    const double right = wholeTwips(left + m_map.ScaleX * place.width() / 100);
    const double bottom = wholeTwips(top + m_map.ScaleY * place.height() / 100);
    m_surface.setDrawRect(left, top, right, bottom);
    const QRectF target(QPointF(left, top), QPointF(right, bottom));
    // Items that show one picture as large share what was read of it: each is read once.
    const ReadKey key{picture.cacheKey(), qRound(target.width()), qRound(target.height())};
    if (const auto read = m_read.find(key); read != m_read.end()) {
        m_surface.drawRecordedPicture(read->second);
        return;
    }
    // The surface gets the pixels and also a way to make them again. The lambda holds its own
    // copies of picture and target, so it does not depend on this call's locals.
    const int index = m_surface.drawPicture(printedPicture(picture, target),
                                            [picture, target] { return printedPicture(picture, target); });
    // A negative index is not remembered, so the next item showing the same picture goes through
    // the full drawing again.
    if (index >= 0)
        m_read.emplace(key, index);
}

void PrintRules::wireDomain(const controls::Image &mark) {
    // Position and size are each cut down to whole twips before the offset is added, unlike the
    // rounding in picture(). At 50 per cent, Left 333 and Width 333 both give 166, so the right
    // edge is at 332 past the offset.
    const double left = m_map.OffsetX + vb::Int(mark.Left() * m_map.ScaleX / 100);
    const double top = m_map.OffsetY + vb::Int(mark.Top() * m_map.ScaleY / 100);
    m_surface.setDrawRect(left, top, left + vb::Int(mark.Width() * m_map.ScaleX / 100),
                          top + vb::Int(mark.Height() * m_map.ScaleY / 100));
    m_surface.drawPicture(mark.Picture());
}

// Must come before the steps it counts: until a total above zero is set, stepped() reports
// nothing.
void PrintRules::counted(int total) {
    m_total = total;
    m_done = 0;
}

void PrintRules::stepped() {
    ++m_done;
    // The total is tested to avoid dividing by zero. One element of 8 is 12.5 and reports 12;
    // three of 8 are 37.5 and report 38.
    if (m_progress && m_total > 0)
        m_progress(int(vb::RoundHalfEven(m_done * 100.0 / m_total)));
}

} // namespace kvdesign::modPrint
