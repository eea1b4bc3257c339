// PrintOutput.cpp - the pages held, painted on the printer or another paged device.
#include "platform/print/PrintSurface.h"

#include "platform/vb/VbError.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>

#include <algorithm>
#include <cstdlib>

namespace print {

namespace {

// Qt's PDF writer takes two buffers of 16 MiB (Qt 6.4; 10 MiB in later versions) for each
// page it writes, however little the page holds. glibc serves them from the top of its
// heap and, when they are freed, gives the top back to the system once it exceeds the trim
// threshold (twice the mmap threshold), so each page faulted some 32 MiB in again: some
// 40% of a long print's time, with the heap on large pages. The mmap threshold rises to
// the size of a mapped block that is freed (mallopt(3)), so freeing one of 24 MiB first
// keeps those buffers on the heap from page to page.
void keepPageBuffersOnHeap() {
#ifdef __GLIBC__
    void *volatile block = std::malloc(std::size_t(24) << 20);
    std::free(block);
#endif
}

PrintSurface::PdfFileQuestion &pdfFileQuestion() {
    static PrintSurface::PdfFileQuestion question;
    return question;
}
} // namespace

void PrintSurface::setPdfFileQuestion(PdfFileQuestion question) {
    pdfFileQuestion() = std::move(question);
}

bool PrintSurface::namePdfFileForPrint() {
    if (!isPdfFilePrinter())
        return true;
    if (!pdfFileQuestion())
        vb::raise(vb::Err::Printer, QStringLiteral("The PDF file printer has no way to ask for its file."));
    // The printer's document: in a run, the run's first one.
    const QString file = pdfFileQuestion()(m_printer->docName());
    m_printer->setOutputFileName(file);
    return !file.isEmpty();
}

void PrintSurface::printPages(int first, int last) {
    if (!m_printer)
        vb::raise(vb::Err::Printer, QStringLiteral("No printer has been chosen."));
    if (m_inPrintRun && m_printer->outputFormat() == QPrinter::PdfFormat) {
        // The run's first document names the file.
        if (m_held.empty() && !m_documentName.isEmpty())
            m_printer->setDocName(m_documentName);
        m_held.push_back({m_document, first, last});
        return;
    }
    if (!m_documentName.isEmpty())
        m_printer->setDocName(m_documentName);
    // The PDF file printer's file is asked for at each print and forgotten after it.
    const auto forget = qScopeGuard([this, asked = isPdfFilePrinter()] {
        if (asked)
            m_printer->setOutputFileName({});
    });
    if (namePdfFileForPrint())
        printTo(*m_printer, first, last);
}

void PrintSurface::beginPrintRun() {
    m_inPrintRun = true;
    m_held.clear();
}

void PrintSurface::endPrintRun() {
    m_inPrintRun = false;
    const std::vector<HeldPages> held = std::move(m_held);
    m_held.clear();
    if (held.empty() || !m_printer)
        return;
    // One file for the whole run: its question is asked once.
    const auto forget = qScopeGuard([this, asked = isPdfFilePrinter()] {
        if (asked)
            m_printer->setOutputFileName({});
    });
    if (!namePdfFileForPrint())
        return;
    keepPageBuffersOnHeap();
    const auto orientation = qScopeGuard([this, was = m_orientation] { setOrientation(was); });
    QPainter painter;
    bool begun = false;
    for (const HeldPages &pages : held)
        for (int page = std::max(1, pages.first); page <= std::min(pages.last, pages.document.pageCount());
             ++page) {
            const QSizeF size = pages.document.page(page - 1).size;
            m_printer->setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
            if (!begun) {
                if (!painter.begin(m_printer.get()))
                    vb::raise(vb::Err::Printer, QStringLiteral("The printer could not begin printing."));
                painter.setRenderHint(QPainter::Antialiasing);
                begun = true;
            } else if (!m_printer->newPage()) {
                painter.end();
                vb::raise(vb::Err::Printer, QStringLiteral("The printer stopped at page %1.").arg(page));
            }
            pages.document.replay(page - 1, painter, m_printer->logicalDpiX() / 1440.0);
        }
    if (begun && !painter.end())
        vb::raise(vb::Err::Printer, QStringLiteral("The printer could not finish printing."));
}

void PrintSurface::printTo(QPagedPaintDevice &device, int first, int last) const {
    first = std::max(1, first);
    last = std::min(last, pageCount());
    if (first > last)
        return;
    keepPageBuffersOnHeap();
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
