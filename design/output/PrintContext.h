// PrintContext.h - what the printing of sheets shares for the life of the program: the
// print preview window's surface and how that window is shown and unloaded, the logo
// picture of the page headers (the main window's imgLogo) and how pending events run.
// The program makes one; tests give their own surface and record the window's showing.
#pragma once

#include <QImage>
#include <functional>

namespace print {
class PrintSurface;
}

namespace kvdesign {

struct PrintContext {
    // The logo that "&L" prints; the print preview window loads it from the logo settings
    // each time it loads, the logo dialog sets it on OK.
    QImage imgLogo;
    // The preview window's print surface (vsPrinter1), loading the window on first use.
    std::function<print::PrintSurface &()> vsPrinter1;
    // The preview window shown modally: returns when the user closes it.
    std::function<void()> showPreview;
    // The preview window unloaded (after a direct print or a declined shrink).
    std::function<void()> unloadPreview;
    // While set, a print run is open: the preview window stays loaded after each print,
    // as its surface holds the run's pages until the run ends.
    bool holdPreview = false;
    // Lets pending events run once (before the preview is shown).
    std::function<void()> letEventsRun;

    // After a job is built: a direct print unloads the preview window, a preview lets
    // pending events run and shows it.
    void finishJob(bool printedNow) const {
        if (printedNow) {
            if (unloadPreview)
                unloadPreview();
            return;
        }
        if (letEventsRun)
            letEventsRun();
        if (showPreview)
            showPreview();
    }
};

} // namespace kvdesign
