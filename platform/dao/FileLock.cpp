// FileLock.cpp - a probe for a database file locked by another program.
#include "platform/dao/FileLock.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/Sqlite.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>

namespace dao {

bool fileHeldElsewhere(const QString &path) {
    if (!QFileInfo(path).isFile())
        return false;
    try {
        // An answer at once: a lock held elsewhere is the answer, not a reason to wait.
        ConnectionPtr probe = openConnectionNoWait(path, false);
        probe->execute(QStringLiteral("BEGIN EXCLUSIVE; ROLLBACK;"));
        probe->close();
    } catch (const vb::VbError &e) {
        return isLockedElsewhere(e.number());
    }
    return false;
}

} // namespace dao
