// KilledWriter.cpp - a writer killed in the middle of its commit: a program of its own
// (kv_killed_writer), since a test process that forked could not call SQLite in the child.
#include "testing/KilledWriter.h"

#include "testing/RunDir.h"

#include <QFile>
#include <QProcess>

namespace kvtest {

bool killWhileCommitting(const QString &path, const char *sql) {
    QProcess writer;
    writer.start(buildDir() + QStringLiteral("/testbin/kv_killed_writer"), {path, QString::fromUtf8(sql)});
    writer.waitForFinished(-1);
    return writer.exitStatus() == QProcess::CrashExit && writer.readAllStandardOutput() == "flushed\n" &&
           QFile::exists(path + QStringLiteral("-journal"));
}

} // namespace kvtest
