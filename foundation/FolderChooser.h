// FolderChooser.h - the drive and folder lists that several windows share: the drives are
// the roots of the mounted file systems, a drive change goes to its root folder, and a
// folder that cannot be read is reported and the last good one kept. The static field
// editor's target chooser uses it; so do the picture browser, the preferences and the
// design sheet browser.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

class FolderChooser {
public:
    // The files listed are those matching nameFilters ("*.kdp"); with includeHidden,
    // hidden and system files too.
    explicit FolderChooser(QStringList nameFilters, bool includeHidden = false);

    // Told the error number (76, path not found) when a folder or drive cannot be read.
    std::function<void(int)> onFolderError;

    QStringList drives() const;
    // The drive a folder lies on: the longest mount root that holds it.
    QString driveOf(const QString &folder) const;

    const QString &drive() const { return m_drive; }
    const QString &folder() const { return m_folder; }
    // The subfolders of the current folder by name, ".." first unless it is the drive.
    QStringList subfolders() const;
    const QStringList &files() const { return m_files; }

    // Both return false after telling why the new one cannot be read, having gone back to
    // the last good one (for a drive: else the drive of the program's folder).
    bool changeDrive(const QString &drive);
    bool changeFolder(const QString &folder);
    // Goes to a folder and its drive, as a window does at its load.
    bool openFolder(const QString &folder);
    // The next load starts without a last good folder or drive.
    void forget();

private:
    bool readFolder(const QString &folder);

    QStringList m_nameFilters;
    QDir::Filters m_fileFilter;
    QString m_drive, m_folder;
    QStringList m_files;
    QString m_lastGoodFolder, m_lastGoodDrive;
};

// The folder with one "/" at its end.
QString withTrailingSlash(const QString &folder);

} // namespace kv
