// Paths.h - where the suite keeps its files on this machine: the "Windows folder"
// with WIN.INI and the registry store, the run-time folder for locks, the temporary
// folder; and the one rule for path spelling ("\" and "/" read, "/" written).
#pragma once

#include <QString>

namespace win {

// $KV_WINDIR, else $XDG_CONFIG_HOME/kavolent (~/.config/kavolent); created when missing.
QString windowsDir();
// The same folder's path, not made when missing: for a read, where a missing folder reads
// as missing files.
QString windowsDirPath();
// windowsDir() + "/WIN.INI".
QString winIniPath();
// $KV_RUNDIR, else $XDG_RUNTIME_DIR/kavolent, else a folder of this user's own under
// the temporary folder; created owner-only when missing. Throws vb::VbError (75) when
// the fallback folder exists but belongs to someone else.
QString runDir();
// The system temporary folder ($TMPDIR, else /tmp).
QString tempDir();

// Backslashes become slashes; nothing else changes (a trailing separator stays).
QString normalizePath(const QString &path);
// The identity of a file: absolute, symbolic links resolved, "." and ".." gone. For a
// file that does not exist yet, its nearest existing folder is resolved and the rest
// appended, so a path can be compared before the file is written.
QString canonicalPath(const QString &path);

// A regular file, links followed: not a folder, pipe, socket or device, whose open or
// read could wait for good or never end. Readers of files the user names ask this first.
bool isRegularFile(const QString &path);

} // namespace win
