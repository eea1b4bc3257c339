// PrintOutput.cpp - the pages held, painted on the printer or another paged device.
#include "platform/print/PrintSurface.h"

#include "platform/vb/VbError.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace print {

void PrintSurface::printPages(int first, int last) {
    if (!m_printer)
        vb::raise(vb::Err::Printer, QStringLiteral("No printer has been chosen."));
    if (!m_documentName.isEmpty())
        m_printer->setDocName(m_documentName);
    printTo(*m_printer, first, last);
}

void PrintSurface::printTo(QPagedPaintDevice &device, int first, int last) const {
    first = std::max(1, first);
    last = std::min(last, pageCount());
    if (first > last)
        return;
    QPainter painter;
    if (!painter.begin(&device))
        vb::raise(vb::Err::Printer, QStringLiteral("The printer could not begin printing."));
    painter.setRenderHint(QPainter::Antialiasing);
    const double pixelsPerTwip = device.logicalDpiX() / 1440.0;
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage()) {
            painter.end();
            vb::raise(vb::Err::Printer, QStringLiteral("The printer stopped at page %1.").arg(page));
        }
        m_document.replay(page - 1, painter, pixelsPerTwip);
    }
    if (!painter.end())
        vb::raise(vb::Err::Printer, QStringLiteral("The printer could not finish printing."));
}

} // namespace print
