// ReportEngine.h - the report engine that the Reports window drives by role: it runs a
// report file over a data file to the preview, the printer or a print file, and tells
// its failures apart by number.
#pragma once

#include <QString>
#include <functional>

namespace print {

class PrintSurface;
struct ReportResult;

// The engine's own failure numbers; any other failure leaves lastErrorNumber() at 0 and
// carries the error's own number and text.
enum ReportEngineError : int {
    reportFileExists = 514,    // the print file exists: nothing was written
    reportPrinterFailed = 525, // the printer failed while printing
    reportNoPrinter = 526,     // there is no printer to print on
};

enum ReportDestination : int { toWindow = 0, toPrinter = 1, toFile = 2 };

class ReportEngine {
public:
    ReportEngine();
    ~ReportEngine();
    ReportEngine(const ReportEngine &) = delete;
    ReportEngine &operator=(const ReportEngine &) = delete;

    int destination = toWindow;
    QString dataFile;   // the export database
    QString reportFile; // the .rpt file
    QString printFile;  // the print file of the file destination
    int printFileType = 4;

    // Where the preview and the printer draw, and how the preview is shown. Without
    // previewSurface the preview has nowhere to go (error 5); without printerSurface the
    // engine prints on the system's default printer.
    std::function<PrintSurface &()> previewSurface;
    std::function<void()> showPreview;
    std::function<PrintSurface *()> printerSurface;

    // Runs the report once. Raises vb::VbError on failure, with lastErrorNumber() set to
    // one of ReportEngineError when the failure is one of those, else 0. A print file is
    // written beside its name and renamed into place, so a failed run leaves none.
    void run();
    int lastErrorNumber() const { return m_lastError; }

private:
    [[noreturn]] void fail(int engineError, int number, const QString &text);
    void toPreview(const ReportResult &result);
    void toPrinterDevice(const ReportResult &result);
    void toPrintFile(const ReportResult &result);

    int m_lastError = 0;
};

} // namespace print
