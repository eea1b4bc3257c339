// SheetPainter.cpp - the one drawing of a sheet as a picture. Everything is drawn in twips
// of the drawing area at the window's zoom, as the controls keep them; the painter's
// transform takes that to the device. Text is laid out in pixels of the screen, as the
// labels measure it, so that every line lands where the label shows it.
#include "design/canvas/SheetPainter.h"

#include "design/canvas/LabelLines.h"
#include "design/model/ItemKind.h"
#include "design/model/ItemLabel.h"
#include "design/model/MediaWindow.h"
#include "design/model/cItemPicture.h"
#include "design/model/cLineSegment.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cScreenObject.h"
#include "design/model/cShape.h"
#include "design/model/frmExtraResources.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/PictureBox.h"
#include "platform/win/ScreenTwips.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace kvdesign {

namespace {

// Both sizes are twips of the drawing area, so they pass through the painter's transform like the
// items. At 15 twips a pixel they make squares of 6 and 16 pixels.
constexpr double kMediaHandleTwips = 90;
constexpr double kNotesMarkTwips = 240;
const QColor kMediaHandleColor(0xFF, 0x00, 0xFF);

// Falls back to 96 dots per inch when there is no primary screen.
double screenDpi() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// The pen of a shape or line control: its colour and dash, and a width in pixels of the
// screen that only a solid border wider than one pixel makes more than 1.
QPen controlPen(const QColor &color, int borderStyle, int borderWidth) {
    // Indexed by the control's border style, 0 to 6: 0 draws nothing, 1 and 6 are both solid. A
    // value outside that range is tested below before the table is read and draws solid.
    static const Qt::PenStyle styles[] = {Qt::NoPen,       Qt::SolidLine,      Qt::DashLine, Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine};
    const double twips = win::TwipsPerPixelX();
    // At 15 twips a pixel a solid border of width 3 gives 18 * 2 / 15 = 2.4, cut to 2 pixels;
    // width 2 gives 1.2, so 1. A dashed border of width 3 stays at 1.
    const int pixels =
        borderWidth > 1 && borderStyle == 1 ? std::max(1, int(18.0 * (borderWidth - 1) / twips)) : 1;
    // The painter's unit is the twip, so the pixel count is turned back into twips: 2 pixels
    // become a pen of 30.
    QPen pen(color, pixels * twips);
    pen.setStyle(borderStyle >= 0 && borderStyle <= 6 ? styles[borderStyle] : Qt::SolidLine);
    // Qt's default square cap would run past each end point by half the pen's width.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Null counts as not shown, so the walks can pass the result of a dynamic_cast straight in.
bool shown(const controls::Control *control) {
    return control && control->Visible();
}

} // namespace

SheetElements::~SheetElements() = default;

namespace {

// The screen's look of each element, on a painter whose units are twips of the drawing area.
class ScreenElements : public SheetElements {
public:
    // Keeps references to both arguments, so they must outlive this object; paint() holds both for
    // the whole walk.
    ScreenElements(QPainter &painter, const SheetPainter::Options &options)
        : m_painter(painter), m_options(options) {}

    // The white goes under the background as well, so transparent parts of that picture show
    // white. The background is stretched to the sheet whatever its own proportions.
    void ground(const QRectF &sheet, const QImage *background) override {
        m_painter.fillRect(sheet, Qt::white);
        if (background)
            m_painter.drawImage(sheet, *background);
    }
    void shape(const cShape &shape) override {
        // Each freeform shape draws itself, as it knows its own look.
        shape.Draw(m_painter, 1, {}, m_options.cornerDivisor);
    }
    void mediaLine(const controls::LightLine &line) override {
        m_painter.setPen(controlPen(line.BorderColor(), line.BorderStyle(), line.BorderWidth()));
        m_painter.drawLine(line.line());
    }
    // Comes after the segment's lines and labels, so the handle lies on top of them. The square is
    // centred on the handle point: for 1000, 1000 it covers 955 to 1045 both ways.
    void mediaDone(const cMediaSegment &segment) override {
        if (!m_options.mediaHandles)
            return;
        const QPointF centre(segment.MediaHandleX(), segment.MediaHandleY());
        m_painter.fillRect(QRectF(centre - QPointF(kMediaHandleTwips / 2, kMediaHandleTwips / 2),
                                  QSizeF(kMediaHandleTwips, kMediaHandleTwips)),
                           kMediaHandleColor);
    }
    // The size asked for is that of the place in device pixels, taken through the current
    // transform, so a finer device asks for more pixels than the screen does for the same item.
    void picture(const QRectF &place, const pictures::ShownPicture &picture) override {
        m_painter.drawImage(
            place, m_pixels.pixelsAtLeast(picture, m_painter.transform().mapRect(place).size().toSize()));
    }
    void label(const controls::Label &label) override;

private:
    QPainter &m_painter;
    const SheetPainter::Options &m_options;
    pictures::PixelsReadOnce m_pixels;
};

// Draws box, border and text in that order, since a later fill would cover the text. Positions are
// kept in twips, and only the drawing of a line switches to screen pixels.
void ScreenElements::label(const controls::Label &label) {
    QPainter &painter = m_painter;
    const double tx = win::TwipsPerPixelX(), ty = win::TwipsPerPixelY();
    // The box starts one pixel up and left of the label, as the labels of the screen do.
    const QRectF box(label.Left() - tx, label.Top() - ty, label.Width(), label.Height());
    if (label.BackStyle() == controls::Label::vbOpaque)
        painter.fillRect(box, label.BackColor());
    if (label.BorderStyle() == 1) {
        painter.setPen(QPen(Qt::black, tx));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
    const QFont font = label.Font();
    // Measured with the label's own font and not the device font below, so widths and line heights
    // are in screen pixels and become twips through tx and ty.
    const QFontMetricsF metrics(font);
    // The device turns points into its own pixels; the text is drawn in the screen's.
    QFont deviceFont = font;
    // On a 600 dpi device with a 96 dpi screen, 10 points become 1.6, which that device makes
    // about 13.3 units high, the same number as 10 points on the screen. A font sized in pixels
    // has no positive point size and is left as it is.
    if (font.pointSizeF() > 0 && painter.device() && painter.device()->logicalDpiY() > 0)
        deviceFont.setPointSizeF(font.pointSizeF() * screenDpi() / painter.device()->logicalDpiY());
    painter.setFont(deviceFont);
    painter.setPen(label.ForeColor());
    double top = label.Top();
    for (const QString &line : WrapLabelLines(label)) {
        const double width = metrics.horizontalAdvance(line) * tx;
        double left = label.Left();
        // In a label 1500 twips wide, a line of 60 pixels at 15 twips is 900 wide: right-justified
        // it starts 600 in, centred 300 in.
        if (label.Alignment() == controls::Label::vbRightJustify)
            left += label.Width() - width;
        else if (label.Alignment() == controls::Label::vbCenter)
            left += (label.Width() - width) / 2;
        // Saved and restored for each line, otherwise the shift and the scale would pile up from
        // one line to the next.
        painter.save();
        painter.translate(left, top);
        painter.scale(tx, ty);
        // drawText takes the baseline, so the ascent is added to put the top of the line at the
        // translated point.
        painter.drawText(QPointF(0, metrics.ascent()), line);
        painter.restore();
        top += metrics.height() * ty;
    }
}

} // namespace

// The form may be null: PaintSheet then gives a null image, and paint() and walk() do nothing.
SheetPainter::SheetPainter(const cSheetWindow &window) : m_window(window), m_form(window.DesignForm()) {}

QImage SheetPainter::PaintSheet(bool ShowMediaHandles) const {
    if (!m_form)
        return {};
    const double tx = win::TwipsPerPixelX(), ty = win::TwipsPerPixelY();
    // At least one pixel each way, because QPainter cannot draw on an image without a size. An
    // area 12000 twips wide at 15 twips a pixel gives 800.
    const QSize size(std::max(1, int(std::lround(m_form->picWorkarea->Width() / tx))),
                     std::max(1, int(std::lround(m_form->picWorkarea->Height() / ty))));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Options options;
    // paint() divides by the zoom again, so the net scale is one pixel for tx twips and the
    // picture has the size the area has on the screen at its present zoom.
    options.scale = double(m_window.zoomFactor()) / tx;
    options.mediaHandles = ShowMediaHandles;
    options.notesMark = true;
    paint(painter, options);
    return image;
}

// The window's zoom drops out in paint(): an item at 3000 twips at zoom 2 and the same item at
// 1500 at zoom 1 both print at 750 with scale 0.5. The offset is in the printer painter's units.
void SheetPainter::PrintSheetImage(QPainter &printer, double scale, double offsetX, double offsetY) const {
    Options options;
    options.scale = scale;
    options.offset = QPointF(offsetX, offsetY);
    options.cornerDivisor = 4;
    paint(printer, options);
}

void SheetPainter::paint(QPainter &painter, const Options &options) const {
    if (!m_form)
        return;
    painter.save();
    const double zoom = m_window.zoomFactor();
    // The shift is set before the scale, so the offset is not itself scaled. The save and restore
    // around all this leave the caller's painter as it was.
    painter.translate(options.offset);
    painter.scale(options.scale / zoom, options.scale / zoom);
    ScreenElements screen(painter, options);
    walk(screen);
    // Drawn after the walk so that it lies over the items in the sheet's top left corner. Notes of
    // a single character do not count as notes.
    if (options.notesMark && m_window.strSheetNotes().size() > 1)
        painter.drawImage(QRectF(0, 0, kNotesMarkTwips, kNotesMarkTwips),
                          frmExtraResources::picture(QStringLiteral("imgNotes"), 0));
    painter.restore();
}

// Must agree with the number of stepped() calls in walk(): hidden elements and kinds that draw
// nothing count too. Three shapes, two media, ten items and one wire domain make 16. It needs a
// form.
int SheetPainter::elementCount() const {
    int count = m_window.ShapesCollection.Count() + m_window.Medias.Count() + m_window.ScreenObjects.Count();
    if (m_form->wiringRoutes)
        count += std::max(0, m_form->wiringRoutes->domainCount());
    return count;
}

// The order of the calls is the stacking order: ground, shapes, media, items, then the wire domain
// marks, each over those before.
void SheetPainter::walk(SheetElements &elements) const {
    if (!m_form)
        return;
    const QRectF sheet(0, 0, m_form->picWorkarea->Width(), m_form->picWorkarea->Height());
    QImage background;
    if (m_form->booBackgroundLoaded)
        background = m_form->imgHidden->Picture();
    // The picture is a local of this method, so an implementation must not keep the pointer after
    // the walk.
    elements.ground(sheet, background.isNull() ? nullptr : &background);
    // The total is announced before the first stepped(), so a receiver can show progress against
    // it.
    elements.counted(elementCount());
    for (const auto &sheetShape : m_window.ShapesCollection) {
        if (const auto *shape = dynamic_cast<const cShape *>(sheetShape.get());
            shape && shown(shape->myShape()))
            elements.shape(*shape);
        // Outside the test, so that a shape that is hidden or of another class still counts as a
        // step.
        elements.stepped();
    }
    walkMedia(elements);
    walkItems(elements);
    walkWireDomains(elements);
}

void SheetPainter::walkMedia(SheetElements &elements) const {
    for (const auto &sheetSegment : m_window.Medias) {
        if (const auto *segment = dynamic_cast<const cMediaSegment *>(sheetSegment.get())) {
            for (const auto &lineSegment : segment->LineSegs)
                for (qsizetype i = 0; i < lineSegment->Lines.Count(); ++i)
                    if (const controls::LightLine *line = lineSegment->Lines.line(i); line && line->Visible())
                        elements.mediaLine(*line);
            for (const auto &label : segment->Labels)
                if (const auto *control = dynamic_cast<const controls::Label *>(label->Control());
                    shown(control))
                    elements.label(*control);
            // Called once a segment even when none of its lines or labels was visible.
            elements.mediaDone(*segment);
        }
        elements.stepped();
    }
}

void SheetPainter::walkItems(SheetElements &elements) const {
    for (const auto &item : m_window.ScreenObjects) {
        const controls::Control *control = item->Control();
        if (shown(control)) {
            switch (item->intType()) {
            case sotDevice:
            case sotCollection:
            case sotAggie:
            case sotPicture:
            case sotOffpage: {
                pictures::ShownPicture picture;
                // The item's own picture comes first; the image control's is used only when that
                // is missing or empty. With neither, the labels below are still drawn.
                if (const auto held = item->ItemPicture())
                    picture = held->Picture();
                if (picture.isNull())
                    if (const auto *image = dynamic_cast<const controls::Image *>(control))
                        picture = image->Picture();
                if (!picture.isNull())
                    elements.picture(QRectF(item->Left(), item->Top(), item->Width(), item->Height()),
                                     picture);
                for (const auto &label : item->Labels)
                    if (const auto *text = dynamic_cast<const controls::Label *>(label->Control());
                        shown(text))
                        elements.label(*text);
                break;
            }
            case sotText:
                if (const auto *text = dynamic_cast<const controls::Label *>(control))
                    elements.label(*text);
                break;
            // Other kinds draw nothing, but the step after the switch still counts them, as
            // elementCount() did.
            default:
                break;
            }
        }
        elements.stepped();
    }
}

void SheetPainter::walkWireDomains(SheetElements &elements) const {
    const WiringRoutes *routes = m_form->wiringRoutes;
    if (!routes)
        return;
    // Domains are numbered from 1 to the count inclusive, so a count of zero or less gives no
    // pass. A domain without an image, or with a hidden one, draws no mark and still steps.
    for (int domain = 1; domain <= routes->domainCount(); ++domain) {
        if (const auto *mark = dynamic_cast<const controls::Image *>(routes->WireImage(vb::Integer(domain)));
            shown(mark))
            elements.wireDomain(*mark);
        elements.stepped();
    }
}

} // namespace kvdesign
