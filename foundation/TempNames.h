// TempNames.h - names of temporary files: working copies, block files, bitmaps
// handed to other programs, and autosave recovery files.
#pragma once

#include <QString>

namespace kv {

// A new, empty, owner-only file "~KV<unique>.tmp" in the temporary folder, created
// exclusively; its full path. Logs "temp file name is <path>". Raises vb::VbError
// (75) when no file can be created there, for the caller's handler.
QString NewTempFileName();

// A NewTempFileName name with "aus" in place of "tmp" ("~KV1A2.aus"); the ".tmp"
// file made on the way stays, which keeps the name from being handed out again.
QString GetAutoSaveFileName();

// The folder for temporary files: $TEMP, else $TMPDIR, else the program's own
// folder; one trailing separator removed.
QString GetTempDir();

} // namespace kv
