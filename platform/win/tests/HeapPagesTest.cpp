// HeapPagesTest.cpp - the heap on large pages: the tunables asked for on each kind of
// system, and a program that starts once more with them, its arguments and its name kept.
#include "platform/win/HeapPages.h"

#include "platform/win/tests/HelperProcess.h"
#include "testing/RunDir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace win;

namespace {

TEST(HeapPages, TunablesAskForLargePagesWhereTheSystemGivesThem) {
    const struct {
        const char *enabled; // transparent_hugepage/enabled
        const char *tunables;
        const char *wanted; // nullptr: no new start
    } cases[] = {
        {"always [madvise] never\n", "", "glibc.malloc.hugetlb=1"},
        {"[always] madvise never\n", "", "glibc.malloc.hugetlb=1"},
        {"always [madvise] never\n", "glibc.malloc.tcache_count=0",
         "glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=1"},
        {"always madvise [never]\n", "", nullptr},
        {"", "", nullptr}, // no such file
        {"always [madvise] never\n", "glibc.malloc.hugetlb=1", nullptr},
        {"always [madvise] never\n", "glibc.malloc.hugetlb=0", nullptr}, // the user's own choice stays
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((QByteArray(c.enabled) + " / " + c.tunables).toStdString());
        const std::optional<QByteArray> tunables = largeHeapPageTunables(c.enabled, c.tunables);
        ASSERT_EQ(tunables.has_value(), c.wanted != nullptr);
        if (c.wanted) {
            EXPECT_EQ(*tunables, c.wanted);
        }
    }
}

QByteArray systemHugePages() {
    QFile enabled(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return enabled.open(QIODevice::ReadOnly) ? enabled.readAll() : QByteArray();
}

// The helper's environment: its starts counted in the file starts, own tunables or none.
QProcessEnvironment helperEnvironment(const QString &starts, const QByteArray &own) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KV_TESTHELPER_OUT"), starts);
    environment.remove(QStringLiteral("GLIBC_TUNABLES"));
    if (!own.isEmpty())
        environment.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(own));
    return environment;
}

TEST(HeapPages, TheProgramStartsOnceMoreWithItsArguments) {
    kvtest::RunDir run;
    const QByteArray system = systemHugePages();
    for (const QByteArray &own : {QByteArray(), QByteArray("glibc.malloc.hugetlb=0")}) {
        SCOPED_TRACE(own.toStdString());
        const QString starts = run.path(QStringLiteral("starts-%1").arg(own.size()));
        QProcess helper;
        helper.setProcessEnvironment(helperEnvironment(starts, own));
        helper.start(helperProgram(), {QStringLiteral("--heap-pages"), QStringLiteral("a b"), QString()});
        ASSERT_TRUE(helper.waitForFinished(10000));
        EXPECT_EQ(helper.exitCode(), 0);
        // Only a system that gives large pages sees a second start.
        const std::optional<QByteArray> wanted = largeHeapPageTunables(system, own);
        QFile started(starts);
        ASSERT_TRUE(started.open(QIODevice::ReadOnly));
        EXPECT_EQ(started.readAll(), wanted ? "start\nstart\n" : "start\n");
        EXPECT_EQ(helper.readAllStandardOutput(), wanted.value_or(own) + "\na b\n\n");
    }
}

// ps, top and pgrep know a program by the name of the file it was started from: the new
// start keeps it. A file deleted or replaced since the start cannot be started again by
// its name; the program then starts again from the file it runs.
TEST(HeapPages, TheProgramKeepsItsNameWhenItStartsAgain) {
    const struct {
        const char *change;  // of the program's own file before its new start
        const char *renamed; // the name of the new start
    } cases[] = {{"", "kvprobe"}, {"delete", "exe"}, {"replace", "exe"}};
    const std::optional<QByteArray> wanted = largeHeapPageTunables(systemHugePages(), {});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        kvtest::RunDir run;
        const QString program = run.path(QStringLiteral("kvprobe"));
        ASSERT_TRUE(QFile::copy(helperProgram(), program));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString names = run.path(QStringLiteral("names"));
        QProcessEnvironment environment = helperEnvironment(run.path(QStringLiteral("starts")), {});
        environment.insert(QStringLiteral("KV_TESTHELPER_NAMES"), names);
        environment.insert(QStringLiteral("KV_TESTHELPER_SELF"), QString::fromLatin1(c.change));
        QProcess helper;
        helper.setProcessEnvironment(environment);
        helper.start(program, {QStringLiteral("--heap-pages"), QStringLiteral("a")});
        ASSERT_TRUE(helper.waitForFinished(10000));
        EXPECT_EQ(helper.exitCode(), 0);
        // The program that started is the one that goes on, whatever its file holds now.
        EXPECT_EQ(helper.readAllStandardOutput().toStdString(),
                  (wanted.value_or(QByteArray()) + "\na\n").toStdString());
        QFile named(names);
        ASSERT_TRUE(named.open(QIODevice::ReadOnly));
        const QByteArray expected =
            wanted ? QByteArray("kvprobe\n") + c.renamed + '\n' : QByteArray("kvprobe\n");
        EXPECT_EQ(named.readAll().toStdString(), expected.toStdString());
    }
}

// tools/run and tools/bench start the programs in the environment tools/program-env
// gives: the same tunables, so the program starts only once.
TEST(HeapPages, TheLaunchersEnvironmentSparesTheSecondStart) {
    kvtest::RunDir run;
    const QByteArray system = systemHugePages();
    const QByteArray owns[] = {"", "glibc.malloc.tcache_count=0", "glibc.malloc.hugetlb=0"};
    for (const QByteArray &own : owns) {
        SCOPED_TRACE(own.toStdString());
        const QString starts = run.path(QStringLiteral("starts-%1").arg(own.size()));
        QProcess launcher;
        launcher.setProcessEnvironment(helperEnvironment(starts, own));
        launcher.start(QStringLiteral("bash"),
                       {QStringLiteral("-c"), QStringLiteral("source \"$0\" && exec \"$1\" --heap-pages a"),
                        kvtest::sourceDir() + QStringLiteral("/tools/program-env"), helperProgram()});
        ASSERT_TRUE(launcher.waitForFinished(10000));
        EXPECT_EQ(launcher.exitCode(), 0);
        QFile started(starts);
        ASSERT_TRUE(started.open(QIODevice::ReadOnly));
        EXPECT_EQ(started.readAll(), "start\n");
        EXPECT_EQ(launcher.readAllStandardOutput(),
                  largeHeapPageTunables(system, own).value_or(own) + "\na\n");
    }
}

} // namespace
