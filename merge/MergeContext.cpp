// MergeContext.cpp - settings and texts of a merge run.
#include "merge/MergeContext.h"

#include "foundation/modResource.h"
#include "foundation/Settings.h"

#include <QFileInfo>

namespace kvmerge {

void MergeContext::loadSettings() {
    // The settings' own message goes through this run's prompts, and their end of the
    // program through this run's end, so that open files are let go on the way out.
    kv::setSettingsUi({[this](const QString &text, bool critical) { message(text, critical ? Critical : OkOnly); },
                       [] { throw ProgramEnd{1}; }});
    kv::LoadAllSettings();
    deviceDatabasePath = kv::settings().strDeviceDatabasePath;
}

QString MergeContext::deviceDatabaseFolder() const {
    QString folder = QFileInfo(deviceDatabasePath).absolutePath();
    return folder.endsWith('/') ? folder : folder + '/';
}

QString res(int id, const QVariantList &args) {
    return kv::GetResString(id, args);
}

} // namespace kvmerge
