// KilledWriter.h - what a program killed in the middle of a commit leaves of a SQLite
// file: the new pages written into the file, the old ones in a hot journal beside it.
#pragma once

#include <QString>

namespace kvtest {

// Runs sql on the database at path in a transaction of another process (kv_killed_writer),
// which writes the changed pages into the file as a commit does and is killed there.
// False when it did not get that far (the failure is the test's).
bool killWhileCommitting(const QString &path, const char *sql);

} // namespace kvtest
