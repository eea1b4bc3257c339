// Launch.cpp - the shell's default action without a shell: programs are started with
// argument lists, so no parameter can become a command.
#include "platform/win/Launch.h"

#include "platform/win/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace win {

namespace {

QString &openerSetting() {
    static QString opener;
    return opener;
}

// "https://host", "mailto:x" and the like; a drive letter ("C:") is not an address.
bool isAddress(const QString &file) {
    const QUrl url(file, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile() &&
           !file.startsWith(QLatin1Char('/'));
}

bool startDetached(const QString &program, const QStringList &arguments, const QString &directory) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    return process.startDetached();
}

int openWithOpener(const QString &target, const QString &directory) {
    const QString opener = documentOpener();
    if (opener.isEmpty() || !startDetached(opener, {target}, directory))
        return ERROR_BAD_FORMAT;
    return kLaunchStarted;
}

} // namespace

void setDocumentOpener(const QString &program) {
    openerSetting() = program;
}

QString documentOpener() {
    if (!openerSetting().isEmpty())
        return openerSetting();
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

int ShellExecute(const QString &file, const QStringList &parameters, const QString &directory) {
    const QString folder = normalizePath(directory);
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return SE_ERR_PNF;
    if (file.trimmed().isEmpty())
        return SE_ERR_FNF;
    if (isAddress(file))
        return openWithOpener(file, folder);

    QString path = normalizePath(file);
    if (!path.contains(QLatin1Char('/'))) {
        // A bare name: the working folder first, then the programs on PATH.
        const QString local = QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath(path);
        if (!QFileInfo::exists(local)) {
            const QString onPath = QStandardPaths::findExecutable(path);
            if (onPath.isEmpty())
                return SE_ERR_FNF;
            path = onPath;
        } else {
            path = local;
        }
    } else if (QFileInfo(path).isRelative()) {
        path = QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath(path);
    }

    const QFileInfo info(path);
    if (!info.exists())
        return info.absoluteDir().exists() ? SE_ERR_FNF : SE_ERR_PNF;
    const QString absolute = info.absoluteFilePath();
    if (info.isFile() && info.isExecutable())
        return startDetached(absolute, parameters, folder) ? kLaunchStarted : ERROR_BAD_FORMAT;
    // A document or a folder opens in the program the desktop assigns to it.
    return openWithOpener(absolute, folder);
}

} // namespace win
