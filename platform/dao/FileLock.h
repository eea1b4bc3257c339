// FileLock.h - whether another program has a database file open and locked.
#pragma once

#include <QString>

namespace dao {

// Whether another connection holds the SQLite file at path locked (another program
// has it open, maybe in the middle of writing it), so that replacing the file would
// pull it away from under that program. False for a missing file or one that is not
// a database. Answers at once, without waiting for the lock to go.
bool fileHeldElsewhere(const QString &path);

} // namespace dao
