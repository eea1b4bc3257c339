// A program for the platform tests.
//   kv_win_testhelper --hold PROGRAM   takes PROGRAM's lock, prints "locked" (or
//                                      "busy"), and keeps it until its input closes;
//   kv_win_testhelper --hold-file PATH holds the file at PATH as a user of it, prints
//                                      "held" (or "missing"), and keeps it until its
//                                      input closes;
//   kv_win_testhelper --heap-pages ARGS... appends a line to $KV_TESTHELPER_OUT at each
//                                      start (its process name too, to $KV_TESTHELPER_NAMES
//                                      when set), starts again with its heap on large pages
//                                      where the system gives them, and prints its
//                                      tunables and arguments; with $KV_TESTHELPER_SELF
//                                      "delete" or "replace" its own file is first deleted
//                                      or replaced by a script that prints "replaced";
//   kv_win_testhelper ARGS...          writes its working folder and its arguments,
//                                      each ended by a NUL, to $KV_TESTHELPER_OUT.
#include "platform/win/HeapPages.h"
#include "platform/win/Instances.h"
#include "platform/win/Leftovers.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// The program's file deleted, or replaced by a script, before it starts again: as an
// update may do between a program's start and its new start. Done once, by the first start.
void changeOwnFile() {
    const QByteArray what = qgetenv("KV_TESTHELPER_SELF");
    unsetenv("KV_TESTHELPER_SELF");
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (what == "delete") {
        QFile::remove(self);
    } else if (what == "replace") {
        QSaveFile script(self);
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\necho replaced\n");
            if (script.commit())
                QFile::setPermissions(self, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
}

// Says whether the hold was taken, keeps it until the input closes, and exits.
int answerAndWait(bool taken, const char *yes, const char *no) {
    std::printf("%s\n", taken ? yes : no);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return taken ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc >= 2 && std::string(argv[1]) == "--heap-pages") {
        QFile starts(qEnvironmentVariable("KV_TESTHELPER_OUT"));
        if (!starts.open(QIODevice::Append))
            return 3;
        starts.write("start\n");
        starts.close();
        if (const QString namesFile = qEnvironmentVariable("KV_TESTHELPER_NAMES"); !namesFile.isEmpty()) {
            QFile comm(QStringLiteral("/proc/self/comm")), names(namesFile);
            if (!comm.open(QIODevice::ReadOnly) || !names.open(QIODevice::Append))
                return 3;
            names.write(comm.readAll());
        }
        changeOwnFile();
        win::restartWithLargeHeapPages(argv);
        const char *tunables = std::getenv("GLIBC_TUNABLES");
        std::printf("%s\n", tunables ? tunables : "");
        for (int i = 2; i < argc; ++i)
            std::printf("%s\n", argv[i]);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--hold") {
        win::ProgramLock lock;
        return answerAndWait(lock.tryAcquire(QString::fromLocal8Bit(argv[2])), "locked", "busy");
    }
    if (argc == 3 && std::string(argv[1]) == "--hold-file") {
        win::FileHold hold;
        return answerAndWait(hold.hold(QString::fromLocal8Bit(argv[2])), "held", "missing");
    }
    const QString out = qEnvironmentVariable("KV_TESTHELPER_OUT");
    if (out.isEmpty())
        return 2;
    QByteArray record = QFile::encodeName(QDir::currentPath()) + '\0';
    for (int i = 1; i < argc; ++i)
        record += QByteArray(argv[i]) + '\0';
    // Written whole at once, so a test that sees the file sees all of it.
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly))
        return 3;
    file.write(record);
    return file.commit() ? 0 : 3;
}
