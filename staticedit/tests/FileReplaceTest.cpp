// FileReplaceTest.cpp - a replaced file is either as it was or the whole new copy:
// short writes, refused folders and renames leave the destination and no debris.
#include "staticedit/FileReplace.h"
#include "staticedit/tests/Fixtures.h"

#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

namespace kvstatic {

namespace {

// Runs ReplaceFileWithCopy and RemoveFile on real files in a fresh RunDir, checking the
// destination's bytes and mostly the folder listing too, since a stray temporary file shows only
// there. Failures are injected through setFileFaultHook, so no disk has to be full or read-only.
// HookGuard puts an empty hook back when its scope ends, so a fault does not carry over into the
// next case even when an error is thrown.
struct HookGuard {
    explicit HookGuard(FileFaultHook hook) { setFileFaultHook(std::move(hook)); }
    ~HookGuard() { setFileFaultHook({}); }
};

// Hidden files are listed too, because a temporary file with a leading dot would otherwise go
// unnoticed.
QStringList folderEntries(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(FileReplace, CopiesWholeFileAndKeepsPermissions) {
    kvtest::RunDir run;
    const QString source = run.path("a/source.bin"), destination = run.path("b/target.kdt");
    // 307217 bytes, not a multiple of any usual block size, so a copy that drops its last partial
    // block fails the comparison.
    const QByteArray big(300 * 1024 + 17, 'x');
    fixtures::writeBytes(source, big);
    fixtures::writeBytes(destination, "old");
    // Narrowed on the old destination only; the source keeps its default permissions, so the
    // checks below show whose permissions the new file carries.
    QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner);
    ReplaceFileWithCopy(source, destination);
    EXPECT_EQ(fixtures::fileBytes(destination), big);
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_TRUE(QFile::permissions(destination) & QFile::WriteOwner);
    EXPECT_FALSE(QFile::permissions(destination) & others);
    EXPECT_EQ(folderEntries(run.path("b")), QStringList{QStringLiteral("target.kdt")});
}

TEST(FileReplace, FailuresLeaveTheDestinationAsItWas) {
    struct Case {
        const char *name;
        FileStep step;
        int error;
        qint64 afterBytes; // Write: refuse once the new file holds this much
        int expectedNumber;
    } cases[] = {
        {"short write on a full disk", FileStep::Write, ENOSPC, 65536, vb::errDiskFull},
        {"full disk at the first byte", FileStep::Write, ENOSPC, 0, vb::errDiskFull},
        {"read-only folder", FileStep::CreateBeside, EACCES, 0, vb::errPermissionDenied},
        {"sync refused", FileStep::Sync, EIO, 0, vb::errPathFileAccess},
        {"rename refused", FileStep::Rename, EBUSY, 0, vb::errPermissionDenied},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::RunDir run;
        const QString source = run.path("source.bin"), destination = run.path("out/target.kdp");
        fixtures::writeBytes(source, QByteArray(200 * 1024, 'n'));
        fixtures::writeBytes(destination, "the old target");
        // The lambda refers to c and must not outlive this iteration; the guard, being local to
        // the loop body, sees to that.
        HookGuard hook([&](FileStep step, const QString &, qint64 bytes) {
            // Zero lets the step go on. In the first case writes pass until 65536 of the 204800
            // bytes are reported, so a partial copy exists when ENOSPC comes; with afterBytes 0
            // the first call for the step is refused.
            return step == c.step && bytes >= c.afterBytes ? c.error : 0;
        });
        try {
            ReplaceFileWithCopy(source, destination);
            // Not fatal, so the destination and the folder are still checked below.
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), c.expectedNumber);
        }
        EXPECT_EQ(fixtures::fileBytes(destination), QByteArray("the old target"));
        EXPECT_EQ(folderEntries(run.path("out")), QStringList{QStringLiteral("target.kdp")});
    }
}

TEST(FileReplace, AFileWhereTheFolderShouldBeIsRefused) {
    kvtest::RunDir run;
    const QString source = run.path("source.bin");
    fixtures::writeBytes(source, "data");
    fixtures::writeBytes(run.path("blocked"), "a file, not a folder");
    try {
        // The parent of this path is an ordinary file, which must be neither removed nor turned
        // into a folder to make room.
        ReplaceFileWithCopy(source, run.path("blocked") + QStringLiteral("/target.kdt"));
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), vb::errPathNotFound);
    }
    EXPECT_EQ(fixtures::fileBytes(run.path("blocked")), QByteArray("a file, not a folder"));
}

TEST(FileReplace, MissingSourceIsReportedAndNothingChanges) {
    kvtest::RunDir run;
    const QString destination = run.path("target.kdt");
    fixtures::writeBytes(destination, "keep");
    EXPECT_THROW(ReplaceFileWithCopy(run.path("gone.tmp"), destination), vb::VbError);
    EXPECT_EQ(fixtures::fileBytes(destination), QByteArray("keep"));
    RemoveFile(run.path("gone.tmp")); // a missing file is no failure
}

} // namespace kvstatic
