// ReportEngine.cpp - one run: the report file read, its query run, the result sent on.
#include "platform/print/ReportEngine.h"

#include "platform/print/PrintSurface.h"
#include "platform/print/ReportOutput.h"
#include "platform/vb/VbError.h"
#include "platform/win/FileReplace.h"

#include <QFileInfo>

namespace print {

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

void ReportEngine::fail(int engineError, int number, const QString &text) {
    m_lastError = engineError;
    vb::raise(number, text);
}

void ReportEngine::run() {
    m_lastError = 0;
    if (destination == toFile) {
        // Checked before the run, so that a question about the file comes at once.
        if (printFile.trimmed().isEmpty())
            vb::raise(vb::Err::BadFileName, QStringLiteral("No print file is chosen"));
        if (!isReportFileType(printFileType))
            vb::raise(vb::Err::InvalidPropertyValue,
                      QStringLiteral("%1 is no print file type").arg(printFileType));
        if (QFileInfo::exists(printFile))
            fail(reportFileExists, vb::Err::FileExists, QStringLiteral("%1 already exists").arg(printFile));
    } else if (destination != toWindow && destination != toPrinter) {
        vb::raise(vb::Err::InvalidPropertyValue,
                  QStringLiteral("%1 is no report destination").arg(destination));
    }
    const ReportResult result = runReport(readReportFile(reportFile), dataFile);
    switch (destination) {
    case toWindow:
        toPreview(result);
        break;
    case toPrinter:
        toPrinterDevice(result);
        break;
    default:
        toPrintFile(result);
        break;
    }
}

void ReportEngine::toPreview(const ReportResult &result) {
    if (!previewSurface)
        vb::raise(vb::Err::InvalidCall, QStringLiteral("The report has no preview to go to"));
    PrintSurface &surface = previewSurface();
    // The preview needs a page size only; a PDF page stands in for a missing printer.
    if (!surface.hasPrinter() && !surface.usePrinter())
        surface.usePdfFile({});
    surface.setPreviewMode(true);
    try {
        drawReport(surface, result);
    } catch (const vb::VbError &) {
        // A report refused part way leaves none of its pages held.
        if (surface.isDocumentOpen())
            surface.KillDoc();
        throw;
    }
    surface.EndDoc();
    surface.setPreviewPage(1);
    if (showPreview)
        showPreview();
}

void ReportEngine::toPrinterDevice(const ReportResult &result) {
    PrintSurface own;
    PrintSurface *surface = printerSurface ? printerSurface() : &own;
    if (!surface || (!surface->hasPrinter() && !surface->usePrinter()) || surface->pageWidth() <= 0)
        fail(reportNoPrinter, vb::Err::Printer, QStringLiteral("There is no printer"));
    surface->setPreviewMode(false);
    try {
        drawReport(*surface, result);
        surface->EndDoc();
    } catch (const vb::VbError &e) {
        if (surface->isDocumentOpen())
            surface->KillDoc();
        if (e.number() == vb::Err::Printer)
            fail(reportPrinterFailed, e.number(), e.description());
        throw;
    }
}

void ReportEngine::toPrintFile(const ReportResult &result) {
    const QByteArray bytes = reportFileBytes(result, printFileType);
    // Checked again: the file may have come while the query ran.
    if (QFileInfo::exists(printFile))
        fail(reportFileExists, vb::Err::FileExists, QStringLiteral("%1 already exists").arg(printFile));
    win::ReplaceFileContents(printFile, bytes);
}

} // namespace print
