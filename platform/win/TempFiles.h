// TempFiles.h - new temporary files ("~KV….tmp") in the temporary folder, each held
// (Leftovers.h) while this process may still use it, so that no sweep removes it.
#pragma once

#include <QString>

namespace win {

// Creates a new, empty file prefix + unique part + suffix in tempDir(), exclusively (it
// never opens a file that was there) and readable by its owner alone, and returns its
// full path. The file stays until the caller deletes it, and this process holds it
// until RemoveTempFile or ReleaseTempFile, or until it ends. Throws vb::VbError (75)
// naming the folder and the reason when no file can be created.
QString NewTempFile(const QString &prefix = QStringLiteral("~KV"),
                    const QString &suffix = QStringLiteral(".tmp"));

// Deletes a temporary file and lets go of it; a missing file is no failure.
void RemoveTempFile(const QString &path);
// Lets go of a temporary file that stays for another program or a later run (a bitmap
// handed over, an autosave file): from now on a sweep may take it.
void ReleaseTempFile(const QString &path);

} // namespace win
