/*
 * Turns failures into thrown errors that carry an engine number, a text and the source "DAO". A
 * SQLite failure enters at raiseSqlite, which chooses the number from the result code first and,
 * where that code says too little, from the wording of SQLite's message. From there control
 * usually passes through raiseJet, which takes its text from jetErrorText. The only shared state
 * is the table of texts, which doesn't change once it is built. The raising functions don't
 * return, so code after a call to one of them is not reached.
 */
#include "platform/dao/DaoError.h"

#include "platform/vb/VbError.h"

#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

namespace dao {

QString jetErrorText(int number, const QString &arg) {
    // Built at the first call and only read afterwards, so later calls cost one lookup.
    static const QHash<int, QString> texts = {
        {jetInvalidArgument, "Invalid argument."},
        {jetTableExists, "Table '%1' already exists."},
        {jetNotAnIndex, "'%1' isn't an index in this table."},
        {jetNoCurrentIndex, "Operation invalid without a current index."},
        {jetUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit."},
        {jetNoCurrentRecord, "No current record."},
        {jetDuplicateKey, "The changes were not made because they would create duplicate values in a key of "
                          "the table (%1)."},
        {jetFileNotFound, "Couldn't find file '%1'."},
        {jetReadOnly, "Cannot update. Database or object is read-only."},
        {jetDiskIo, "Disk or network error."},
        {jetFileInUse, "Couldn't use '%1'; file already in use."},
        {jetCorrupt, "Cannot open database '%1'. The file may be damaged."},
        {jetCouldNotLock, "Couldn't lock file."},
        {jetCannotOpen, "Cannot open the file '%1'. It may be opened exclusively by another program, or you "
                        "may have no permission to use it."},
        {jetUnknownName, "The query names something that is not a field or table of the database (%1)."},
        {jetSyntax, "Syntax error in query expression (%1)."},
        {jetNoSuchTable, "Cannot find the input table or query '%1'."},
        {jetInvalidName, "'%1' isn't a valid name."},
        {jetInvalidStatement, "Invalid SQL statement: the query begins with %1, and only a query that "
                              "begins with SELECT is run here."},
        {jetCharactersAfterEnd, "Characters found after end of SQL statement."},
        {jetInvalidBookmark, "Not a valid bookmark."},
        {jetFieldTooSmall, "The field is too small to accept the amount of data you attempted to add."},
        {jetFieldNotUpdatable, "Field '%1' can't be updated."},
        {jetRecordDeleted, "Record is deleted."},
        {jetNoInstallableIsam, "Couldn't find installable ISAM."},
        {jetFieldDefinedTwice, "Cannot define field '%1' more than once."},
        {jetDatabaseExists, "Database '%1' already exists."},
        {jetInvalidOperation, "Invalid operation."},
        {jetNotSupported, "Operation is not supported for this type of object."},
        {jetInvalidFieldType, "Invalid field data type."},
        {jetItemNotFound, "Item not found in this collection."},
        {jetRequired, "The field '%1' cannot contain a Null value."},
        {jetZeroLength, "Field '%1' cannot be a zero-length string."},
        {jetUnrecognizedFormat, "Unrecognized database format '%1'."},
        {jetQueryTooComplex, "Query is too complex: it was stopped after %1 seconds of work."},
        {jetObjectClosed, "Object invalid or no longer set."},
        {jetConversion, "Data type conversion error."},
    };
    // A number without an entry here takes its text from vb::errorText, so a general runtime error
    // number can pass through raiseJet as well.
    const auto it = texts.constFind(number);
    QString text = it != texts.constEnd() ? *it : vb::errorText(number);
    // QString::arg warns when the text has no place marker, hence the test. With 3010 and "Orders"
    // the result is "Table 'Orders' already exists."; an empty arg leaves empty quotes.
    if (text.contains(QLatin1String("%1")))
        text = text.arg(arg);
    return text;
}

// Both numbers must be tested, since an exclusive OpenDatabase reports a lock as 3045 where other
// paths leave it 3050.
bool isLockedElsewhere(int number) {
    return number == jetFileInUse || number == jetCouldNotLock;
}

void raiseJet(int number, const QString &arg) {
    vb::raise(number, jetErrorText(number, arg), QStringLiteral("DAO"));
}

// SQLite names the object at the end of its message ("no such table: x",
// "UNIQUE constraint failed: t.a"); the engine's texts name it too.
static QString objectOf(const QString &message) {
    // The last ": " counts, so "UNIQUE constraint failed: t.a" gives "t.a". A message without one
    // is returned whole, which keeps the error's text from losing its detail.
    const int colon = message.lastIndexOf(QLatin1String(": "));
    return colon >= 0 ? message.mid(colon + 2).trimmed() : message;
}

void raiseSqlite(int extendedCode, const QString &message, const QString &path, const QString &original) {
    // Only errors about the contents use this name. Failures to open keep path, because that is
    // the file SQLite tried to open.
    const QString &contentsOf = original.isEmpty() ? path : original;
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT. The cases need no break because each one except the
    // outer default ends in a call that throws; a case added here must do the same or it runs into
    // the next.
    switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raiseJet(jetCouldNotLock);
    case SQLITE_READONLY:
        raiseJet(jetReadOnly);
    case SQLITE_FULL:
        vb::raise(vb::Err::DiskFull, {}, QStringLiteral("DAO"));
    case SQLITE_NOTADB:
        raiseJet(jetUnrecognizedFormat, contentsOf);
    case SQLITE_CORRUPT:
        raiseJet(jetCorrupt, contentsOf);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        raiseJet(jetCannotOpen, path);
    case SQLITE_IOERR:
        raiseJet(jetDiskIo);
    case SQLITE_NOMEM:
        vb::raise(vb::Err::OutOfMemory, {}, QStringLiteral("DAO"));
    case SQLITE_TOOBIG:
        raiseJet(jetFieldTooSmall);
    case SQLITE_MISMATCH:
        raiseJet(jetConversion);
    // Shares its number with the read-only case but brings its own text, so callers that test for
    // 3027 catch both.
    case SQLITE_AUTH:
        vb::raise(jetReadOnly, QStringLiteral("A filter may only read the database."), QStringLiteral("DAO"));
    case SQLITE_CONSTRAINT:
        // The kind of constraint is only in the full code, not in its low byte. A bare 19 matches
        // none of these cases and ends as 3219 with SQLite's own message.
        switch (extendedCode) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            raiseJet(jetDuplicateKey, objectOf(message));
        case SQLITE_CONSTRAINT_NOTNULL:
            raiseJet(jetRequired, objectOf(message));
        case SQLITE_CONSTRAINT_CHECK:
            raiseJet(jetZeroLength, objectOf(message));
        default:
            vb::raise(jetInvalidOperation, message, QStringLiteral("DAO"));
        }
    // SQLITE_ERROR covers many different mistakes in a statement, so what arrives here is told
    // apart by the message. These tests depend on SQLite's English wording.
    default:
        break;
    }
    // Goes round once more with the code that fits the message; the SQLITE_AUTH case throws, so it
    // goes no deeper. original can be left out because that case names no file.
    if (message.startsWith(QLatin1String("not authorized")))
        raiseSqlite(SQLITE_AUTH, message, path);
    if (message.startsWith(QLatin1String("no such table")))
        raiseJet(jetNoSuchTable, objectOf(message));
    if (message.startsWith(QLatin1String("no such column")))
        raiseJet(jetUnknownName, objectOf(message));
    // Here the name stands inside the message, not after a colon, so objectOf can't find it:
    // "table Orders already exists" gives "Orders". The check on the start keeps the same wording
    // about an index out.
    if (message.contains(QLatin1String("already exists")) && message.startsWith(QLatin1String("table")))
        raiseJet(jetTableExists,
                 QRegularExpression(QStringLiteral("^table (.*) already exists")).match(message).captured(1));
    if (message.startsWith(QLatin1String("duplicate column name")))
        raiseJet(jetFieldDefinedTwice, objectOf(message));
    // Whatever is still unrecognized counts as a fault in the query, with the whole message kept
    // as the detail.
    raiseJet(jetSyntax, message);
}

} // namespace dao
