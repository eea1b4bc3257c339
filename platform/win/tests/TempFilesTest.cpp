/*
 * Checks the names, size and permissions of new temporary files and the error raised when none can
 * be made. Both tests take the expected folder from their RunDir, which has to exist before the
 * first call.
 */
#include "platform/win/TempFiles.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace win;

TEST(TempFiles, NewFilesAreUniqueEmptyAndPrivate) {
    kvtest::RunDir run;
    QSet<QString> names;
    // The files are not deleted in between, so each new name must also avoid those already on
    // disk.
    for (int i = 0; i < 200; ++i) {
        const QString name = NewTempFile();
        ASSERT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        const QFileInfo info(name);
        EXPECT_EQ(info.absolutePath(), run.tempDir());
        EXPECT_TRUE(info.fileName().startsWith("~KV"));
        EXPECT_TRUE(info.fileName().endsWith(".tmp"));
        EXPECT_EQ(info.size(), 0);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
        // The mask keeps only the permission bits: reading and writing for the owner, nothing for
        // others.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    const QString autosave = NewTempFile("~KV", ".aus");
    EXPECT_TRUE(autosave.endsWith(".aus"));
}

TEST(TempFiles, MissingTempFolderIsAnError) {
    kvtest::RunDir run;
    QFile::remove(run.tempDir());
    ASSERT_TRUE(QDir(run.tempDir()).removeRecursively());
    kvtest::writeFile(run.tempDir()); // a file where the folder should be
    try {
        NewTempFile();
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), 75);
        // The message has to name the folder, so that the user can tell which path failed.
        EXPECT_TRUE(e.description().contains(run.tempDir()));
    }
}
