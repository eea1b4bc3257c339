// MergeDatabases.h - the two files of a running merge: the device database, open for
// writing inside one transaction, and the merge file, open read-only. Nothing the merge
// writes is saved until commit(); a failure, the end of the program or a crash before it
// leaves the device database as it was.
#pragma once

#include "platform/dao/Database.h"

namespace kvmerge {

class MergeDatabases {
public:
    // Opens both and starts the transaction; errors reach the caller.
    MergeDatabases(const QString &deviceDatabase, const QString &mergeFile);
    ~MergeDatabases(); // rolls back what was not committed
    MergeDatabases(const MergeDatabases &) = delete;
    MergeDatabases &operator=(const MergeDatabases &) = delete;

    void commit();
    bool committed() const { return m_committed; }

    dao::Database device;
    dao::Database merge;

private:
    bool m_committed = false;
};

} // namespace kvmerge
