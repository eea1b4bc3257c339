// TempNames.cpp - temporary names over the platform's temporary files.
#include "foundation/TempNames.h"

#include "foundation/Log.h"
#include "platform/win/TempFiles.h"

#include <QCoreApplication>

namespace kv {

QString NewTempFileName() {
    const QString name = win::NewTempFile(QStringLiteral("~KV"), QStringLiteral(".tmp"));
    LogTrace(QLatin1String("temp file name is <") + name + QLatin1Char('>'));
    return name;
}

QString GetAutoSaveFileName() {
    const QString name = NewTempFileName();
    return name.left(name.lastIndexOf(QLatin1Char('.')) + 1) + QLatin1String("aus");
}

QString GetTempDir() {
    // TEMP is the name the suite's settings use; TMPDIR is this system's own.
    QString folder = qEnvironmentVariable("TEMP");
    if (folder.isEmpty())
        folder = qEnvironmentVariable("TMPDIR");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    if (folder.size() > 1 && (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))))
        folder.chop(1);
    return folder;
}

} // namespace kv
