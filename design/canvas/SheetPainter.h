// SheetPainter.h - draws the drawing of a sheet window onto any paint device, in one order:
// the white ground with the background picture, the freeform shapes, the media with their
// labels, the items with their labels, and the notes mark. The bitmap and vector copies of
// the sheet, the bitmap file of automation clients and printing all draw through it; what
// differs between them is an option.
#pragma once

#include <QImage>
#include <QPointF>

class QPainter;

namespace controls {
class Label;
class Line;
} // namespace controls

namespace kvdesign {

class cSheetWindow;
class frmChild;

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

    void paint(QPainter &painter, const Options &options) const;

    // The drawing area as shown, one pixel of the image to a pixel of the screen, with the
    // media handles when asked and the notes mark.
    QImage PaintSheet(bool ShowMediaHandles) const;
    // The sheet at scale s (device units per unzoomed twip) with its top-left corner at
    // (offsetX, offsetY), as pages are printed: no handles, no notes mark.
    void PrintSheetImage(QPainter &printer, double scale, double offsetX, double offsetY) const;

private:
    void paintLine(QPainter &painter, const controls::Line &line) const;
    void paintLabel(QPainter &painter, const controls::Label &label) const;
    void paintItems(QPainter &painter) const;
    void paintMedia(QPainter &painter, bool handles) const;

    const cSheetWindow &m_window;
    frmChild *m_form;
};

} // namespace kvdesign
