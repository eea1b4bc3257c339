// IndexTexts.cpp - shared texts of control indexes.
#include "platform/vb/IndexTexts.h"

#include <QHash>
#include <vector>

namespace vb {

namespace {

constexpr qint64 kSharedIndexes = 32768;

// The text kept for index in made (grown to the highest index asked: a sheet's arrays
// hold some thousands at most), made by make the first time.
template <class Make> QString shared(std::vector<QString> &made, qint64 index, Make make) {
    if (size_t(index) >= made.size())
        made.resize(size_t(index) + 1);
    QString &text = made[size_t(index)];
    if (text.isNull())
        text = make();
    return text;
}

} // namespace

QString indexText(qint64 index) {
    if (index < 0 || index >= kSharedIndexes)
        return QString::number(index);
    thread_local std::vector<QString> made;
    return shared(made, index, [index] { return QString::number(index); });
}

QString indexedName(const QString &prefix, qint64 index) {
    if (index < 0 || index >= kSharedIndexes)
        return prefix + QString::number(index);
    thread_local QHash<QString, std::vector<QString>> made;
    return shared(made[prefix], index, [&] { return prefix + QString::number(index); });
}

} // namespace vb
