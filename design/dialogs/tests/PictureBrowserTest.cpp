// The picture browser's pages: database pages of 27 that run on into the table's start,
// disk pages of 15, and pictures that cannot be read.
#include "design/dialogs/PictureBrowserPages.h"
#include "design/dialogs/frmPicChoice.h"
#include "foundation/Help.h"
#include "foundation/HelpWindow.h"
#include "platform/dao/Database.h"
#include "testing/RunDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace kvdesign;

namespace {

QByteArray pngBytes(const QColor &color) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A database of count pictures with the ids 1 to count.
QString pictureDatabase(const kvtest::RunDir &run, int count) {
    const QString path = run.path(QStringLiteral("pictures%1.kdt").arg(count));
    dao::Database db = dao::CreateDatabase(path);
    db.Execute(QStringLiteral(
        "CREATE TABLE pictures (pictureId INTEGER PRIMARY KEY, Description TEXT, Picture BLOB)"));
    for (int id = 1; id <= count; ++id)
        db.Execute(QStringLiteral("INSERT INTO pictures VALUES (?, ?, ?)"),
                   {id, QStringLiteral("p%1").arg(id), pngBytes(QColor::fromHsv(id * 10, 200, 200))});
    return path;
}

// A folder of count picture files: real ones with a picture's ending, one of them misnamed.
QString pictureFolder(const kvtest::RunDir &run, int count) {
    const QString folder = run.path(QStringLiteral("icons%1").arg(count));
    QDir().mkpath(folder);
    for (int i = 1; i <= count; ++i) {
        QFile file(folder + QStringLiteral("/p%1.gif").arg(i, 2, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        file.write(i == 2 ? QByteArray("not a picture") : pngBytes(Qt::red)); // decoded by content
    }
    return folder;
}

TEST(PictureBrowserPages, DatabasePagesRunOnPastTheEndIntoTheStart) {
    kvtest::RunDir run;
    struct Case {
        int count;
        QList<qint64> secondPageStart;
    } cases[] = {{30, {28, 29, 30, 1, 2}}, {5, {3, 4, 5, 1, 2}}, {0, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        dao::Database db = dao::OpenDatabase(pictureDatabase(run, c.count), false, true);
        DatabasePictures pictures(db);
        const QList<qint64> first = pictures.nextPage();
        const QList<qint64> second = pictures.nextPage();
        EXPECT_EQ(second.mid(0, c.secondPageStart.size()), c.secondPageStart);
        if (c.count == 30) {
            EXPECT_EQ(first.first(), 1);
            EXPECT_EQ(first.last(), 27);
            EXPECT_EQ(second.last(), 24);
            EXPECT_FALSE(pictures.picture(28).isNull());
        }
        EXPECT_TRUE(pictures.picture(999).isNull()) << "a row id the table lacks";
    }
}

TEST(PictureBrowserPages, DiskPagesOf15AndTheNextStart) {
    QStringList files;
    for (int i = 1; i <= 16; ++i)
        files << QStringLiteral("f%1").arg(i);
    struct Case {
        const char *name;
        int count, start;
        bool more;
        int filled, next;
    } cases[] = {
        {"15 files", 15, 0, false, 15, 0},
        {"16 files, first page", 16, 0, true, 15, 15},
        {"16 files, second page", 16, 15, true, 1, 0},
        {"no files", 0, 0, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DiskPage page = diskPage(files.mid(0, c.count), c.start);
        EXPECT_EQ(page.more, c.more);
        EXPECT_EQ(page.cells.size(), diskPageSize);
        EXPECT_EQ(15 - page.cells.count(QString()), c.filled);
        EXPECT_EQ(page.next, c.next);
    }
}

TEST(PictureBrowser, TheWindowPagesAFolderAndTheDatabaseAndDisablesWhatItCannotRead) {
    kvtest::RunDir run;
    const QString folder = pictureFolder(run, 16);
    QFile hidden(folder + QStringLiteral("/.hidden.gif"));
    hidden.open(QIODevice::WriteOnly);
    hidden.write(pngBytes(Qt::blue));
    hidden.close();
    frmPicChoice browser(pictureDatabase(run, 30), folder);
    const auto cell = [&](const char *name, int i) {
        return browser.findChild<QLabel *>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
    };
    EXPECT_TRUE(browser.findChild<QPushButton *>(QStringLiteral("Command3"))->isEnabled());
    EXPECT_TRUE(cell("imgDisk", 0)->isEnabled()) << "the hidden file, listed in the picture view only";
    EXPECT_FALSE(cell("imgDisk", 2)->isEnabled()) << "p02.gif is no picture";
    EXPECT_EQ(browser.findChild<QListWidget *>(QStringLiteral("File2"))->count(), 16);
    EXPECT_EQ(browser.intNextDiskPicture, 15);
    browser.intNextDiskPicture = browser.populate_disk_images(browser.intNextDiskPicture);
    EXPECT_TRUE(cell("imgDisk", 0)->isEnabled());
    EXPECT_TRUE(cell("imgDisk", 1)->isEnabled());
    EXPECT_FALSE(cell("imgDisk", 2)->isEnabled());
    EXPECT_EQ(browser.intNextDiskPicture, 0) << "the page after the last is the first again";

    EXPECT_EQ(cell("Image1", 26)->property("pictureId").toLongLong(), 27);
    browser.populate_images();
    EXPECT_EQ(cell("Image1", 0)->property("pictureId").toLongLong(), 28);
    EXPECT_EQ(cell("Image1", 3)->property("pictureId").toLongLong(), 1);
    EXPECT_TRUE(cell("Image1", 3)->isEnabled());
}

TEST(PictureBrowser, HelpOpensTheBrowsersTopic) {
    kvtest::RunDir run;
    frmPicChoice browser(pictureDatabase(run, 1), pictureFolder(run, 1));
    browser.findChild<QPushButton *>(QStringLiteral("Command1_1"))->click();
    ASSERT_NE(kv::helpWindow(), nullptr);
    EXPECT_EQ(kv::helpWindow()->helpFile(), kv::kDesignHelpFile);
    EXPECT_EQ(kv::helpWindow()->context(), 11700);
    EXPECT_TRUE(kv::helpWindow()->topicFound());
}

// Done is the window's Esc button too, wherever the focus is inside it.
TEST(PictureBrowser, EscClosesTheWindowLikeDone) {
    kvtest::RunDir run;
    frmPicChoice browser(pictureDatabase(run, 1), pictureFolder(run, 1));
    browser.show();
    auto *folders = browser.findChild<QListWidget *>(QStringLiteral("Dir1"));
    ASSERT_NE(folders, nullptr);
    QTest::keyClick(folders, Qt::Key_Escape);
    EXPECT_FALSE(browser.isVisible());
}

} // namespace
