// KilledWriterHelper.cpp - kv_killed_writer PATH SQL, the writer of KilledWriter.h: runs
// SQL on the SQLite database at PATH in a transaction, writes the changed pages into the
// file as a commit does, says "flushed" and is killed there.
#include <csignal>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char **argv) {
    if (argc != 3)
        return 2;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, argv[2], nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_db_cacheflush(db) != SQLITE_OK)
        return 1;
    std::fputs("flushed\n", stdout);
    std::fflush(stdout);
    std::raise(SIGKILL);
    return 1;
}
