/*
 * Turns database names into paths, opens and reads whole files, and lists a folder's files by
 * extension. A file or folder that cannot be found, opened or read raises a source error, so
 * callers have no failure value to test.
 */
#include "platform/dao/sources/SourceFiles.h"

#include "platform/dao/sources/SourceErrors.h"
#include "platform/win/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace dao {

void openSourceFile(QFile &file) {
    const QFileInfo info(file.fileName());
    if (!info.exists())
        raiseMissingSource(file.fileName());
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        raiseUnreadableSource(file.fileName());
}

QByteArray readSourceFile(const QString &path) {
    QFile file(path);
    openSourceFile(file);
    QByteArray bytes = file.readAll();
    // readAll also returns what it got before a failure, so the error state is what tells a
    // partial read from a whole one.
    if (file.error() != QFileDevice::NoError)
        raiseUnreadableSource(path);
    return bytes;
}

QString sourcePath(const QString &name) {
    QString path = win::normalizePath(name);
    // Stopping at one character keeps the root "/" from becoming empty.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString sourceFolder(const QString &name) {
    const QString folder = sourcePath(name);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        raiseMissingSource(folder);
    return folder;
}

QStringList filesWithExtensions(const QString &folder, const QStringList &extensions) {
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo &entry : entries)
        if (entry.isFile() && extensions.contains(entry.suffix().toLower()))
            names.append(entry.fileName());
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int blind = a.compare(b, Qt::CaseInsensitive);
        // std::sort may reorder equal elements, so names that differ only in case need the exact
        // comparison: "A.txt" comes before "a.txt".
        return blind != 0 ? blind < 0 : a < b;
    });
    return names;
}

QString baseName(const QString &fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts no extension, so ".dbf" stays whole.
    return dot > 0 ? fileName.left(dot) : fileName;
}

} // namespace dao
