// SheetFileWrite.h - a sheet file written whole: the database layer's safe save
// (platform/dao/DatabaseCopy.h), so that a failure or a crash at any moment leaves the
// file that was there before untouched, with the checks and the error numbers that the
// framework's callers test. Private to the framework.
#pragma once

#include "platform/dao/Sqlite.h"

#include <QString>
#include <functional>

namespace kvf::detail {

// Writes a copy of the database source over target. finish runs on the new copy's
// connection before it is synced (within a transaction of its own). Errors: 52 without a
// name, 28 when the target or its folder cannot be written (a read-only target, a folder
// that is a file or cannot take new files), 76 when the folder does not exist, 61 when
// the disk fills; in every case the target is as it was and the new copy is removed.
void writeSheetFile(const dao::ConnectionPtr &source, const QString &target,
                    const std::function<void(const dao::ConnectionPtr &copy)> &finish);

} // namespace kvf::detail
