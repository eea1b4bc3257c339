// MergeContext.cpp - settings and texts of a merge run.
#include "merge/MergeContext.h"

#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/StringTable.h"
#include "foundation/modResource.h"

#include <QFileInfo>

namespace kvmerge {

void MergeContext::loadSettings() {
    // The settings' own message goes through this run's prompts, and their end of the
    // program through this run's end, so that open files are let go on the way out.
    kv::setSettingsUi({[this](const QString &text, bool critical) {
                           message(text, critical ? kv::vbCritical : kv::vbOKOnly);
                       },
                       [] { throw ProgramEnd{1}; }});
    kv::LoadAllSettings();
    deviceDatabasePath = kv::settings().strDeviceDatabasePath;
}

void MergeContext::status(const QString &line) {
    log.add(line);
    if (unattended())
        kv::LogMessage(line);
}

int MergeContext::message(const QString &text, int style, const QString &title) {
    if (!unattended())
        return kv::MsgBox(text, style, title);
    kv::LogMessage(QStringLiteral("%1: %2").arg(title, text));
    return kv::MsgBoxEscapeAnswer(style);
}

QString MergeContext::deviceDatabaseFolder() const {
    QString folder = QFileInfo(deviceDatabasePath).absolutePath();
    return folder.endsWith('/') ? folder : folder + '/';
}

QString res(int id, const QVariantList &args) {
    return kv::GetResString(id, args);
}

QString resWith(int id, const QVariantList &args) {
    const QString text = kv::StringTable::find(id).value_or(QString());
    QString out;
    out.reserve(text.size() + 64);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1].isDigit()) {
            qsizetype j = i + 1;
            int n = 0;
            while (j < text.size() && text[j].isDigit() && n < 1000)
                n = n * 10 + text[j++].digitValue();
            if (n >= 1 && n <= args.size()) {
                out += args[n - 1].toString();
                i = j - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace kvmerge
