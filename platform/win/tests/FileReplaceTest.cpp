// FileReplaceTest.cpp - a replaced file is either as it was or the whole new copy:
// short writes, refused folders and renames leave the destination and no debris.
#include "platform/win/FileReplace.h"

#include "platform/vb/VbError.h"
#include "testing/Faults.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"
#include "testing/VbErrors.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

namespace win {

namespace {

using faults::Point;
using kvtest::FaultScope;

// Hidden files are listed too, so a leftover temporary file with a leading dot would show up.
// Subfolders are not listed.
QStringList folderEntries(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(FileReplace, CopiesWholeFileAndKeepsPermissions) {
    kvtest::RunDir run;
    const QString source = run.path("a/source.bin"), destination = run.path("b/target.kdt");
    // 17 bytes past a multiple of 1024, so a copy that loses its last, partly filled block would
    // differ from the source.
    const QByteArray big(300 * 1024 + 17, 'x');
    kvtest::writeFile(source, big);
    kvtest::writeFile(destination, "old");
    // Owner-only access is set on the old file before the copy; the new contents must not bring
    // wider permissions with them.
    QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner);
    ReplaceFileWithCopy(source, destination);
    EXPECT_EQ(kvtest::readFile(destination), big);
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_TRUE(QFile::permissions(destination) & QFile::WriteOwner);
    EXPECT_FALSE(QFile::permissions(destination) & others);
    // Source and destination lie in different folders, so anything besides the target here would
    // be a remnant of the copying.
    EXPECT_EQ(folderEntries(run.path("b")), QStringList{QStringLiteral("target.kdt")});
}

// Each row makes one step of the replacement fail with an errno and names the VB error expected
// from it. ENOSPC becomes DiskFull, EACCES and EBUSY both become PermissionDenied, and EIO at the
// sync becomes PathFileAccess.
TEST(FileReplace, FailuresLeaveTheDestinationAsItWas) {
    struct Case {
        const char *name;
        Point step;
        int error;
        qint64 afterBytes; // Write: refuse once the new file holds this much
        int expectedNumber;
    } cases[] = {
        {"short write on a full disk", Point::Write, ENOSPC, 65536, vb::Err::DiskFull},
        {"full disk at the first byte", Point::Write, ENOSPC, 0, vb::Err::DiskFull},
        {"read-only folder", Point::CreateBeside, EACCES, 0, vb::Err::PermissionDenied},
        {"sync refused", Point::Sync, EIO, 0, vb::Err::PathFileAccess},
        {"rename refused", Point::Rename, EBUSY, 0, vb::Err::PermissionDenied},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::RunDir run;
        const QString source = run.path("source.bin"), destination = run.path("out/target.kdp");
        kvtest::writeFile(source, QByteArray(200 * 1024, 'n'));
        kvtest::writeFile(destination, "the old target");
        // Both files are written before the hook is set. It returns 0 to let a step go ahead, or
        // the errno to fail it with. In the first row writes pass until the new file holds 65536
        // of its 204800 bytes, so a partly written copy exists when the failure comes.
        FaultScope hook([&](Point step, const QString &, qint64 bytes) {
            return step == c.step && bytes >= c.afterBytes ? c.error : 0;
        });
        EXPECT_EQ(kvtest::errorOf([&] { ReplaceFileWithCopy(source, destination); }), c.expectedNumber);
        EXPECT_EQ(kvtest::readFile(destination), QByteArray("the old target"));
        // The source lies outside this folder, so the old target must be the only file here; a
        // half-written copy left beside it would be listed.
        EXPECT_EQ(folderEntries(run.path("out")), QStringList{QStringLiteral("target.kdp")});
    }
}

// The parent of the destination is a regular file. The call must fail with PathNotFound and leave
// that file alone, not clear it away to make the folder.
TEST(FileReplace, AFileWhereTheFolderShouldBeIsRefused) {
    kvtest::RunDir run;
    const QString source = run.path("source.bin");
    kvtest::writeFile(source, "data");
    kvtest::writeFile(run.path("blocked"), "a file, not a folder");
    EXPECT_EQ(kvtest::errorOf(
                  [&] { ReplaceFileWithCopy(source, run.path("blocked") + QStringLiteral("/target.kdt")); }),
              vb::Err::PathNotFound);
    EXPECT_EQ(kvtest::readFile(run.path("blocked")), QByteArray("a file, not a folder"));
}

TEST(FileReplace, MissingSourceIsReportedAndNothingChanges) {
    kvtest::RunDir run;
    const QString destination = run.path("target.kdt");
    kvtest::writeFile(destination, "keep");
    // Any VbError will do here; what matters is that the missing source is noticed before the
    // destination is touched.
    EXPECT_THROW(ReplaceFileWithCopy(run.path("gone.tmp"), destination), vb::VbError);
    EXPECT_EQ(kvtest::readFile(destination), QByteArray("keep"));
    // No expectation is needed: an exception from this call would fail the test.
    RemoveFile(run.path("gone.tmp")); // a missing file is no failure
}

} // namespace win
