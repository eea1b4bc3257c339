// DatabaseUtilities.cpp - long binary values in pieces, pictures from fields, and fields
// added to existing tables.
#include "foundation/DatabaseUtilities.h"

#include "foundation/Log.h"
#include "foundation/TempNames.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/pictures/Picture.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

namespace kv {

void FileToField(QIODevice &file, const dao::Field &field) {
    dao::Field target = field;
    // The amount is fixed before the loop: with 70000 bytes left, pieces of 32000, 32000 and 6000
    // follow. A file already at its end appends nothing.
    qint64 remaining = file.size() - file.pos();
    while (remaining > 0) {
        // An empty piece while bytes are still due means the file ended early or cannot be read;
        // without the error the loop would never finish.
        const QByteArray piece = file.read(std::min(remaining, kFieldChunkBytes));
        if (piece.isEmpty())
            vb::raise(vb::Err::InputPastEnd);
        target.AppendChunk(piece);
        // Subtracts what was really read, since a read may return less than it was asked for.
        remaining -= piece.size();
    }
}

void FieldToFile(QIODevice &file, const dao::Field &field) {
    const qint64 size = field.FieldSize();
    // A value of 70000 bytes is fetched at offsets 0, 32000 and 64000, the last time for 6000
    // bytes only. An empty value writes nothing.
    for (qint64 offset = 0; offset < size; offset += kFieldChunkBytes) {
        const QByteArray piece = field.GetChunk(offset, std::min(kFieldChunkBytes, size - offset));
        if (file.write(piece) != piece.size()) {
            // Only a file device can tell a full disk; for another kind of device the cast gives
            // null and the error is the access one.
            const auto *device = qobject_cast<QFileDevice *>(&file);
            vb::raise(device && device->error() == QFileDevice::ResourceError ? vb::Err::DiskFull
                                                                              : vb::Err::PathFileAccess);
        }
    }
}

// Pictures come from files of other programs: decoded as every picture from outside is.
static QPixmap loadPicture(const QString &path) {
    return QPixmap::fromImage(pictures::LoadPicture(path));
}

int readpicture(const dao::Field &field, QLabel *control) {
    // Declared outside the try so that the removal at the end reaches the file after an error as
    // well; it stays empty when no name could be made.
    QString path;
    try {
        path = NewTempFileName();
        {
            // The inner block closes the file before the picture is loaded from it. The flush
            // comes first because writes are buffered, and the closing in the destructor would not
            // report that the last bytes failed to reach the disk.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                vb::raise(vb::Err::PathFileAccess);
            FieldToFile(file, field);
            if (!file.flush())
                vb::raise(vb::Err::DiskFull);
        }
        const QPixmap picture = loadPicture(path);
        if (control)
            control->setPixmap(picture);
    } catch (const vb::VbError &e) {
        LogMessage(QStringLiteral("Error %1 in readpicture: %2").arg(e.number()).arg(e.description()));
    }
    // The copy served only the loading; left behind, one would pile up per picture shown.
    if (!path.isEmpty())
        QFile::remove(path);
    // The result is the same after a logged error; the control then keeps the picture it had.
    return 0;
}

bool EnsureField(const QString &databasePath, const QString &tableName, const QString &fieldName,
                 int fieldType, int fieldSize, const QVariant &defaultValue) {
    dao::Database db = dao::OpenDatabase(databasePath);
    dao::Recordset records = db.OpenRecordset(tableName, dao::dbOpenTable);
    bool result = false;
    try {
        try {
            // The lookup itself is the test: a missing field raises jetItemNotFound, and the
            // handler below adds it. Another error says nothing about whether the field exists, so
            // it is passed to the outer handler, which logs it and gives false.
            records.Fields(fieldName);
            result = true;
        } catch (const vb::VbError &e) {
            if (e.number() != dao::jetItemNotFound)
                throw;
            // The recordset on the table is closed before the table's definition is changed.
            records.Close();
            dao::TableDef table = db.TableDefs()(tableName);
            dao::FieldDef field =
                table.CreateField(fieldName, fieldType, fieldType == dao::dbText ? fieldSize : 0);
            // SQLite takes a column's default only with the column; old rows still read Null.
            field.DefaultValue = defaultValue;
            table.AppendField(field);
            result = true;
        }
    } catch (const vb::VbError &e) {
        LogMessage(QStringLiteral("Unable to add field <%1> to database table. Error %2: %3")
                       .arg(fieldName)
                       .arg(e.number())
                       .arg(e.description()));
        result = false;
    }
    // Closing has its own try, so that an error here cannot replace the result already settled
    // above.
    try {
        db.Close();
    } catch (const vb::VbError &) {
        // closing errors are of no interest to the caller
    }
    return result;
}

} // namespace kv
