// AutomationServices.cpp - the defaults: a new collection item from the sheet window itself,
// the other members logged as not available.
#include "design/shell/AutomationServices.h"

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

QString AutomationServices::BmpToFile(cSheetWindow &, bool) {
    notAvailable("BmpToFile");
    return {};
}

bool AutomationServices::CreateReportExport(cDesignSheet &, const QString &fileName) {
    notAvailable("CreateReportExport");
    kv::LogMessage(QStringLiteral("Failure of CreateReportExport to file <%1>.").arg(fileName));
    return false;
}

} // namespace kvdesign
