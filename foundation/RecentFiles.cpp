// RecentFiles.cpp - reordering of the recent lists.
#include "foundation/RecentFiles.h"

#include <algorithm>

namespace kv {

void MoveToFront(QString text, std::span<QString> list) {
    if (list.empty())
        return;
    auto found = std::find_if(list.begin(), list.end(), [&](const QString &entry) {
        return entry.compare(text, Qt::CaseInsensitive) == 0;
    });
    // Found: the entries before it move back over it. Not found: all move, the last drops.
    const auto end = found != list.end() ? found + 1 : list.end();
    std::rotate(list.begin(), end - 1, end);
    list.front() = std::move(text);
}

} // namespace kv
