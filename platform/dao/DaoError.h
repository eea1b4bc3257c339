// DaoError.h - the database engine's error numbers and texts, and the mapping from
// SQLite's result codes to them, so that callers test the numbers they always tested.
#pragma once

#include <QString>

namespace dao {

enum JetError : int {
    jetInvalidArgument = 3001,
    jetTableExists = 3010,
    jetNotAnIndex = 3015,
    jetNoCurrentIndex = 3019,
    jetUpdateWithoutEdit = 3020,
    jetNoCurrentRecord = 3021,
    jetDuplicateKey = 3022,
    jetFileNotFound = 3024,
    jetReadOnly = 3027,
    jetDiskIo = 3043,
    jetFileInUse = 3045,
    jetCorrupt = 3049,
    jetCouldNotLock = 3050,
    jetCannotOpen = 3051,
    jetUnknownName = 3061,
    jetSyntax = 3075,
    jetNoSuchTable = 3078,
    jetInvalidName = 3125,
    jetInvalidStatement = 3129,
    jetCharactersAfterEnd = 3142,
    jetInvalidBookmark = 3159,
    jetFieldTooSmall = 3163,
    jetFieldNotUpdatable = 3164,
    jetRecordDeleted = 3167,
    jetNoInstallableIsam = 3170,
    jetFieldDefinedTwice = 3191,
    jetDatabaseExists = 3204,
    jetInvalidOperation = 3219,
    jetNotSupported = 3251,
    jetInvalidFieldType = 3259,
    jetItemNotFound = 3265,
    jetRequired = 3314,
    jetZeroLength = 3315,
    jetUnrecognizedFormat = 3343,
    jetQueryTooComplex = 3360, // a statement stopped at the bound on its work (Sqlite.h)
    jetObjectClosed = 3420,
    jetConversion = 3421,
};

// Whether an engine error says that another connection holds the file locked (3045 at
// an open, 3050 at a later read or write): the file is sound, only not to be had now.
bool isLockedElsewhere(int number);

// The text of an engine error; %1 in it takes arg (a table, field or file name).
QString jetErrorText(int number, const QString &arg = {});

// Raises vb::VbError with the number, its text and the source "DAO".
[[noreturn]] void raiseJet(int number, const QString &arg = {});

// Raises the engine error that stands for a SQLite failure. extendedCode is SQLite's
// extended result code, message its message, path the database file. Where path is a
// working copy, original is the file it was copied from: an error about the database's
// contents names that file, whose bytes they are.
[[noreturn]] void raiseSqlite(int extendedCode, const QString &message, const QString &path,
                              const QString &original = {});

} // namespace dao
