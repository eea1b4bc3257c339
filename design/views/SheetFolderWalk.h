// SheetFolderWalk.h - the Design Sheet Browser's walk: a folder and every folder below
// it, depth first in name order, each folder with sheet files as an outline item with
// its files beneath; folders whose whole subtree holds none leave no item. Between
// subfolders the user's events run and can stop the walk.
#pragma once

#include "design/views/SheetOutline.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace kvdesign {

struct FolderListing {
    QStringList files;      // names matching the pattern, in the order the file system gives them
    QStringList subfolders; // full paths, by name without regard to case
};

// Reads one folder. Symbolic links to folders are not listed, so a walk ends on every
// tree; a folder of the kernel's own file systems (/proc, /sys) lists nothing; nothing at
// all for a folder that cannot be read.
class FolderReader {
public:
    virtual ~FolderReader() = default;
    virtual std::optional<FolderListing> read(const QString &folder, const QStringList &patterns) const;
};

class SheetFolderWalk {
public:
    // cancelled is read before each subfolder, after the events have run.
    SheetFolderWalk(SheetOutline &outline, const FolderReader &reader, std::function<void()> letEventsRun,
                    const bool &cancelled);

    QStringList patterns{QStringLiteral("*.kds")};

    // Dir2_Change for folder and, through it, for every folder below. A cancelled walk
    // leaves the items of the folders it was in.
    void walk(const QString &folder);

private:
    struct Level {
        QStringList subfolders;
        int next = 0;
        int lastItem = 0; // the outline's last index once the folder's own files were added
    };
    Level enter(const QString &folder);

    SheetOutline &m_outline;
    const FolderReader &m_reader;
    std::function<void()> m_letEventsRun;
    const bool &m_cancelled;
};

// Removes the folder items left without files beneath them, in eleven passes that each
// look at every index once: an item moving into a freed place waits for the next pass.
void CleanOutline(SheetOutline &outline);

} // namespace kvdesign
