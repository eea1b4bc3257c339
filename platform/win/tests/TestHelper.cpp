// A program for the platform tests.
//   kv_win_testhelper --hold PROGRAM   takes PROGRAM's lock, prints "locked" (or
//                                      "busy"), and keeps it until its input closes;
//   kv_win_testhelper ARGS...          writes its working folder and its arguments,
//                                      each ended by a NUL, to $KV_TESTHELPER_OUT.
#include "platform/win/Instances.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--hold") {
        win::ProgramLock lock;
        const bool locked = lock.tryAcquire(QString::fromLocal8Bit(argv[2]));
        std::printf(locked ? "locked\n" : "busy\n");
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return locked ? 0 : 1;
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
