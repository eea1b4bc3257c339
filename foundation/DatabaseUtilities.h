// DatabaseUtilities.h - long binary values copied between open files and fields in
// fixed pieces, a picture loaded from a field into a window, and a field added to a
// table when it is missing.
#pragma once

#include "platform/dao/Recordset.h"

#include <QString>
#include <QVariant>

class QIODevice;
class QLabel;

namespace kv {

// The piece in which long binary values move, whatever their size.
constexpr qint64 kFieldChunkBytes = 32000;

// Appends the rest of the open file (from its current position) to the field of a
// record being added or edited: whole pieces, then one piece with the remainder.
void FileToField(QIODevice &file, const dao::Field &field);

// Writes the whole value of the field to the open file in pieces from offset 0 on. A
// file that takes fewer bytes than given raises error 61 (disk full) or 75.
void FieldToFile(QIODevice &file, const dao::Field &field);

// Shows the picture held in the field in the control, through a temporary file that is
// removed again once the picture is loaded. Errors are logged ("Error <n> in
// readpicture: <description>"); a value that is no picture is error 481. Result 0.
int readpicture(const dao::Field &field, QLabel *control);

// True when the table of the database has the field afterwards: an existing field is
// left alone, a missing one is added with the type (a field type the engine knows) and,
// for text, the size; a given default applies to rows added later. A field that cannot
// be added is logged and gives false. Errors opening the database or the table reach
// the caller.
bool EnsureField(const QString &databasePath, const QString &tableName, const QString &fieldName,
                 int fieldType, int fieldSize, const QVariant &defaultValue = {});

} // namespace kv
