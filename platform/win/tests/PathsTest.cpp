/*
 * Checks where the Windows, run and temp folders are placed and how paths are normalized, resolved
 * and classified. RunDir points the folders into a fresh test area; EnvScope objects declared
 * after it override or unset single variables until the test ends. The same process asks for the
 * same folders under different settings, so the functions have to look at the environment on each
 * call and not keep an earlier answer.
 */
#include "platform/win/Paths.h"
#include "platform/vb/VbError.h"
#include "testing/EnvScope.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace win;

using kvtest::EnvScope;

TEST(Paths, FoldersComeFromTheEnvironment) {
    kvtest::RunDir run;
    EXPECT_EQ(windowsDir(), run.winDir());
    EXPECT_EQ(winIniPath(), run.winDir() + "/WIN.INI");
    EXPECT_EQ(runDir(), run.runDir());
    EXPECT_EQ(tempDir(), run.tempDir());
}

TEST(Paths, MissingWindowsFolderIsCreated) {
    kvtest::RunDir run;
    // Neither "fresh" nor the folder inside it has been made, so the parent has to be created as
    // well.
    const QString wanted = run.root() + "/fresh/kavolent";
    EnvScope env("KV_WINDIR", wanted.toLocal8Bit());
    EXPECT_EQ(windowsDir(), wanted);
    EXPECT_TRUE(QFileInfo(wanted).isDir());
}

TEST(Paths, DefaultsFollowXdg) {
    kvtest::RunDir run;
    const QString config = run.root() + "/config";
    const QString runtime = run.root() + "/xdgrun";
    QDir().mkpath(runtime);
    // The KV_ variables take precedence, so they must be unset before the XDG ones can show.
    EnvScope win("KV_WINDIR", std::nullopt);
    EnvScope rd("KV_RUNDIR", std::nullopt);
    EnvScope xc("XDG_CONFIG_HOME", config.toLocal8Bit());
    EnvScope xr("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    EXPECT_EQ(windowsDir(), config + "/kavolent");
    EXPECT_EQ(runDir(), runtime + "/kavolent");
    EXPECT_TRUE(QFileInfo(runtime + "/kavolent").isDir());
}

TEST(Paths, RunFolderUnderTempIsPrivate) {
    kvtest::RunDir run;
    EnvScope rd("KV_RUNDIR", std::nullopt);
    EnvScope xr("XDG_RUNTIME_DIR", std::nullopt);
    const QString folder = runDir();
    EXPECT_TRUE(folder.startsWith(run.tempDir() + "/kavolent-"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: 0700 admits the owner only,
    // which matters in a temp folder shared with other users.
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
    // The test root may itself lie below a link, so the expected paths start from its resolved
    // form.
    const QString real = QFileInfo(run.root() + "/real").canonicalFilePath();
    kvtest::writeFile(run.root() + "/real/sheets/a.kds");
    // Backslashes turn into slashes, "link" resolves to "real", and "sheets/.." cancels out, which
    // leaves real/sheets/a.kds.
    EXPECT_EQ(canonicalPath(run.root() + "\\link\\sheets\\..\\sheets\\a.kds"), real + "/sheets/a.kds");
    // A file not written yet still compares equal to its later self.
    EXPECT_EQ(canonicalPath(run.root() + "/link/sheets/new/b.kds"), real + "/sheets/new/b.kds");
    // Empty stays empty and does not become the current folder.
    EXPECT_EQ(canonicalPath(""), "");
}

TEST(Paths, OnlyARegularFileOrALinkToOneIsARegularFile) {
    kvtest::RunDir run;
    const QString file = run.root() + "/plan.kdf", pipe = run.root() + "/pipe.kdf";
    kvtest::writeFile(file);
    ASSERT_TRUE(QFile::link(file, run.root() + "/link.kdf"));
    ASSERT_TRUE(QFile::link(run.root() + "/gone.kdf", run.root() + "/dangling.kdf"));
    // Links are followed and the target decides: reading this one would never end, and one to a
    // pipe could wait forever.
    ASSERT_TRUE(QFile::link("/dev/zero", run.root() + "/zeros.kdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, run.root() + "/topipe.kdf"));
    const struct {
        const char *name;
        bool regular;
    } cases[] = {
        {"plan.kdf", true},       {"link.kdf", true},    {"gone.kdf", false}, {"dangling.kdf", false},
        {"zeros.kdf", false},     {"pipe.kdf", false},   {"topipe.kdf", false}, {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The row with the empty name asks about the root folder itself; the empty path is checked
        // after the loop.
        EXPECT_EQ(isRegularFile(run.root() + "/" + c.name), c.regular);
    }
    EXPECT_FALSE(isRegularFile(""));
}
