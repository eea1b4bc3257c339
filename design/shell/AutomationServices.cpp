// AutomationServices.cpp - the defaults: a new collection item and the bitmap file from the
// sheet window itself, the report export logged as not available.
#include "design/shell/AutomationServices.h"

#include "design/canvas/SheetPictures.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"

namespace kvdesign {

namespace {
void notAvailable(const char *member) {
    kv::LogMessage(QStringLiteral("%1 is not available in this version.").arg(QLatin1String(member)));
}
} // namespace

cScreenObject *AutomationServices::AddNewCollection(cSheetWindow &window, const QString &labelTop, float x,
                                                    float y) {
    return window.AddNewCollection(labelTop, x, y); // refuses, logged, while the program is locked
}

QString AutomationServices::BmpToFile(cSheetWindow &window, bool showMediaHandles) {
    return SheetPictures::BmpToFile(window, showMediaHandles); // error 75 reaches the client
}

bool AutomationServices::CreateReportExport(cDesignSheet &, const QString &fileName) {
    notAvailable("CreateReportExport");
    kv::LogMessage(QStringLiteral("Failure of CreateReportExport to file <%1>.").arg(fileName));
    return false;
}

} // namespace kvdesign
