// PrintRules.h - the look of a sheet on paper. The sheet painter walks the sheet; these
// rules draw each element on the page: every drawing-area point at
// (OffsetX + ScaleX * x / 100, OffsetY + ScaleY * y / 100) in twips of the page, pens as wide
// as printer pixels say, each media stroke drawn five times across its width so that thin
// printer pixels still make a line as heavy as the screen's, and labels with their boxes
// and wrapped lines. The painter's own coordinates must be twips of the page.
#pragma once

#include "design/canvas/SheetPainter.h"
#include "foundation/Trig.h"
#include "platform/vb/Conversions.h"

#include <QPen>
#include <QTransform>
#include <array>
#include <functional>

namespace kvdesign::modPrint {

// Where the drawing area lands: per cent of each axis and the page offsets of its origin.
struct PageMapping {
    vb::Single ScaleX = 100, ScaleY = 100;
    vb::Single OffsetX = 0, OffsetY = 0;
    QPointF map(double x, double y) const;
};

// A pen of the print surface: style 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot,
// 5 none; width in twips, 0 the thinnest line the device draws.
QPen SurfacePen(const QColor &color, int style, double widthTwips);
// The surface style of a control's border style (1 solid to 5 dash-dot-dot, 0 none); an
// inside-solid border prints solid.
int SurfacePenStyle(int borderStyle);
// The pen width of a shape or line of border width w: 3w - 3 printer pixels, so that a
// border of one pixel prints as the thinnest line.
double ShapePenTwips(int borderWidth, double printerTwipsPerPixel);
// The pen width of each of a media line's strokes: w printer pixels.
double MediaPenTwips(int borderWidth, double printerTwipsPerPixel);
// The offsets across a media line of border width w of its five strokes: -2w, -w, 0, w and
// 2w twips of the drawing area.
std::array<kv::SinglePoint, 5> StrokeOffsets(const kv::LineEnds &line, int borderWidth);

// A label on the page: its box when it is opaque or bordered, then its lines wrapped to
// its width and placed by its alignment, the font scaled by ScaleX. A caption of blanks
// draws nothing.
void PrintLabel(QPainter &page, const controls::Label &Control, const PageMapping &mapping);

// The sheet window's drawing on the page by these rules, through the sheet painter.
void PaintSheetOnPage(QPainter &page, const cSheetWindow &window, const PageMapping &mapping,
                      double printerTwipsPerPixel, const std::function<void(int percent)> &progress = {});

class PrintRules : public SheetElements {
public:
    // page: the painter as it stands for the page (its coordinates twips of the page);
    // progress: the per cent of the elements drawn so far, after each.
    PrintRules(QPainter &page, PageMapping mapping, double printerTwipsPerPixel,
               std::function<void(int percent)> progress = {});

    void ground(QPainter &painter, const QRectF &sheet, const QImage *background) override;
    void shape(QPainter &painter, const cShape &shape, double cornerDivisor) override;
    void mediaLine(QPainter &painter, const controls::Line &line) override;
    void label(QPainter &painter, const controls::Label &label) override;
    void picture(QPainter &painter, const QRectF &place, const QImage &picture) override;
    void wireDomain(QPainter &painter, const controls::Image &mark) override;
    void counted(int total) override;
    void stepped() override;

private:
    // The painter back on the page's own coordinates while one element is drawn.
    class OnPage;
    // An item's rectangle in whole twips of the page.
    QRectF pageRect(const QRectF &place) const;

    QTransform m_page;
    PageMapping m_map;
    double m_pixel;
    std::function<void(int)> m_progress;
    int m_total = 0;
    int m_done = 0;
};

} // namespace kvdesign::modPrint
