// WorkingCopy.h - the editor's private copy of its target: a consistent copy even while
// another program uses the file, and a palette's missing fields added to the copy.
#pragma once

#include "platform/dao/SchemaCheck.h"

#include <QString>
#include <QStringList>

namespace kvstatic {

// Reads outside input: copies the database target into the (empty) file workingCopy and
// holds the copy against schema, the one our code makes for its kind (a palette's or a
// device database's; dao::OwnSchema::prepareCopy): 321 when it holds a trigger or view,
// or SQL of its own that a device database may not hold; indexes that are not ours are
// left out of the copy, and so, in a palette, is every other piece of SQL its tables
// would run, so that edits run none of it. A target that another program is writing, a
// file that is not a database and a full temporary folder fail with vb::VbError too. A
// failure leaves the working copy empty.
void MakeWorkingCopy(const QString &target, const QString &workingCopy, const dao::OwnSchema &schema);

// Adds the text fields AlternateManufacturer and AlternatePartNumber (50 characters) to
// the table ChassisObjects of a palette's working copy where they are missing; returns
// the fields it added. A table that cannot be altered keeps what it has (raises).
QStringList AddAlternateFields(const QString &databasePath);

} // namespace kvstatic
