// PictureTable.cpp - picture rows written, read and carried to another sheet.
#include "platform/framework/PictureTable.h"

#include "platform/dao/Sqlite.h"
#include "platform/framework/SheetStore.h"

namespace kvf::detail {

int insertPicture(SheetStore &s, const QByteArray &bytes) {
    s.makeRoomToHold(bytes.size());
    s.beginWrite();
    s.statement("INSERT INTO pictures (Picture) VALUES (?1)").bind(1, bytes).run();
    // Read straight after the insert, because a further insert on the same connection would
    // replace it.
    const int index = int(s.lastInsertId());
    s.notePictureMade(index);
    return index;
}

std::optional<QByteArray> pictureRow(SheetStore &s, int index) {
    dao::Statement q = s.statement("SELECT Picture FROM pictures WHERE PictureID = ?1");
    q.bind(1, qint64(index));
    // Stays empty when no row is found; a row without bytes still gives a value, so callers can
    // tell the two apart.
    std::optional<QByteArray> bytes;
    if (q.step())
        bytes = q.blob(0);
    q.reset();
    return bytes;
}

std::optional<QByteArray> pictureHead(SheetStore &s, int index, qsizetype bytes) {
    return s.db()->blobHead("pictures", "Picture", index, bytes);
}

int copyPictureRow(SheetStore &from, SheetStore &to, int index, QHash<int, int> &copied) {
    // An index without a picture is remembered as 0 as well, so it is looked up once. If index 5
    // was stored as row 12, asking for 5 again gives 12 and adds no row.
    if (const auto done = copied.constFind(index); done != copied.constEnd())
        return *done;
    const std::optional<QByteArray> bytes = pictureRow(from, index);
    // A row that holds no bytes is treated like a missing one and is not copied.
    const int row = bytes && !bytes->isEmpty() ? insertPicture(to, *bytes) : 0;
    copied.insert(index, row);
    return row;
}

} // namespace kvf::detail
