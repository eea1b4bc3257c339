// RecentFiles.h - the recent design and palette lists: fixed length, newest first.
#pragma once

#include <QString>
#include <span>

namespace kv {

// Puts text at the head of the list. An entry equal to it without regard to case moves
// to the front and takes the new spelling; otherwise every entry moves one place back
// and the last one drops out. The text is taken by value: callers pass an entry of the
// list itself, which the turn of the list overwrites.
void MoveToFront(QString text, std::span<QString> list);

} // namespace kv
