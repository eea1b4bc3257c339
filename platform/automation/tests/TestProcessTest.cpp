// A test process leaves nothing behind: its run-time folders go when it ends, and the
// servers its private bus started have ended by then.
#include "testing/RunDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A zombie waiting for its parent counts as ended.
bool running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state >= 2 && state < line.size() && line.at(state) != 'Z';
}

} // namespace

TEST(TestProcess, LeavesNoRunTimeFolderAndNoServer) {
    QTemporaryDir temp; // the probe's system temporary folder
    ASSERT_TRUE(temp.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(kvtest::buildDir() + QStringLiteral("/testbin/kv_automation_rundirprobe"), {});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(probe.readAllStandardOutput());
    ASSERT_EQ(probe.exitCode(), 0) << output.toStdString() << probe.readAllStandardError().toStdString();

    const QStringList left =
        QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
    const auto server = QRegularExpression(QStringLiteral("server (\\d+)")).match(output);
    ASSERT_TRUE(server.hasMatch()) << output.toStdString();
    EXPECT_FALSE(running(server.captured(1).toLongLong()));
}
