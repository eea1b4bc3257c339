// WorkingCopy.h - the editor's private copy of its target and the backup of a target:
// consistent copies even while another program uses the file, and a palette's missing
// fields added to its copy.
#pragma once

#include "platform/dao/Sqlite.h"

#include <QString>
#include <QStringList>

namespace kvstatic {

// Copies the open database source, read under its lock, into a new file beside
// destination and renames that over destination, so destination is either as it was or
// the whole copy. Raises vb::VbError.
void CopyDatabaseOver(const dao::ConnectionPtr &source, const QString &destination);

// Copies the database target over the (empty) file workingCopy. A target that another
// program is writing, a file that is not a database and a full temporary folder fail
// with vb::VbError.
void MakeWorkingCopy(const QString &target, const QString &workingCopy);

// Adds the text fields AlternateManufacturer and AlternatePartNumber (50 characters) to
// the table ChassisObjects of a palette's working copy where they are missing; returns
// the fields it added. A table that cannot be altered keeps what it has (raises).
QStringList AddAlternateFields(const QString &databasePath);

} // namespace kvstatic
