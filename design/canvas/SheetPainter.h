// SheetPainter.h - draws the drawing of a sheet window onto any paint device, in one order:
// the white ground with the background picture, the freeform shapes, the media with their
// labels, the items with their labels, the wiring domains' marks and the notes mark. The
// bitmap and vector copies of the sheet, the bitmap file of automation clients and printing
// all draw through it; what differs between them is an option, and printing gives its own
// look of each element (SheetElements).
#pragma once

#include <QImage>
#include <QPointF>

class QPainter;
class QRectF;

namespace controls {
class Image;
class Label;
class Line;
} // namespace controls

namespace kvdesign {

class cSheetWindow;
class cShape;
class frmChild;

// How each element of a sheet lands on the device, in twips of the drawing area as the
// controls keep them (the painter's transform takes that to the device). The defaults are
// the look of the screen; a caller that draws otherwise overrides what differs.
class SheetElements {
public:
    virtual ~SheetElements();
    // The sheet's rectangle with the background picture (nullptr for none).
    virtual void ground(QPainter &painter, const QRectF &sheet, const QImage *background);
    virtual void shape(QPainter &painter, const cShape &shape, double cornerDivisor);
    // One stroke of a media segment.
    virtual void mediaLine(QPainter &painter, const controls::Line &line);
    virtual void label(QPainter &painter, const controls::Label &label);
    // An item's picture stretched into its rectangle.
    virtual void picture(QPainter &painter, const QRectF &place, const QImage &picture);
    // The mark of a wiring domain; the screen's copies leave it out.
    virtual void wireDomain(QPainter &, const controls::Image &) {}
    // Before the walk, how many shapes, media segments, items and wiring domains it takes;
    // after each of them, one step.
    virtual void counted(int) {}
    virtual void stepped() {}
};

class SheetPainter {
public:
    struct Options {
        // Device units per twip of the unzoomed sheet, and where the sheet's top-left corner
        // goes on the device.
        double scale = 1;
        QPointF offset;
        // A filled magenta square on the handle point of every media segment.
        bool mediaHandles = false;
        // The notes mark in the top-left corner when the sheet has notes of two or more
        // characters.
        bool notesMark = false;
        // Rounded shapes get corners of the smaller side over this.
        double cornerDivisor = 6;
        // The look of each element; nullptr: the screen's.
        SheetElements *elements = nullptr;
    };

    // A window without a drawing form draws nothing.
    explicit SheetPainter(const cSheetWindow &window);

    void paint(QPainter &painter, const Options &options) const;

    // The drawing area as shown, one pixel of the image to a pixel of the screen, with the
    // media handles when asked and the notes mark.
    QImage PaintSheet(bool ShowMediaHandles) const;
    // The sheet at scale s (device units per unzoomed twip) with its top-left corner at
    // (offsetX, offsetY), as pages are printed: no handles, no notes mark.
    void PrintSheetImage(QPainter &printer, double scale, double offsetX, double offsetY) const;

private:
    void paintItems(QPainter &painter, SheetElements &elements) const;
    void paintMedia(QPainter &painter, SheetElements &elements, bool handles) const;
    void paintWireDomains(QPainter &painter, SheetElements &elements) const;
    int elementCount() const;

    const cSheetWindow &m_window;
    frmChild *m_form;
};

} // namespace kvdesign
