// FileLocations.h - what the File Locations tab of the Options dialog decides, without a
// screen: the seven working folders, where the drive, folder and file lists go when an
// entry is picked or the user moves through them, and which folders Apply stores.
#pragma once

#include "foundation/FolderChooser.h"
#include "foundation/Settings.h"

#include <QString>
#include <QStringList>
#include <array>

namespace kvdesign {

class FileLocations {
public:
    static constexpr int kEntryCount = 7;
    static constexpr int kNone = -1;

    struct Entry {
        int caption;         // the list text's string id
        const char *pattern; // the files the entry's folder holds, ";" between patterns
        QString kv::ProgramSettings::*folder;
    };
    static const std::array<Entry, kEntryCount> &entries();
    static QStringList patterns(int entry);

    // Check_Changes: two folders are the same when they are equal, or one is the other
    // with a "/" at its end; names are compared exactly, as the file system does.
    static bool Check_Changes(const QString &stored, const QString &shown);

    // The working folders from the settings in memory; no entry selected.
    void populate();
    const QString &workingPath(int entry) const { return m_paths[std::size_t(entry)]; }
    int selected() const { return m_selected; }
    const kv::FolderChooser &lists() const { return m_lists; }

    // List1_Click: the lists go to the entry's folder. A folder that is gone is
    // reported (510) and the lists open at the root of its drive, else at the process's
    // current folder; the working folder stays as stored until the user moves.
    void selectEntry(int entry);
    // TemplateDrive_Change: the root of a drive; one that cannot be read is reported
    // (512) and the lists stay where they were.
    bool changeDrive(const QString &drive);
    // TemplateDir_Change: a folder of the list, or ".." for the one above.
    bool changeFolder(const QString &folder);
    // TemplateDirName_Change: the folder shown becomes the selected entry's working
    // folder, kept as it is spelt; true when it differs (Apply then has work).
    bool pathShown(const QString &text);

    // The changed working folders into the settings in memory, each with a "/" at its
    // end; unchanged ones keep their stored form.
    void apply();

private:
    bool openAtDriveOf(const QString &folder);

    std::array<QString, kEntryCount> m_paths;
    int m_selected = kNone;
    kv::FolderChooser m_lists{{}};
};

} // namespace kvdesign
