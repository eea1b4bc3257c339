// FileReplace.h - replacing a file so that under its name there is always either the
// old file or the whole new one: the new contents go to a file beside it, which is
// synced and only then renamed over it, and the folder is synced after. The new file is
// held (Leftovers.h) while it is written, so that a save of the same file by another
// program leaves it alone, while the new files of writers killed before their end are
// swept away by the next replacement. Failures are vb::VbError: 61 disk full,
// 70 permission denied (also a read-only file), 53 not found, 76 path not found,
// 52 no name, 75 anything else.
#pragma once

#include "platform/win/Leftovers.h"

#include <QByteArray>
#include <QString>

namespace win {

// Why a file cannot be replaced, found before anything is written.
enum class ReplaceRefusal {
    None,
    NoName,
    FolderMissing, // blocker: the folder
    NotAFolder,    // a file stands where a folder of the path should be; blocker: that file
    IsAFolder,     // the file to replace is a folder
    ReadOnly,      // the file is marked read-only (even for a user who could replace it)
};
ReplaceRefusal checkReplaceable(const QString &target, QString *blocker = nullptr);

// The new file for target: created beside it (".<name>.XXXXXX", with target's
// permissions) once the checks above pass and the new files that killed writers left
// are swept; removed again unless commit() puts it in target's place.
class Replacement {
public:
    explicit Replacement(const QString &target);
    ~Replacement();
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    const QString &path() const { return m_path; }
    const QString &target() const { return m_target; }
    // A descriptor of the new file, open for writing.
    int fd() const { return m_fd; }
    // Syncs the new file, renames it over target and syncs the folder.
    void commit();

    // The new files of target's replacements, for a sweep.
    static LeftoverKind kindFor(const QString &target);

private:
    QString m_target;
    QString m_path;
    FileHold m_hold;
    int m_fd = -1;
    bool m_done = false;
};

// Replaces target with a file holding contents.
void ReplaceFileContents(const QString &target, const QByteArray &contents);

// Copies the file source over destination byte for byte (its size checked).
void ReplaceFileWithCopy(const QString &source, const QString &destination);

// Removes a file; a missing file is no failure.
void RemoveFile(const QString &path);

// The error for an errno value, naming the file.
[[noreturn]] void raiseFileError(int errnoValue, const QString &path);

} // namespace win
