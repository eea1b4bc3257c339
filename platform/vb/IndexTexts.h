// IndexTexts.h - the texts of control indexes and of keys made of them, each made once
// and then shared: a sheet's windows number their media handles, bends, items and labels
// from the same few thousand indexes, and its tens of thousands of pieces keep those
// texts as their IDs and keys.
#pragma once

#include <QString>

namespace vb {

// QString::number(index), sharing one text per index from 0 to 32767 (the indexes of a
// control array) in each thread; any other number is made anew.
QString indexText(qint64 index);
// prefix + QString::number(index) ("Image12"), shared in the same way per prefix.
QString indexedName(const QString &prefix, qint64 index);

} // namespace vb
