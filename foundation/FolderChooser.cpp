/*
 * Keeps a current drive, a current folder and the folder's matching files, and moves between them
 * without ending on an unreadable place if a good one is known. Folder and drive changes both go
 * through one reading step, which replaces the folder and its files only on success. A success is
 * remembered as the last good place; a failure is first reported through the callback, then the
 * remembered place is read again. Opening a folder works out its drive first and then follows the
 * path of a folder change.
 */
#include "foundation/FolderChooser.h"

#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStorageInfo>

namespace kv {

QString withTrailingSlash(const QString &folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

FolderChooser::FolderChooser(QStringList nameFilters, bool includeHidden)
    : m_nameFilters(std::move(nameFilters)),
      m_fileFilter(includeHidden ? QDir::Files | QDir::Hidden | QDir::System : QDir::Files) {}

QStringList FolderChooser::drives() const {
    QStringList roots{QStringLiteral("/")};
    // The list starts with "/", so it is never empty, and the duplicate check keeps the mounted
    // root from appearing twice.
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    return roots;
}

QString FolderChooser::driveOf(const QString &folder) const {
    QString best = QStringLiteral("/");
    const QString path = withTrailingSlash(QDir::cleanPath(folder));
    for (const QString &root : drives())
        if (path.startsWith(withTrailingSlash(root)) && root.size() > best.size())
            best = root;
    return best;
}

bool FolderChooser::readFolder(const QString &folder) {
    const QDir dir(folder);
    // The empty name needs its own test, because QDir reads it as the current directory, which
    // would pass as existing.
    if (folder.isEmpty() || !dir.exists() || !QFileInfo(folder).isReadable())
        return false;
    m_files = QDir(folder).entryList(m_nameFilters, m_fileFilter, QDir::Name | QDir::IgnoreCase);
    m_folder = QDir::cleanPath(dir.absolutePath());
    return true;
}

void FolderChooser::forget() {
    m_lastGoodFolder.clear();
    m_lastGoodDrive.clear();
}

bool FolderChooser::openFolder(const QString &folder) {
    m_drive = driveOf(QDir::cleanPath(folder));
    return changeFolder(QDir::cleanPath(folder));
}

bool FolderChooser::changeFolder(const QString &folder) {
    if (readFolder(folder)) {
        m_lastGoodFolder = m_folder;
        return true;
    }
    // The callback runs before the way back, so folder() and files() still give the previous state
    // inside it.
    if (onFolderError)
        onFolderError(vb::Err::PathNotFound);
    if (!m_lastGoodFolder.isEmpty())
        readFolder(m_lastGoodFolder);
    return false;
}

QStringList FolderChooser::subfolders() const {
    QStringList names;
    // Both paths are cleaned first, so a slash at the end of one does not make the drive's root
    // look like a subfolder.
    if (QDir::cleanPath(m_folder) != QDir::cleanPath(m_drive))
        names << QStringLiteral("..");
    names << QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    return names;
}

bool FolderChooser::changeDrive(const QString &drive) {
    if (readFolder(drive)) {
        m_drive = drive;
        m_lastGoodDrive = drive;
        m_lastGoodFolder = m_folder;
        return true;
    }
    if (onFolderError)
        onFolderError(vb::Err::PathNotFound);
    // Before a first successful drive change, or after forget(), no good drive is known; driveOf
    // then finds one, at the least "/".
    const QString fallback =
        !m_lastGoodDrive.isEmpty() ? m_lastGoodDrive : driveOf(QCoreApplication::applicationDirPath());
    if (readFolder(fallback))
        m_drive = fallback;
    return false;
}

} // namespace kv
