// FileLocations.cpp - the working folders of the File Locations tab and the lists that
// walk to them.
#include "design/shell/FileLocations.h"

#include "foundation/ErrorMessages.h"

#include <QDir>

namespace kvdesign {

namespace {

// Takes off one "/" only, and leaves the root whole: "/maps/" becomes "/maps", while "/" stays
// "/".
QString withoutTrailingSlash(const QString &folder) {
    return folder.size() > 1 && folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

} // namespace

// The position in this table is the entry number used throughout: it indexes m_paths and matches
// the row in the page's list, so a new order here changes all of them together.
const std::array<FileLocations::Entry, FileLocations::kEntryCount> &FileLocations::entries() {
    using S = kv::ProgramSettings;
    static const std::array<Entry, kEntryCount> kEntries{{
        {3093, "*.bmp", &S::mapsFolder},
        {3094, "*.rpt", &S::reportsFolder},
        {3095, "*.ico", &S::iconFolder},
        {3096, "*.kds", &S::sheetFolder},
        {3097, "*.kdp", &S::strPaletteDirectory},
        {3098, "*.bmp;*.wmf;*.dxf", &S::bitmapFolder},
        {3100, "*.hlp", &S::helpFolder},
    }};
    return kEntries;
}

// "*.bmp;*.wmf;*.dxf" gives three patterns. The entry must lie between 0 and kEntryCount - 1, as
// it is not checked.
QStringList FileLocations::patterns(int entry) {
    return QString::fromLatin1(entries()[std::size_t(entry)].pattern).split(QLatin1Char(';'));
}

bool FileLocations::Check_Changes(const QString &stored, const QString &shown) {
    return withoutTrailingSlash(stored) != withoutTrailingSlash(shown);
}

// Works on copies, so edits stay out of the settings until apply().
void FileLocations::populate() {
    for (std::size_t i = 0; i < m_paths.size(); ++i)
        m_paths[i] = kv::settings().*entries()[i].folder;
    m_selected = kNone;
}

bool FileLocations::openAtDriveOf(const QString &folder) {
    return m_lists.openFolder(m_lists.driveOf(QDir(folder).absolutePath()));
}

void FileLocations::selectEntry(int entry) {
    m_selected = entry;
    // A new chooser replaces the old one because the file patterns are fixed per entry; the
    // previous folder is forgotten with it.
    m_lists = kv::FolderChooser(patterns(entry));
    const QString &path = m_paths[std::size_t(entry)];
    if (m_lists.openFolder(path))
        return;
    kv::ShowUserError(510, path);
    if (!openAtDriveOf(path))
        m_lists.openFolder(QDir::currentPath());
}

bool FileLocations::changeDrive(const QString &drive) {
    // Kept for going back after a failed change; it is empty when no folder was open yet.
    const QString before = m_lists.folder();
    if (m_lists.changeDrive(drive))
        return true;
    kv::ShowUserError(512);
    if (!before.isEmpty())
        m_lists.openFolder(before);
    return false;
}

bool FileLocations::changeFolder(const QString &folder) {
    // Resolves the name against the open folder: ".." in "/data/maps" becomes "/data". An absolute
    // path is taken as it is.
    const QString target = QDir::cleanPath(QDir(m_lists.folder()).filePath(folder));
    if (m_lists.changeFolder(target))
        return true;
    kv::ShowUserError(510, target);
    return false;
}

// Changes nothing without a selected entry, or when the text differs from the working folder only
// by a final "/".
bool FileLocations::pathShown(const QString &text) {
    if (m_selected == kNone || !Check_Changes(m_paths[std::size_t(m_selected)], text))
        return false;
    m_paths[std::size_t(m_selected)] = text;
    return true;
}

void FileLocations::apply() {
    for (std::size_t i = 0; i < m_paths.size(); ++i) {
        QString &stored = kv::settings().*entries()[i].folder;
        // A stored "/maps/" shown as "/maps" is left alone.
        if (Check_Changes(stored, m_paths[i]))
            stored = kv::AddBackslash(m_paths[i]);
    }
}

} // namespace kvdesign
