// RevisionChecks.h - what is asked of a merge file and the device database before a
// merge changes anything: may this file be applied now (prerequisites), can this program
// read it and is it newer than the device database, do the device rows carry record
// dates; and the FamilyTable the device database must have.
#pragma once

#include "merge/MergeContext.h"
#include "platform/vb/VbError.h"

#include <optional>

namespace dao {
class Database;
}

namespace kvmerge {

// The revision table of an open merge file, MergeRevisionData before revisionData, and
// its number of fields; "" and -1 when it has neither.
QString revisionTableOf(dao::Database &merge, int *fieldCount);

// True when the merge may go on: a cumulative file, or a non-cumulative one whose
// prerequisite date the device database has reached. Raises 3265 when the device
// database's devices carry no record dates, and the open's own error when the device
// database does not open.
bool CheckPrerequisiteMerges(MergeContext &ctx, const QString &mergeFile);

// Creates FamilyTable (ID counter, ProductID, FamilyID, Description) when missing.
void CreateFamilyTable(MergeContext &ctx);

enum RevisionResult : int { DeviceDatabaseNewer = -1, SameDate = 0, MergeFileNewer = 1, TooRecent = 2 };
// Too recent for this program (2), or how the merge file's date compares with the device
// database's. Errors while opening the two files reach the caller.
int MergeEarlierThanTemplate(MergeContext &ctx, const QString &mergeFile);

// dtLastUpdated := LastUpdated of the database's revision row; false when it cannot be read.
bool GetTemplateLastUpdated(MergeContext &ctx, dao::Database &db);

// True when the device database's ChassisObjects has the field Record_Date; else the
// error that said otherwise (3265, or the open's own) goes into `failure` when given.
bool HasRecordDateField(MergeContext &ctx, std::optional<vb::VbError> *failure = nullptr);

} // namespace kvmerge
