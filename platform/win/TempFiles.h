// TempFiles.h - new temporary files ("~KV….tmp") in the temporary folder.
#pragma once

#include <QString>

namespace win {

// Creates a new, empty file prefix + unique part + suffix in tempDir(), exclusively (it
// never opens a file that was there) and readable by its owner alone, and returns its
// full path; the file stays until the caller deletes it. Throws vb::VbError (75) naming
// the folder and the reason when no file can be created.
QString NewTempFile(const QString &prefix = QStringLiteral("~KV"),
                    const QString &suffix = QStringLiteral(".tmp"));

} // namespace win
