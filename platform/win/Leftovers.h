// Leftovers.h - files that stay locked while they are in use, and the one sweep that
// removes those left behind. Whoever uses such a file (the program that made it, or a
// program reading a file handed over to it) holds an flock on it; the system drops the
// lock when that process ends or crashes. A file whose lock is free is a leftover, one
// whose lock is held is in use and stays.
#pragma once

#include <QString>
#include <QStringList>

namespace win {

// A lock held on one file while this process uses it. Several holders may share a
// file; a sweep removes none of the files that anyone holds.
class FileHold {
public:
    FileHold() = default;
    ~FileHold();
    FileHold(FileHold &&other) noexcept;
    FileHold &operator=(FileHold &&other) noexcept;
    FileHold(const FileHold &) = delete;
    FileHold &operator=(const FileHold &) = delete;

    // Holds the regular file at path (a link is not followed). False, holding nothing,
    // when there is no such file or a sweep removed it meanwhile.
    bool hold(const QString &path);
    void release();
    bool isHeld() const { return m_fd >= 0; }
    // The held file's descriptor (a file made by createNew is open for writing too).
    int descriptor() const { return m_fd; }
    // The held file is still there under a name (not removed since).
    bool stillNamed() const;

    // Creates a new, empty file folder/prefix + 6 unique characters + suffix exclusively
    // (a file that was there is never opened) with the given permissions, and holds it.
    // Returns its path, or an empty text with errno set when no file can be made.
    static QString createNew(const QString &folder, const QString &prefix, const QString &suffix, int mode,
                             FileHold *hold);

private:
    explicit FileHold(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

// The files one sweep may remove: names that begin with prefix and end with one of the
// suffixes (an empty list: any ending), compared without regard to case as the suite's
// file patterns always were; uniqueLength, when not negative, is the exact number of
// characters between the two.
struct LeftoverKind {
    QString prefix;
    QStringList suffixes;
    int uniqueLength = -1;

    bool matches(const QString &name) const;
};

// Removes the leftovers of kind from folder: regular files only (no link is followed,
// nothing else is touched) whose lock no process holds, this one included. Returns the
// names it removed. Never raises: a file it cannot examine or remove stays.
QStringList sweepLeftovers(const QString &folder, const LeftoverKind &kind);

// The suite's own temporary files ("~KV….tmp") in the temporary folder that no running
// program holds; what a program sweeps at its start. Autosave files ("~KV….aus") are
// not among them: they wait for recovery.
QStringList sweepTempFiles();

} // namespace win
