// Tests of temporary file names, each in a fresh temporary folder.
#include "FoundationFixtures.h"

#include "foundation/TempNames.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Sets TEMP and TMPDIR for one case and puts them back afterwards.
class TempVariables {
public:
    TempVariables(const QByteArray &temp, const QByteArray &tmpdir)
        : m_temp(qgetenv("TEMP")), m_tmpdir(qgetenv("TMPDIR")), m_hadTemp(qEnvironmentVariableIsSet("TEMP")) {
        // The initialisers have already saved the old values when these lines overwrite them.
        qputenv("TEMP", temp);
        qputenv("TMPDIR", tmpdir);
    }
    ~TempVariables() {
        // qgetenv gives an empty array for an unset variable as well as for an empty one, so the
        // flag decides whether TEMP is removed or written back.
        if (m_hadTemp)
            qputenv("TEMP", m_temp);
        else
            qunsetenv("TEMP");
        qputenv("TMPDIR", m_tmpdir);
    }

private:
    QByteArray m_temp, m_tmpdir;
    bool m_hadTemp;
};

} // namespace

TEST(TempNames, NewTempFileNameCreatesAnOwnEmptyFile) {
    kvtest::RunDir dir;
    kvtest::LogCatcher log;
    const QString name = kv::NewTempFileName();
    const QFileInfo info(name);
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.size(), 0);
    EXPECT_EQ(info.absolutePath(), QFileInfo(dir.tempDir()).absoluteFilePath());
    EXPECT_TRUE(info.fileName().startsWith("~KV"));
    EXPECT_TRUE(info.fileName().endsWith(".tmp"));
    // The file must grant nothing to group or others, so masking with their read and write bits
    // leaves no permission.
    EXPECT_EQ(info.permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(log.lines, (std::vector<kvtest::LogLine>{{1, "Trace: temp file name is <" + name + ">"}}));
    // The first file still exists, so its name is taken.
    EXPECT_NE(kv::NewTempFileName(), name);
}

TEST(TempNames, AutoSaveNameKeepsItsTmpFile) {
    kvtest::RunDir dir;
    const QString name = kv::GetAutoSaveFileName();
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith("~KV"));
    ASSERT_TRUE(name.endsWith(".aus"));
    EXPECT_FALSE(QFileInfo::exists(name));
    // Cutting "aus" off and adding "tmp" gives the file that was really created; it stays and
    // keeps the name reserved, while the .aus file does not exist yet.
    EXPECT_TRUE(QFileInfo::exists(name.chopped(3) + "tmp"));
}

TEST(TempNames, NoTemporaryFolderIsAnErrorForTheCaller) {
    kvtest::RunDir dir;
    const QString notAFolder = dir.path("file-not-folder");
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Declared after the run folder, so it overrides that folder's settings and is undone first.
    // With TEMP empty, TMPDIR is used, and it names a plain file.
    TempVariables temp("", notAFolder.toLocal8Bit());
    try {
        kv::NewTempFileName();
        // Without this the test would pass when nothing is thrown.
        FAIL() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), 75);
    }
}

TEST(TempNames, GetTempDir) {
    struct Case {
        QByteArray temp, tmpdir;
        // TEMP comes before TMPDIR, and the program's folder is the last resort. A trailing slash
        // or backslash is dropped, except that "/" stays, since cutting it would leave no path.
        QString folder;
    } cases[] = {
        {"/var/tmp/kv/", "/tmp", "/var/tmp/kv"},
        {"C:\\TEMP\\", "/tmp", "C:\\TEMP"},
        {"/var/tmp", "/tmp", "/var/tmp"},
        {"", "/scratch/", "/scratch"},
        {"", "", QCoreApplication::applicationDirPath()},
        {"/", "", "/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.temp.toStdString() + " / " + c.tmpdir.toStdString());
        TempVariables temp(c.temp, c.tmpdir);
        EXPECT_EQ(kv::GetTempDir(), c.folder);
    }
}
