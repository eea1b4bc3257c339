// RunMode.cpp - run mode and merge file name from the command line.
#include "merge/RunMode.h"

#include "platform/win/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>

namespace kvmerge {

namespace {
const QString kIdentifierSwitch = QStringLiteral("-TU:");
const QString kInstallSwitch = QStringLiteral("-INSTUPD:");

// Two names of one file: the same canonical path, or the same file on disk under
// another name (a hard link, a spelling that a case-blind file system folds).
bool sameFile(const QString &a, const QString &b) {
    if (win::canonicalPath(a) == win::canonicalPath(b))
        return true;
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString after(const QString &text, const QString &marker) {
    return text.mid(text.indexOf(marker) + marker.size());
}
} // namespace

RunRequest parseRunRequest(const QString &commandLine, const QString &executablePath) {
    RunRequest r;
    r.identifierUpdate = commandLine.contains(kIdentifierSwitch);
    r.silent = r.identifierUpdate;
    r.installUpdate = commandLine.contains(kInstallSwitch);
    if (QFileInfo(executablePath).completeBaseName().toUpper().contains(QLatin1String("KVTMRG")))
        r.silent = true;
    if (commandLine.isEmpty())
        r.askForFile = true;
    else if (r.identifierUpdate)
        r.fileName = after(commandLine, kIdentifierSwitch);
    else if (r.installUpdate)
        r.fileName = after(commandLine, kInstallSwitch);
    else
        r.fileName = commandLine;
    return r;
}

QString joinCommandLine(const QStringList &arguments) {
    QStringList parts;
    for (const QString &argument : arguments)
        parts << (argument.contains(' ') ? '"' + argument + '"' : argument);
    return parts.join(' ');
}

QString usablePath(const QString &fileName) {
    QString name = fileName.trimmed();
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
        name = name.mid(1, name.size() - 2);
    // A switch followed by a quoted name: "-INSTUPD:"C:\x y\a.kdm"" keeps its quotes inside.
    name.remove('"');
    return win::normalizePath(name);
}

bool isReadableFile(const QString &path) {
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
}

int checkMergeFileName(const QString &fileName, const QString &deviceDatabasePath) {
    if (fileName.isEmpty())
        return 1087;
    if (fileName.contains(QLatin1String("template.kdt")))
        return 1088;
    // The device database under another name or spelling is still the device database:
    // merging a file into itself would rewrite the rows it reads.
    if (!deviceDatabasePath.isEmpty() && QFileInfo::exists(usablePath(fileName)) &&
        sameFile(usablePath(fileName), deviceDatabasePath))
        return 1088;
    if (!fileName.contains(QLatin1String("kdm")) && !fileName.contains(QLatin1String("KDM")))
        return 1089;
    return 0;
}

} // namespace kvmerge
