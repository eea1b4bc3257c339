// SafeWrite.h - writing a whole database file so that a failure or a crash at any
// moment leaves the file that was there before untouched: the copy is made in a new
// file beside the target (SQLite's backup API), finished by the caller's adjustments,
// synced to the disk, and only then renamed over the target; the folder is synced after.
#pragma once

#include <QString>
#include <functional>

struct sqlite3;

namespace kvf::detail {

// Copies the main database of source to target. finish runs on the new copy's
// connection before it is synced (within a transaction of its own). Errors: 28 when
// the target or its folder cannot be written (a read-only target, a folder that is a
// file or cannot take new files), 76 when the folder does not exist, 61 when the disk
// fills; in every case the target is as it was and the new copy is removed.
void writeDatabaseCopy(sqlite3 *source, const QString &target, const std::function<void(sqlite3 *)> &finish);

// Checks that target can be replaced, without writing anything (the same errors).
void checkWritableTarget(const QString &target);

} // namespace kvf::detail

namespace kvf::testing {

// Test seams of the save path. The page hook runs after each step of the copy with the
// pages copied so far (a test may kill the process there); the page limit stands for a
// full disk (SQLite's max_page_count on the new copy, 0 for none).
void setCopyPageHook(std::function<void(int pagesCopied)> hook);
void setCopyPageLimit(int pages);

} // namespace kvf::testing
