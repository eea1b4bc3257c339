// PrintSurface.h - the print surface that every print job of the programs draws on, in
// place of a print-and-preview control: one document at a time, drawn in twips on pages
// with margins, a page border and three-part header and footer lines, recorded once
// (RecordedDocument.h) and then shown by a PreviewView or sent to the printer.
//
// Use:
//   surface.setPreviewMode(true);          // false: EndDoc sends the pages to the printer
//   surface.StartDoc();
//   surface.setHeader("&S||Page %d");       // left|centre|right; %d is the page number
//   surface.setDrawRect(1440, 1440, 4320, 2880);
//   surface.setPenWidth(15); surface.DrawCommand(DrawRectangle);
//   surface.setCurrentX(1440); surface.setCurrentY(3000); surface.printText("Router");
//   surface.EndDoc();
//   surface.pageCount(); surface.setPreviewPage(2); surface.Action(ActionPrintPage);
//
// Coordinates are twips (1440 to the inch) from the page's top left corner. The printer
// is the system's default one. Where the system has no print queue at all, the default
// printer is the PDF file printer, which asks for its file each time pages go out
// (setPdfFileQuestion). Without any printer the page height is 0 (and so is the width)
// until a printer or a PDF file is chosen (usePrinter, usePdfFile). Failures of the
// printer raise vb::VbError 482 (vb::Err::Printer) with the printer's words; the surface
// stays usable and keeps its pages.
#pragma once

#include "platform/print/RecordedDocument.h"
#include "platform/print/TextInTwips.h"

#include <QObject>
#include <QPointF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace controls {
class Grid;
}

namespace print {

class PageRecorder;

// Requests by number (Action).
enum PrintAction : int {
    ActionStartDoc = 3,
    ActionEndDoc = 6,
    ActionPrintPage = 8, // the page shown in the preview
    ActionPrintAll = 11, // every page held
};

// Draw commands by number (DrawCommand).
enum DrawCommandCode : int { DrawLine = 1, DrawRectangle = 2, DrawEllipse = 3 };

// Page border styles.
enum PageBorderStyle : int {
    BorderNone = 0,
    BorderBottom = 1,
    BorderTop = 2,
    BorderTopAndBottom = 3,
    BorderFrame = 4
};

// Orientations.
enum PageOrientation : int { Portrait = 0, Landscape = 1 };

// Pen styles 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none; brush styles
// 0 solid, 1 transparent.
enum PenStyleCode : int { PenSolid = 0, PenDash, PenDot, PenDashDot, PenDashDotDot, PenNone };
enum BrushStyleCode : int { BrushSolid = 0, BrushTransparent = 1 };

// The pixels a surface records of a picture of pixels drawn into target (twips): its own
// when it has at most twice those of 300 dots an inch of the target in either direction,
// else those of 300 dots an inch.
QSize RecordedPictureSize(const QSize &pixels, const QRectF &target);

class PrintSurface : public QObject {
    Q_OBJECT
public:
    explicit PrintSurface(QObject *parent = nullptr);
    ~PrintSurface() override;

    // --- the printer ---
    // True when pages can be printed (a printer, the PDF file printer or a PDF file).
    bool hasPrinter() const { return m_printer != nullptr; }
    // The system's printer of that name (the default one when empty: the PDF file printer
    // where the system has no print queue); false when there is none, which keeps whatever
    // printer or PDF file the surface had.
    bool usePrinter(const QString &name = {});
    // Printing writes this PDF file, replaced by each print; an empty path is the PDF file
    // printer, which asks for the file at each print.
    void usePdfFile(const QString &path);
    // The file when printing goes to a named PDF file, else empty.
    QString pdfFile() const { return m_pdfFile; }
    // True for the PDF file printer: PDF output whose file is asked for at each print.
    bool isPdfFilePrinter() const;
    // How the PDF file printer asks for its file: given the document's name, the file to
    // write, or empty when the user cancelled (nothing is printed then, and nothing fails).
    // One question for the whole program; without one, printing to it raises 482.
    using PdfFileQuestion = std::function<QString(const QString &documentName)>;
    static void setPdfFileQuestion(PdfFileQuestion question);
    // A printer set up elsewhere (a print dialog over a new printer) becomes the surface's;
    // nullptr leaves the surface without any printer.
    void adoptPrinter(std::unique_ptr<QPrinter> printer);
    // The printer itself, for the print setup dialog; nullptr without one. The surface
    // reads its page size and orientation back after the dialog (printerChanged()).
    QPrinter *printer() const { return m_printer.get(); }
    void printerChanged();
    // "PDF" and the file's name for a PDF file ("Print to File (PDF)" for the PDF file
    // printer); else the printer's name and its location (the name again when it has none).
    QString deviceName() const;
    QString port() const;
    // Twips per pixel of the printer (horizontal); 1440 / 1200 without a printer.
    double twipsPerPixelX() const;

    // --- documents ---
    bool previewMode() const { return m_previewMode; }
    void setPreviewMode(bool preview) { m_previewMode = preview; }
    // StartDoc drops the pages held and begins page 1; NewPage ends the page and begins
    // the next; EndDoc ends the last page and, out of preview mode, prints them all;
    // KillDoc drops the document. Drawing outside a document raises 5.
    void StartDoc();
    void NewPage();
    void EndDoc();
    void KillDoc();
    bool isDocumentOpen() const { return m_open; }
    // 3 StartDoc, 6 EndDoc, 8 prints the page shown, 11 prints every page; others raise 5.
    void Action(int code);
    // A print run: while one is open, the documents printed to a PDF file wait, and
    // endPrintRun writes the file once with the pages of all of them in turn, each page in
    // its own orientation, so that each does not replace the file the one before wrote. A
    // printer takes each document at once, as its own job. endPrintRun raises 482 as a
    // print does.
    void beginPrintRun();
    void endPrintRun();
    QString documentName() const { return m_documentName; }
    void setDocumentName(const QString &name) { m_documentName = name; }
    // The progress window's settings, kept for whoever asks; no window is shown.
    struct ProgressTexts {
        bool shown = false;
        QString caption, page, device, button;
    };
    ProgressTexts progress;

    // --- the page (twips) ---
    double pageWidth() const;
    double pageHeight() const;
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation); // 0 portrait, 1 landscape
    double marginLeft() const { return m_margins.left; }
    double marginRight() const { return m_margins.right; }
    double marginTop() const { return m_margins.top; }
    double marginBottom() const { return m_margins.bottom; }
    void setMarginLeft(double twips) { m_margins.left = twips; }
    void setMarginRight(double twips) { m_margins.right = twips; }
    void setMarginTop(double twips) { m_margins.top = twips; }
    void setMarginBottom(double twips) { m_margins.bottom = twips; }
    int pageBorder() const { return m_pageBorder; }
    void setPageBorder(int style) { m_pageBorder = style; }

    // --- header and footer: "left|centre|right", each page's number in place of "%d",
    // printed in the top and bottom margins when a page ends ---
    QString header() const { return m_header; }
    void setHeader(const QString &text) { m_header = text; }
    QString footer() const { return m_footer; }
    void setFooter(const QString &text) { m_footer = text; }
    QFont headerFont() const { return m_headerFont; }
    void setHeaderFontName(const QString &name) { m_headerFont.setFamily(name); }
    void setHeaderFontSize(double points);
    void setHeaderFontBold(bool on) { m_headerFont.setBold(on); }
    void setHeaderFontItalic(bool on) { m_headerFont.setItalic(on); }
    void setHeaderFontUnderline(bool on) { m_headerFont.setUnderline(on); }

    // --- drawing ---
    QRectF drawRect() const { return m_drawRect; }
    // Left, top, right, bottom; a line runs from (left, top) to (right, bottom).
    void setDrawRect(double left, double top, double right, double bottom);
    void setDrawRect(const QRectF &rect) { m_drawRect = rect; }
    void DrawCommand(int code); // 1 line, 2 rectangle, 3 ellipse; others raise 380
    // The picture stretched into the drawing rectangle, at most twice the pixels of 300
    // dots an inch of it (RecordedPictureSize); an empty picture draws nothing. The
    // picture's index in the document (RecordedDocument.h); -1 for none. A picture the
    // document records already is drawn again by its index. readAgain, when given, reads
    // the same picture again, for the document that has no room left to keep it aside.
    int drawPicture(const QImage &picture, std::function<QImage()> readAgain = {});
    void drawRecordedPicture(int index);
    void drawRoundRect(double left, double top, double right, double bottom, double cornerWidth,
                       double cornerHeight);
    QColor penColor() const { return m_style.pen.color(); }
    void setPenColor(const QColor &color) { m_style.pen.setColor(color); }
    double penWidth() const { return m_style.pen.widthF(); }
    void setPenWidth(double twips); // 0 the thinnest line
    int penStyle() const { return m_penStyle; }
    void setPenStyle(int style); // codes above; others raise 380
    QColor brushColor() const { return m_brushColor; }
    void setBrushColor(const QColor &color);
    int brushStyle() const { return m_brushStyle; }
    void setBrushStyle(int style); // 0 solid, 1 transparent; others raise 380

    // A painter on the page being drawn, its coordinates twips of the page and its device
    // of 1440 dots to the inch (so fonts in points come out at their size), for code that
    // paints with QPainter (PageRecorder.h). What it paints is recorded in order with the
    // calls above. Valid until the page ends; raises 5 outside a document.
    QPainter &painter();

    // --- text ---
    QFont textFont() const { return m_style.font; }
    void setFontName(const QString &name) { m_style.font.setFamily(name); }
    void setFontSize(double points);
    void setFontBold(bool on) { m_style.font.setBold(on); }
    void setFontItalic(bool on) { m_style.font.setItalic(on); }
    void setFontUnderline(bool on) { m_style.font.setUnderline(on); }
    QColor textColor() const { return m_style.textColor; }
    void setTextColor(const QColor &color) { m_style.textColor = color; }
    double currentX() const { return m_current.x(); }
    double currentY() const { return m_current.y(); }
    void setCurrentX(double twips) { m_current.setX(twips); }
    void setCurrentY(double twips) { m_current.setY(twips); }
    // The width and height the text would take in the text font, in twips (lines
    // separated by "\n" stack).
    QSizeF measureText(const QString &text) const;
    // The text at the current position, its top at currentY; the position moves to its
    // end (a "\n" goes on at the left margin, one line down).
    void printText(const QString &text);
    // The text wrapped at blanks within the margins, from the left margin at currentY,
    // going on to new pages at the bottom margin; the position ends at the left margin
    // below the last line.
    void printParagraph(const QString &text);
    // The grid's cells as a table from currentY: its heading row on top of every page,
    // columns that do not fit the width on further pages; the position ends below the
    // table, one blank line further. Its colours and grid lines print as the grid shows
    // them.
    void renderGrid(const controls::Grid &grid);

    // --- pages held and the preview ---
    int pageCount() const { return m_document.pageCount(); }
    // 1-based; kept within 1 and the page count.
    int previewPage() const { return m_previewPage; }
    void setPreviewPage(int page);
    // Percent of the page's real size on the screen.
    double zoom() const { return m_zoom; }
    void setZoom(double percent); // not above 0: ignored
    const RecordedDocument &document() const { return m_document; }

    // Paints pages `first` to `last` (1-based) on a device that takes pages (a printer, a
    // PDF writer); raises 482 when the device refuses to begin or to add a page.
    void printTo(QPagedPaintDevice &device, int first, int last) const;

signals:
    // A document was started, ended or dropped.
    void documentChanged();
    void previewPageChanged(int page);
    void zoomChanged(double percent);

private:
    struct Margins {
        double left = 1440, right = 1440, top = 1440, bottom = 1440;
    };
    void requireDocument() const;
    void beginPage();
    void endPage();
    void record(DrawKind kind, const QRectF &rect, const QString &text = {}, int picture = -1,
                QSizeF corner = {});
    void recordText(double x, double y, const QString &text, const DrawStyle &style);
    // A text already laid out in `font`, the font of `style`.
    void recordText(double x, double y, const QString &text, const TextInTwips &laid, const TwipsFont &font,
                    const DrawStyle &style);
    void stampHeaderAndFooter(int pageNumber);
    void stampBorder();
    void printPages(int first, int last);
    // The PDF file printer's file for one print, asked for; empty: cancelled. Other
    // printers: true without asking. Raises 482 when nothing can ask.
    bool namePdfFileForPrint();
    double lineHeight() const;

    void endPainter();

    // The pages a print run holds for its PDF file: a copy of each document and the range
    // printed of it.
    struct HeldPages {
        RecordedDocument document;
        int first, last;
    };
    bool m_inPrintRun = false;
    std::vector<HeldPages> m_held;

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<PageRecorder> m_recorder;
    std::unique_ptr<QPainter> m_painter;
    QString m_pdfFile;
    RecordedDocument m_document;
    bool m_previewMode = true;
    bool m_open = false;
    QString m_documentName;
    int m_orientation = Portrait;
    Margins m_margins;
    int m_pageBorder = BorderNone;
    QString m_header, m_footer;
    QFont m_headerFont;
    QRectF m_drawRect;
    DrawStyle m_style;
    std::optional<TwipsFont> m_textFont; // of the last text recorded
    int m_penStyle = PenSolid;
    QColor m_brushColor = Qt::white;
    int m_brushStyle = BrushSolid;
    QPointF m_current;
    int m_previewPage = 1;
    double m_zoom = 100;
};

} // namespace print
