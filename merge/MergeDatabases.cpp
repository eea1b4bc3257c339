// MergeDatabases.cpp - one transaction for the whole merge.
#include "merge/MergeDatabases.h"

#include "platform/dao/DeviceDatabase.h"
#include "platform/vb/VbError.h"

namespace kvmerge {

MergeDatabases::MergeDatabases(const QString &deviceDatabase, const QString &mergeFile) {
    device = dao::OpenDeviceDatabase(deviceDatabase);
    merge = dao::OpenDeviceDatabase(mergeFile, false, true);
    // The merge file is read in one transaction: SQLite takes its lock once, not for each
    // row and lookup, and the file stays as it was for the whole merge.
    merge.BeginTrans();
    // The write lock is taken now, so a device database that another program holds is
    // found before anything is merged.
    device.Execute(QStringLiteral("BEGIN IMMEDIATE"));
}

MergeDatabases::~MergeDatabases() {
    if (!m_committed && device.isOpen()) {
        try {
            device.Rollback();
        } catch (const vb::VbError &) {
            // Closing the connection undoes the open transaction all the same.
        }
    }
    merge.Close();
    device.Close();
}

void MergeDatabases::commit() {
    device.CommitTrans();
    m_committed = true;
}

} // namespace kvmerge
