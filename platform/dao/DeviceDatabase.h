// DeviceDatabase.h - the tables of the device database (template.kdt) and of merge files
// (.kdm), made by one function that every program and tool that creates such a file uses.
#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/SchemaCheck.h"

namespace vb {
class VbError;
}

namespace dao {

enum class DeviceFileKind {
    DeviceDatabase,         // revisionData
    CumulativeMergeFile,    // revisionData
    NonCumulativeMergeFile, // MergeRevisionData in its place
};

// Creates the tables and indexes in an open database that has none of them, in one
// transaction: on an error nothing is left created.
void CreateDeviceTables(Database &db, DeviceFileKind kind = DeviceFileKind::DeviceDatabase);

// A new file holding the tables; when it cannot be completed (a full disk) the file is
// removed again and the error raised.
Database CreateDeviceDatabase(const QString &path, DeviceFileKind kind = DeviceFileKind::DeviceDatabase);

// The schema that CreateDeviceTables makes, of either kind, for holding the device
// databases and merge files that other tools write against (SchemaCheck.h).
const OwnSchema &deviceFileSchema();

// A read-only connection cannot roll back the journal that a writer killed in the middle
// of a commit (a merge) leaves beside the device database at path, and refuses the file
// until a program that may write it opens it: such a journal is rolled back here, by a
// short open that may write and never waits for a lock. A file this program may not
// write, or one a writer holds, is left as it is, and a read-only open of it fails or
// waits as before.
void rollBackHotJournal(const QString &path);
// Whether error, raised by a read on the read-only connection conn, is that refusal: the
// file is read again once rollBackHotJournal has run and a new connection opens it.
bool refusedForHotJournal(const vb::VbError &error, const Connection &conn);

// Reads outside input: opens a device database or a merge file as OpenDatabase does, and
// refuses (321) one whose schema holds a view or trigger, or something other than a plain
// table under one of our tables' names.
Database OpenDeviceDatabase(const QString &path, bool exclusive = false, bool readOnly = false);

// How a program that only reads the device database takes its schema: as it is, or held
// against ours as OpenDeviceDatabase holds it.
enum class DeviceSchema { AsItIs, Held };

// Opens the device database at path read-only, as a program that only reads it does: its
// hot journal rolled back first (rollBackHotJournal), then as OpenDatabase(path, false,
// true) or, with DeviceSchema::Held, as OpenDeviceDatabase(path, false, true).
Database OpenDeviceDatabaseToRead(const QString &path, DeviceSchema schema = DeviceSchema::AsItIs);

} // namespace dao
