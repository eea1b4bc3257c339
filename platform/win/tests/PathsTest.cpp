#include "platform/win/Paths.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace win;

namespace {
// Sets or clears an environment variable for one scope.
class EnvGuard {
public:
    EnvGuard(const char *name, const QString *value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)) {
        m_old = qgetenv(name);
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~EnvGuard() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};
} // namespace

TEST(Paths, FoldersComeFromTheEnvironment) {
    kvtest::RunDir run;
    EXPECT_EQ(windowsDir(), run.winDir());
    EXPECT_EQ(winIniPath(), run.winDir() + "/WIN.INI");
    EXPECT_EQ(runDir(), run.runDir());
    EXPECT_EQ(tempDir(), run.tempDir());
}

TEST(Paths, MissingWindowsFolderIsCreated) {
    kvtest::RunDir run;
    const QString wanted = run.root() + "/fresh/kavolent";
    EnvGuard env("KV_WINDIR", &wanted);
    EXPECT_EQ(windowsDir(), wanted);
    EXPECT_TRUE(QFileInfo(wanted).isDir());
}

TEST(Paths, DefaultsFollowXdg) {
    kvtest::RunDir run;
    const QString config = run.root() + "/config";
    const QString runtime = run.root() + "/xdgrun";
    QDir().mkpath(runtime);
    EnvGuard win("KV_WINDIR", nullptr);
    EnvGuard rd("KV_RUNDIR", nullptr);
    EnvGuard xc("XDG_CONFIG_HOME", &config);
    EnvGuard xr("XDG_RUNTIME_DIR", &runtime);
    EXPECT_EQ(windowsDir(), config + "/kavolent");
    EXPECT_EQ(runDir(), runtime + "/kavolent");
    EXPECT_TRUE(QFileInfo(runtime + "/kavolent").isDir());
}

TEST(Paths, RunFolderUnderTempIsPrivate) {
    kvtest::RunDir run;
    EnvGuard rd("KV_RUNDIR", nullptr);
    EnvGuard xr("XDG_RUNTIME_DIR", nullptr);
    const QString folder = runDir();
    EXPECT_TRUE(folder.startsWith(run.tempDir() + "/kavolent-"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());

    // A link planted in its place is refused, not followed.
    QDir(folder).removeRecursively();
    QDir().mkpath(run.root() + "/elsewhere");
    ASSERT_TRUE(QFile::link(run.root() + "/elsewhere", folder));
    EXPECT_THROW(runDir(), vb::VbError);
}

TEST(Paths, NormalizeAndCanonical) {
    EXPECT_EQ(normalizePath("C:\\Draftwell\\SHEETS\\"), "C:/Draftwell/SHEETS/");
    EXPECT_EQ(normalizePath("/a/b"), "/a/b");

    kvtest::RunDir run;
    QDir().mkpath(run.root() + "/real/sheets");
    ASSERT_TRUE(QFile::link(run.root() + "/real", run.root() + "/link"));
    const QString real = QFileInfo(run.root() + "/real").canonicalFilePath();
    kvtest::writeFile(run.root() + "/real/sheets/a.kds");
    EXPECT_EQ(canonicalPath(run.root() + "\\link\\sheets\\..\\sheets\\a.kds"), real + "/sheets/a.kds");
    // A file not written yet still compares equal to its later self.
    EXPECT_EQ(canonicalPath(run.root() + "/link/sheets/new/b.kds"), real + "/sheets/new/b.kds");
    EXPECT_EQ(canonicalPath(""), "");
}
