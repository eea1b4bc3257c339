#include "testing/RunDir.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <unistd.h>

namespace kvtest {

namespace {
void remember(const char *name, QByteArray &old, bool &had) {
    had = qEnvironmentVariableIsSet(name);
    old = qgetenv(name);
}
void restore(const char *name, const QByteArray &old, bool had) {
    if (had)
        qputenv(name, old);
    else
        qunsetenv(name);
}

// A test or benchmark started by hand (ctest and tools/bench name the folders in
// KV_BUILD_DIR and KV_SOURCE_DIR) lies below its build folder, the one that holds
// CMakeCache.txt, which names the source folder. Nothing is compiled in, so a clone in
// another folder compiles the same and hits the compiler cache.
QString buildDirAbove(const QString &program) {
    for (QDir dir = QFileInfo(program).dir();;) {
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return dir.absolutePath();
        if (!dir.cdUp())
            qFatal("kvtest: no build folder (with CMakeCache.txt) above %s; set KV_BUILD_DIR",
                   qPrintable(program));
    }
}
QString sourceDirOfBuild(const QString &build) {
    QFile cache(build + QStringLiteral("/CMakeCache.txt"));
    if (cache.open(QIODevice::ReadOnly))
        while (!cache.atEnd()) {
            const QByteArray line = cache.readLine().trimmed();
            if (line.startsWith("CMAKE_HOME_DIRECTORY:INTERNAL="))
                return QString::fromLocal8Bit(line.mid(line.indexOf('=') + 1));
        }
    qFatal("kvtest: %s/CMakeCache.txt names no source folder; set KV_SOURCE_DIR", qPrintable(build));
}
} // namespace

RunDir::RunDir() {
    remember("KV_WINDIR", m_oldWinDir, m_hadWinDir);
    remember("KV_RUNDIR", m_oldRunDir, m_hadRunDir);
    remember("TMPDIR", m_oldTmp, m_hadTmp);
    QDir(root()).mkpath("win");
    QDir(root()).mkpath("run");
    QDir(root()).mkpath("tmp");
    qputenv("KV_WINDIR", winDir().toLocal8Bit());
    qputenv("KV_RUNDIR", runDir().toLocal8Bit());
    qputenv("TMPDIR", tempDir().toLocal8Bit());
}

RunDir::~RunDir() {
    restore("KV_WINDIR", m_oldWinDir, m_hadWinDir);
    restore("KV_RUNDIR", m_oldRunDir, m_hadRunDir);
    restore("TMPDIR", m_oldTmp, m_hadTmp);
}

QString RunDir::winDir() const {
    return root() + "/win";
}
QString RunDir::runDir() const {
    return root() + "/run";
}
QString RunDir::tempDir() const {
    return root() + "/tmp";
}

QString RunDir::path(const QString &relative) const {
    const QString full = root() + "/" + relative;
    QDir().mkpath(QFileInfo(full).absolutePath());
    return full;
}

void prepareTestProcess() {
    // The folders live as long as the test process and go when it ends. The mains call
    // this first, so the exit handler runs after the tests, their environments (a private
    // bus waits for its servers to end) and every static made on the way are gone. A child
    // forked without exec inherits the handler: only the process that made the folders
    // removes them.
    static const pid_t owner = ::getpid();
    static RunDir *processDir = [] {
        std::atexit([] {
            if (::getpid() == owner)
                delete processDir;
        });
        return new RunDir;
    }();
    if (!qEnvironmentVariableIsSet("KV_LANG"))
        qputenv("KV_LANG", "en");
}

QString sourceDir() {
    if (qEnvironmentVariableIsSet("KV_SOURCE_DIR"))
        return qEnvironmentVariable("KV_SOURCE_DIR");
    static const QString found = sourceDirOfBuild(buildDir());
    return found;
}
QString buildDir() {
    if (qEnvironmentVariableIsSet("KV_BUILD_DIR"))
        return qEnvironmentVariable("KV_BUILD_DIR");
    static const QString found =
        buildDirAbove(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return found;
}
QString sampleDeviceDatabase() {
    return buildDir() + QStringLiteral("/resources/sampledb/template.kdt");
}
QString exportTemplate() {
    return buildDir() + QStringLiteral("/resources/exportdb/export.mdb");
}

} // namespace kvtest
