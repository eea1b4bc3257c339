// RunDir.h - a fresh, private set of run-time folders for tests, so that no test
// ever reads or writes a user's settings, locks or temporary files.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kvtest {

// Points KV_WINDIR, KV_RUNDIR and TMPDIR at new folders below one temporary folder
// for its lifetime and puts the previous values back afterwards.
class RunDir {
public:
    RunDir();
    ~RunDir();
    RunDir(const RunDir &) = delete;
    RunDir &operator=(const RunDir &) = delete;

    QString root() const { return m_root.path(); }
    QString winDir() const;  // KV_WINDIR
    QString runDir() const;  // KV_RUNDIR
    QString tempDir() const; // TMPDIR
    // A path below the root; the folders on the way are created.
    QString path(const QString &relative) const;

private:
    QTemporaryDir m_root;
    QByteArray m_oldWinDir, m_oldRunDir, m_oldTmp;
    bool m_hadWinDir, m_hadRunDir, m_hadTmp;
};

// Called by the test mains first, before any test: a run-time folder for the whole
// process, removed when the process ends, and the English texts unless a test asks
// otherwise.
void prepareTestProcess();

// The source tree (for fixtures kept beside the tests) and the build tree: KV_SOURCE_DIR
// and KV_BUILD_DIR when set (ctest and tools/bench set them), else found from the
// running program, which lies below its build tree.
QString sourceDir();
QString buildDir();
// The sample device database the build makes (target kv_sample_database).
QString sampleDeviceDatabase();
// The empty export database the build makes (target kv_export_template), which the
// install folder holds as export.mdb.
QString exportTemplate();

} // namespace kvtest
