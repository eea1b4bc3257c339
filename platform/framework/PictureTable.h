// PictureTable.h - the rows of a sheet's picture table as the framework writes and reads
// them. Private to the framework.
#pragma once

#include <QByteArray>
#include <QHash>
#include <optional>

namespace kvf::detail {

class SheetStore;

// A new row holding bytes; its index. Many large pictures in one action hold no more than
// the working transaction's bound (SheetStore::makeRoomToHold).
int insertPicture(SheetStore &s, const QByteArray &bytes);
// The bytes of row index; none for an index the table lacks.
std::optional<QByteArray> pictureRow(SheetStore &s, int index);
// The first of them, at most `bytes`, read without the rest (SQLite reads only the pages that
// hold them); none for an index the table lacks or a row without bytes.
std::optional<QByteArray> pictureHead(SheetStore &s, int index, qsizetype bytes);

// Row index of from's picture table stored again in to's, once for all that name it in one
// copy (copied: from's index -> to's); 0 for an index from lacks.
int copyPictureRow(SheetStore &from, SheetStore &to, int index, QHash<int, int> &copied);

} // namespace kvf::detail
