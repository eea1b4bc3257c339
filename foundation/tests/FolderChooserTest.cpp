// The shared drive and folder lists: listed files, hidden files, and a folder that cannot
// be read.
#include "foundation/FolderChooser.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks which files, subfolders and drive kv::FolderChooser reports for a folder, and what it
// keeps when a change of folder fails. The first test fills a temporary folder through touch,
// opens it with and without hidden files, and then asks for a folder that does not exist. Errors
// arrive through the onFolderError callback, which is set before the first folder is opened. The
// second test covers drives and trailing slashes.
void touch(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(FolderChooser, ListsMatchingFilesHiddenOnesOnlyWhenAskedAndKeepsTheLastGoodFolder) {
    QTemporaryDir root;
    const QString folder = root.path();
    // The names differ in case and kind on purpose: "A.gif" must come before "b.bmp" and
    // "notes.txt" matches neither pattern.
    for (const char *name : {"b.bmp", "A.gif", ".hidden.gif", "notes.txt"})
        touch(folder + QLatin1Char('/') + QLatin1String(name));
    QDir(folder).mkdir(QStringLiteral("sub"));

    struct Case {
        const char *name;
        bool hidden;
        QStringList files;
    } cases[] = {
        {"visible files", false, {QStringLiteral("A.gif"), QStringLiteral("b.bmp")}},
        {"hidden files too",
         true,
         {QStringLiteral(".hidden.gif"), QStringLiteral("A.gif"), QStringLiteral("b.bmp")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kv::FolderChooser chooser({QStringLiteral("*.bmp"), QStringLiteral("*.gif")}, c.hidden);
        QList<int> errors;
        chooser.onFolderError = [&errors](int number) { errors << number; };
        ASSERT_TRUE(chooser.openFolder(folder));
        EXPECT_EQ(chooser.files(), c.files);
        // The way up is listed with the real subfolders and comes first.
        EXPECT_EQ(chooser.subfolders(), (QStringList{QStringLiteral(".."), QStringLiteral("sub")}));
        EXPECT_EQ(chooser.drive(), chooser.driveOf(folder));

        EXPECT_FALSE(chooser.changeFolder(folder + QStringLiteral("/missing")));
        // Exactly one entry also proves that opening the good folder before reported no error.
        EXPECT_EQ(errors, QList<int>{76});
        EXPECT_EQ(chooser.folder(), QDir::cleanPath(folder)) << "the last good folder stays";
        EXPECT_EQ(chooser.files(), c.files);
    }
}

TEST(FolderChooser, EveryFolderLiesOnTheRootDriveAtLeast) {
    kv::FolderChooser chooser({QStringLiteral("*")});
    EXPECT_TRUE(chooser.drives().contains(QStringLiteral("/")));
    // The folder need not exist: a drive is still found for it.
    EXPECT_TRUE(chooser.driveOf(QStringLiteral("/no/such/folder")).startsWith(QLatin1Char('/')));
    EXPECT_EQ(kv::withTrailingSlash(QStringLiteral("/a")), QStringLiteral("/a/"));
    // A slash that is already there is not doubled.
    EXPECT_EQ(kv::withTrailingSlash(QStringLiteral("/a/")), QStringLiteral("/a/"));
}

} // namespace
