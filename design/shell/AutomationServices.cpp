// AutomationServices.cpp - the defaults of the members other parts carry out.
#include "design/shell/AutomationServices.h"

#include "foundation/Log.h"

namespace kvdesign {

namespace {
void notAvailable(const char *member) {
    kv::LogMessage(QStringLiteral("%1 is not available in this version.").arg(QLatin1String(member)));
}
} // namespace

cScreenObject *AutomationServices::AddNewCollection(cSheetWindow &, const QString &, float, float) {
    notAvailable("AddNewCollection");
    return nullptr;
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
