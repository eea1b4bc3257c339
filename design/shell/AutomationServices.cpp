// AutomationServices.cpp - the defaults: a new collection item and the bitmap file from the
// sheet window itself, the report export through the Reports window's exporter.
#include "design/shell/AutomationServices.h"

#include "design/canvas/SheetPictures.h"
#include "design/model/States.h"
#include "design/output/ReportExport.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"

namespace kvdesign {

cScreenObject *AutomationServices::AddNewCollection(cSheetWindow &window, const QString &labelTop, float x,
                                                    float y) {
    return window.AddNewCollection(labelTop, x, y); // refuses, logged, while the program is locked
}

QString AutomationServices::BmpToFile(cSheetWindow &window, bool showMediaHandles) {
    return SheetPictures::BmpToFile(window, showMediaHandles); // error 75 reaches the client
}

bool AutomationServices::CreateReportExport(cDesignSheet &design, const QString &fileName) {
    ReportExport report;
    report.scope = exportCurrentDesign;
    report.SetFileCheck = false;
    report.exportPath = fileName;
    // An automation client waits for the answer: a failure is logged, never shown.
    report.showMessage = [](const QString &text) { kv::LogMessage(text); };
    const bool exported = report.ExportReportData(&design);
    if (!exported)
        kv::LogMessage(QStringLiteral("Failure of CreateReportExport to file <%1>.").arg(fileName));
    design.context().states().ResetToBaseState();
    return exported;
}

} // namespace kvdesign
