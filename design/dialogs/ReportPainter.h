// ReportPainter.h - a report on paper: laid out in lines on pages with the column heads
// repeated on each page and "Page n of m." at the foot, then painted on any paint device
// (the printer, a PDF file, a recording device in tests) or a print surface.
#pragma once

#include "design/dialogs/Report.h"

#include <functional>

class QPaintDevice;
class QPainter;

namespace print {
class PrintSurface;
}

namespace kvdesign {

// Paints the report; newPage moves the device to a fresh page (QPrinter::newPage) and
// may refuse. Returns the number of pages painted.
int paintReport(const Report &report, QPaintDevice &device, const std::function<bool()> &newPage);
// Prints the report as one document of the print surface, in its page size and without
// the surface's header, footer and border: into the print run open on it, else to its
// printer. Returns the number of pages.
int printReport(const Report &report, print::PrintSurface &surface);

} // namespace kvdesign
