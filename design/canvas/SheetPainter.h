// SheetPainter.h - draws the drawing of a sheet window, in one order: the ground with the
// background picture, the freeform shapes, the media with their labels, the items with
// their labels, the wiring domains' marks and the notes mark. The bitmap and vector copies
// of the sheet, the bitmap file of automation clients and printing all go through it; the
// copies paint onto any paint device with the screen's look (an option says what differs),
// printing walks the same order with its own look of each element (SheetElements).
#pragma once

#include "platform/pictures/ShownPicture.h"

#include <QImage>
#include <QPointF>

class QPainter;
class QRectF;

namespace controls {
class Image;
class Label;
class LightLine;
} // namespace controls

namespace kvdesign {

class cMediaSegment;
class cSheetWindow;
class cShape;
class frmChild;

// What is done with each element of a sheet, in twips of the drawing area as the controls
// keep them.
class SheetElements {
public:
    virtual ~SheetElements();
    // The sheet's rectangle with the background picture (nullptr for none).
    virtual void ground(const QRectF &sheet, const QImage *background) = 0;
    virtual void shape(const cShape &shape) = 0;
    // One stroke of a media segment; after the segment's strokes and labels, the segment.
    virtual void mediaLine(const controls::LightLine &line) = 0;
    virtual void mediaDone(const cMediaSegment &) {}
    virtual void label(const controls::Label &label) = 0;
    // An item's picture stretched into its rectangle.
    virtual void picture(const QRectF &place, const pictures::ShownPicture &picture) = 0;
    // The mark of a wiring domain.
    virtual void wireDomain(const controls::Image &) {}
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
    };

    // A window without a drawing form draws nothing.
    explicit SheetPainter(const cSheetWindow &window);

    // The sheet with the screen's look.
    void paint(QPainter &painter, const Options &options) const;
    // Every element of the sheet in drawing order, visible ones only (each still counts a
    // step).
    void walk(SheetElements &elements) const;

    // The drawing area as shown, one pixel of the image to a pixel of the screen, with the
    // media handles when asked and the notes mark.
    QImage PaintSheet(bool ShowMediaHandles) const;
    // The sheet at scale s (device units per unzoomed twip) with its top-left corner at
    // (offsetX, offsetY), as pages are printed: no handles, no notes mark.
    void PrintSheetImage(QPainter &printer, double scale, double offsetX, double offsetY) const;

private:
    void walkMedia(SheetElements &elements) const;
    void walkItems(SheetElements &elements) const;
    void walkWireDomains(SheetElements &elements) const;
    int elementCount() const;

    const cSheetWindow &m_window;
    frmChild *m_form;
};

} // namespace kvdesign
