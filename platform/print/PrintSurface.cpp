// PrintSurface.cpp - documents, pages, the drawing calls and the preview's page and zoom.
#include "platform/print/PrintSurface.h"

#include "platform/pictures/Picture.h"
#include "platform/print/PageRecorder.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace print {

namespace {

// Pictures far finer than the page can show are recorded at this resolution: a huge
// scan would otherwise be scaled down on every repaint of the preview.
constexpr double kPictureDotsPerInch = 300;

// The target's size decides the result: a picture of 10000 by 8000 on 1440 by 1152 twips is first
// sampled to 600 by 480, then smoothed to 300 by 240.
QImage pictureForPage(const QImage &picture, const QRectF &target) {
    const QSize size = RecordedPictureSize(picture.size(), target);
    if (size == picture.size())
        return picture;
    // Sampling down to twice the size first keeps the smoothing of a very large picture
    // quick; the last step still smooths.
    const QImage near = picture.scaled(size * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return pictures::ScaledInOwnColours(near, size);
}

} // namespace

// 1440 twips are one inch, hence 300 dots. A picture is reduced only if both sides have more than
// twice the dots needed: over one square inch 600 by 600 stays, while 601 by 601 becomes 300 by
// 300. The sides may be negative in a rectangle given right to left or bottom to top, so their
// absolute values count.
QSize RecordedPictureSize(const QSize &pixels, const QRectF &target) {
    const double wide = std::abs(target.width()) * kPictureDotsPerInch / 1440;
    const double high = std::abs(target.height()) * kPictureDotsPerInch / 1440;
    if (pixels.width() <= 2 * std::max(1.0, wide) || pixels.height() <= 2 * std::max(1.0, high))
        return pixels;
    return {std::max(1, static_cast<int>(std::ceil(wide))), std::max(1, static_cast<int>(std::ceil(high)))};
}

// Unhinted fonts keep text widths in proportion at different resolutions, so lines measured in
// twips suit both preview and printer. A pen width of 0 is Qt's thinnest line at whatever scale.
PrintSurface::PrintSurface(QObject *parent) : QObject(parent) {
    usePrinter();
    m_style.pen = QPen(Qt::black, 0, Qt::SolidLine);
    m_style.textColor = Qt::black;
    m_style.font.setHintingPreference(QFont::PreferNoHinting);
    m_style.font.setPointSizeF(10);
    m_headerFont.setHintingPreference(QFont::PreferNoHinting);
    m_headerFont.setPointSizeF(10);
    setBrushStyle(BrushTransparent);
}

// The painter has to end while its recorder and the document it records into still exist.
PrintSurface::~PrintSurface() {
    endPainter();
}

// --- the printer

bool PrintSurface::usePrinter(const QString &name) {
    const QPrinterInfo info =
        name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
        // Most machines have no print queue: there the PDF file printer is the default one.
        if (!name.isEmpty() || !QPrinterInfo::availablePrinterNames().isEmpty())
            return false;
        usePdfFile({});
        return true;
    }
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    m_pdfFile.clear();
    // Full page puts the origin at the paper's corner, so the margins in m_margins are measured
    // from the sheet's edge and not from the printable area.
    m_printer->setFullPage(true);
    setOrientation(m_orientation);
    return true;
}

// The path is remembered in m_pdfFile; when it is empty, isPdfFilePrinter reports a PDF printer
// whose file is still to be asked for. A printer already present is kept and switched to PDF.
void PrintSurface::usePdfFile(const QString &path) {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(path);
    m_printer->setFullPage(true);
    m_pdfFile = path;
    setOrientation(m_orientation);
}

// Takes ownership. Unlike usePrinter, which imposes the surface's orientation on the printer, this
// takes over the printer's own. A null pointer leaves the surface without a printer: page sizes
// become 0 and printing raises an error.
void PrintSurface::adoptPrinter(std::unique_ptr<QPrinter> printer) {
    if (!printer) {
        m_printer.reset();
        m_pdfFile.clear();
        return;
    }
    m_printer = std::move(printer);
    m_printer->setFullPage(true);
    printerChanged();
}

// Reads the file name and orientation back from the printer, so it has to be called after the
// printer's settings are changed from outside this class; otherwise m_pdfFile and m_orientation
// are out of date.
void PrintSurface::printerChanged() {
    if (!m_printer)
        return;
    m_pdfFile = m_printer->outputFormat() == QPrinter::PdfFormat ? m_printer->outputFileName() : QString();
    m_orientation = m_printer->pageLayout().orientation() == QPageLayout::Landscape ? Landscape : Portrait;
}

bool PrintSurface::isPdfFilePrinter() const {
    return m_printer && m_printer->outputFormat() == QPrinter::PdfFormat && m_pdfFile.isEmpty();
}

QString PrintSurface::deviceName() const {
    if (!m_printer)
        return {};
    // This test comes before the general PDF case, which would give an empty name when there is no
    // file yet.
    if (isPdfFilePrinter())
        return QStringLiteral("Print to File (PDF)");
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return QFileInfo(m_pdfFile).fileName();
    return m_printer->printerName();
}

QString PrintSurface::port() const {
    if (!m_printer)
        return {};
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("PDF");
    const QString location = QPrinterInfo::printerInfo(m_printer->printerName()).location();
    return location.isEmpty() ? m_printer->printerName() : location;
}

// A 600 dpi printer gives 2.4 twips to the pixel. 1200 dpi is assumed without a printer, giving
// 1.2, and the minimum of 1 avoids dividing by zero.
double PrintSurface::twipsPerPixelX() const {
    return 1440.0 / (m_printer ? std::max(1, m_printer->resolution()) : 1200);
}

// --- documents

void PrintSurface::requireDocument() const {
    if (!m_open)
        vb::raise(vb::Err::InvalidCall, QStringLiteral("No document is open on the print surface."));
}

// The former pages go first, then the new first page is added, and only then is documentChanged
// emitted, so listeners find a page to show. The preview page is reset without previewPageChanged,
// as documentChanged already covers it.
void PrintSurface::StartDoc() {
    m_document.clear();
    m_open = true;
    m_previewPage = 1;
    beginPage();
    emit documentChanged();
}

void PrintSurface::NewPage() {
    requireDocument();
    endPage();
    beginPage();
}

void PrintSurface::EndDoc() {
    requireDocument();
    // The page is finished while m_open is still true, because stamping the header and border
    // requires an open document. Outside preview mode the pages go to the printer at once, after
    // listeners have been told.
    endPage();
    m_open = false;
    emit documentChanged();
    if (!m_previewMode)
        printPages(1, pageCount());
}

// Drops everything without stamping or printing, and may be called with no document open. The
// painter ends first because its recorder refers to the document being cleared.
void PrintSurface::KillDoc() {
    endPainter();
    m_document.clear();
    m_open = false;
    m_previewPage = 1;
    emit documentChanged();
}

void PrintSurface::Action(int code) {
    switch (code) {
    case ActionStartDoc:
        StartDoc();
        break;
    case ActionEndDoc:
        EndDoc();
        break;
    // The two print actions work on the pages held and do not need an open document, so a
    // previewed one can be printed after EndDoc.
    case ActionPrintPage:
        printPages(m_previewPage, m_previewPage);
        break;
    case ActionPrintAll:
        printPages(1, pageCount());
        break;
    default:
        vb::raise(vb::Err::InvalidCall, QStringLiteral("The print surface has no action %1.").arg(code));
    }
}

// The page's size is fixed here from the printer's present paper; a later change of orientation
// affects the pages begun after it. The drawing style carries over from page to page.
void PrintSurface::beginPage() {
    m_document.addPage(QSizeF(pageWidth(), pageHeight()));
    m_current = QPointF(m_margins.left, m_margins.top);
}

// The header, footer and border are those in force when the page ends, as a logo drawn
// after the header was set may still move the margins they sit in.
void PrintSurface::endPage() {
    // Ending the painter first keeps its drawing ahead of the stamps and makes the next page start
    // with a new recorder of its own size. pageCount() is the number of the page ending, as the
    // next one has not been added yet.
    endPainter();
    stampHeaderAndFooter(pageCount());
    stampBorder();
}

// The painter is made at first use and shared until the page ends. The reference must not be kept
// across NewPage, EndDoc or KillDoc, which destroy it.
QPainter &PrintSurface::painter() {
    requireDocument();
    if (!m_painter) {
        m_recorder = std::make_unique<PageRecorder>(m_document, QSizeF(pageWidth(), pageHeight()),
                                                    [this](DrawOp op) { m_document.add(std::move(op)); });
        m_painter = std::make_unique<QPainter>(m_recorder.get());
    }
    return *m_painter;
}

void PrintSurface::endPainter() {
    // A QPainter must be finished before its paint device is destroyed, so the recorder goes last.
    if (m_painter)
        m_painter->end();
    m_painter.reset();
    m_recorder.reset();
}

// --- the page

double PrintSurface::pageWidth() const {
    // A point is 20 twips: paper 612 points wide gives 12240.
    return m_printer ? m_printer->pageLayout().fullRect(QPageLayout::Point).width() * 20 : 0;
}

double PrintSurface::pageHeight() const {
    return m_printer ? m_printer->pageLayout().fullRect(QPageLayout::Point).height() * 20 : 0;
}

// Values other than Landscape count as Portrait. The choice is kept even without a printer, and
// usePrinter and usePdfFile apply it to theirs.
void PrintSurface::setOrientation(int orientation) {
    m_orientation = orientation == Landscape ? Landscape : Portrait;
    if (m_printer)
        m_printer->setPageOrientation(m_orientation == Landscape ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
}

// The size also applies to the page in progress, whose header and footer are stamped only when it
// ends.
void PrintSurface::setHeaderFontSize(double points) {
    if (points > 0)
        m_headerFont.setPointSizeF(points);
}

// --- drawing

void PrintSurface::record(DrawKind kind, const QRectF &rect, const QString &text, int picture,
                          QSizeF corner) {
    // The style is indexed at the time of the call, so later changes to the pen, brush or font
    // leave operations already recorded as they are.
    requireDocument();
    DrawOp op;
    op.kind = kind;
    op.style = m_document.styleIndex(m_style);
    op.picture = picture;
    op.rect = rect;
    op.corner = corner;
    op.text = text;
    m_document.add(std::move(op));
}

// The corners are not normalized, because DrawLine uses them as the line's two ends: from (0,
// 1000) to (500, 0) the height is -1000, which keeps the slope.
void PrintSurface::setDrawRect(double left, double top, double right, double bottom) {
    m_drawRect = QRectF(QPointF(left, top), QPointF(right, bottom));
}

void PrintSurface::DrawCommand(int code) {
    switch (code) {
    case DrawLine:
        record(DrawKind::Line, m_drawRect);
        break;
    case DrawRectangle:
        record(DrawKind::Rectangle, m_drawRect);
        break;
    case DrawEllipse:
        record(DrawKind::Ellipse, m_drawRect);
        break;
    default:
        vb::raise(vb::Err::InvalidPropertyValue, QStringLiteral("There is no draw command %1.").arg(code));
    }
}

// Returns the index that drawRecordedPicture takes to draw the same picture again, or -1 for an
// empty picture, which records nothing.
int PrintSurface::drawPicture(const QImage &picture, std::function<QImage()> readAgain) {
    requireDocument();
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return -1;
    // A picture read again gets the same reduction as the one recorded. The rectangle is captured
    // by value, since m_drawRect will have changed by then. An empty function is left unwrapped,
    // as a wrapper would look callable and then fail.
    if (readAgain)
        readAgain = [readAgain = std::move(readAgain), target = m_drawRect] {
            return pictureForPage(readAgain(), target);
        };
    const int index = m_document.pictureIndex(pictureForPage(picture, m_drawRect), std::move(readAgain));
    record(DrawKind::Picture, m_drawRect, {}, index);
    return index;
}

// The picture keeps the resolution chosen for the rectangle it was first drawn in, so a much
// larger rectangle can show it coarser.
void PrintSurface::drawRecordedPicture(int index) {
    requireDocument();
    record(DrawKind::Picture, m_drawRect, {}, index);
}

void PrintSurface::drawRoundRect(double left, double top, double right, double bottom, double cornerWidth,
                                 double cornerHeight) {
    record(DrawKind::RoundedRectangle, QRectF(QPointF(left, top), QPointF(right, bottom)), {}, -1,
           QSizeF(cornerWidth, cornerHeight));
}

void PrintSurface::setPenWidth(double twips) {
    m_style.pen.setWidthF(std::max(0.0, twips));
}

void PrintSurface::setPenStyle(int style) {
    // The order must follow the pen style constants from PenSolid to PenNone, as the style is the
    // index; the range check keeps the lookup inside the array.
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    if (style < PenSolid || style > PenNone)
        vb::raise(vb::Err::InvalidPropertyValue, QStringLiteral("There is no pen style %1.").arg(style));
    m_penStyle = style;
    m_style.pen.setStyle(kStyles[style]);
}

// Applying the style again brings the colour into a solid brush at once. While the brush is
// transparent the colour is only remembered, and it shows when the style becomes solid.
void PrintSurface::setBrushColor(const QColor &color) {
    m_brushColor = color;
    setBrushStyle(m_brushStyle);
}

void PrintSurface::setBrushStyle(int style) {
    if (style != BrushSolid && style != BrushTransparent)
        vb::raise(vb::Err::InvalidPropertyValue, QStringLiteral("There is no brush style %1.").arg(style));
    m_brushStyle = style;
    m_style.brush = style == BrushSolid ? QBrush(m_brushColor) : QBrush(Qt::NoBrush);
}

// --- pages held and the preview

void PrintSurface::setPreviewPage(int page) {
    // With four pages, 9 becomes 4 and 0 becomes 1. The inner maximum keeps the upper bound at 1
    // with no pages, as std::clamp needs bounds in order.
    const int kept = std::clamp(page, 1, std::max(1, pageCount()));
    if (kept == m_previewPage)
        return;
    m_previewPage = kept;
    emit previewPageChanged(kept);
}

void PrintSurface::setZoom(double percent) {
    // Written as a negation so that NaN is refused along with zero and negative values. An
    // unchanged zoom emits nothing, which spares the view from discarding its picture.
    if (!(percent > 0) || percent == m_zoom)
        return;
    m_zoom = percent;
    emit zoomChanged(percent);
}

} // namespace print
