// SheetFolderWalk.cpp - the Design Sheet Browser's walk over the folders on disk.
#include "design/views/SheetFolderWalk.h"

#include "foundation/Log.h"

#include <QDir>
#include <QFileInfo>

#include <linux/magic.h>
#include <sys/vfs.h>

namespace kvdesign {

namespace {

// configfs and fusectl, which <linux/magic.h> does not name.
constexpr unsigned long kConfigFsMagic = 0x62656570;
constexpr unsigned long kFuseCtlMagic = 0x65735543;

// The kernel's own file systems (/proc, /sys and those mounted in them, /dev/pts): their
// folders list processes and devices, never sheet files, and /proc alone holds a tree
// for every process and thread, changing while a search from "/" walks it.
bool isVirtualFileSystem(const QString &folder) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
    case BINFMTFS_MAGIC:
    case EFIVARFS_MAGIC:
    case kConfigFsMagic:
    case kFuseCtlMagic:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<FolderListing> FolderReader::read(const QString &folder, const QStringList &patterns) const {
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return std::nullopt;
    if (isVirtualFileSystem(folder))
        return FolderListing{};
    const QDir dir(folder);
    FolderListing listing;
    listing.files = dir.entryList(patterns, QDir::Files, QDir::Unsorted);
    for (const QString &name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase))
        listing.subfolders << dir.filePath(name);
    return listing;
}

SheetFolderWalk::SheetFolderWalk(SheetOutline &outline, const FolderReader &reader,
                                 std::function<void()> letEventsRun, const bool &cancelled)
    : m_outline(outline), m_reader(reader), m_letEventsRun(std::move(letEventsRun)), m_cancelled(cancelled) {}

SheetFolderWalk::Level SheetFolderWalk::enter(const QString &folder) {
    const int own = m_outline.AddItem(folder, 1);
    const std::optional<FolderListing> listing = m_reader.read(folder, patterns);
    if (!listing)
        kv::LogMessage(
            QStringLiteral("Design Sheet Browser: the folder %1 cannot be read; it is passed over.")
                .arg(folder));
    if (listing)
        for (const QString &file : listing->files)
            m_outline.AddItem(file, 2, outlineLeaf);
    m_outline.setExpanded(own, true);
    m_outline.setPicture(own, outlineOpenFolder);
    return {listing ? listing->subfolders : QStringList(), 0, m_outline.ListCount() - 1};
}

// Depth first with a stack of its own in place of nested calls, so that no depth of
// folders can exhaust the program's stack.
void SheetFolderWalk::walk(const QString &folder) {
    std::vector<Level> levels;
    levels.push_back(enter(QDir::cleanPath(QDir(folder).absolutePath())));
    while (!levels.empty()) {
        Level &level = levels.back();
        if (level.next < level.subfolders.size()) {
            if (m_letEventsRun)
                m_letEventsRun();
            if (m_cancelled)
                return;
            const QString subfolder = level.subfolders[level.next++];
            levels.push_back(enter(subfolder));
            continue;
        }
        // Nothing was added below a folder without files of its own: its item goes.
        const int own = level.lastItem;
        if (m_outline.ListCount() == own + 1 && m_outline.item(own).picture != outlineLeaf)
            m_outline.RemoveItem(own);
        levels.pop_back();
    }
}

void CleanOutline(SheetOutline &outline) {
    for (int pass = 0; pass <= 10; ++pass) {
        const int last = outline.ListCount() - 1;
        for (int j = 0; j <= last && j < outline.ListCount(); ++j)
            if (!outline.isSheetFile(j) && !outline.HasSubItems(j))
                outline.RemoveItem(j);
    }
}

} // namespace kvdesign
