// PrintRules.h - the look of a sheet on paper. The sheet painter walks the sheet; these
// rules draw each element on the print surface: every drawing-area point at
// (OffsetX + ScaleX * x / 100, OffsetY + ScaleY * y / 100) in twips of the page, pens as wide
// as printer pixels say, each media stroke drawn five times across its width so that thin
// printer pixels still make a line as heavy as the screen's, and labels with their boxes
// and wrapped lines.
#pragma once

#include "design/canvas/SheetPainter.h"
#include "foundation/Trig.h"
#include "platform/vb/Conversions.h"

#include <QImage>
#include <QPointF>
#include <array>
#include <functional>
#include <map>
#include <tuple>

namespace print {
class PrintSurface;
}

namespace kvdesign::modPrint {

// Where the drawing area lands: per cent of each axis and the page offsets of its origin.
struct PageMapping {
    vb::Single ScaleX = 100, ScaleY = 100;
    vb::Single OffsetX = 0, OffsetY = 0;
    QPointF map(double x, double y) const;
};

// The surface's pen style of a control's border style (1 solid to 5 dash-dot-dot become 0
// to 4, transparent none); an inside-solid border prints solid.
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
// only sets the font.
void PrintLabel(print::PrintSurface &surface, const controls::Label &Control, const PageMapping &mapping);

// The sheet window's drawing on the open page of the surface, through the sheet painter;
// progress gets the per cent of the elements drawn after each.
void PaintSheetOnPage(print::PrintSurface &surface, const cSheetWindow &window, const PageMapping &mapping,
                      const std::function<void(int percent)> &progress = {});

class PrintRules : public SheetElements {
public:
    PrintRules(print::PrintSurface &surface, PageMapping mapping,
               std::function<void(int percent)> progress = {});

    void ground(const QRectF &sheet, const QImage *background) override;
    void shape(const cShape &shape) override;
    void mediaLine(const controls::LightLine &line) override;
    void label(const controls::Label &label) override;
    void picture(const QRectF &place, const pictures::ShownPicture &picture) override;
    void wireDomain(const controls::Image &mark) override;
    void counted(int total) override;
    void stepped() override;

private:
    void setDrawRect(QPointF from, QPointF to);

    print::PrintSurface &m_surface;
    // A picture's cacheKey and its printed width and height in twips -> its index in the
    // document, which holds what was read of it.
    using ReadKey = std::tuple<qint64, int, int>;
    std::map<ReadKey, int> m_read;
    PageMapping m_map;
    double m_pixel; // twips of a printer pixel
    std::function<void(int)> m_progress;
    int m_total = 0;
    int m_done = 0;
};

} // namespace kvdesign::modPrint
