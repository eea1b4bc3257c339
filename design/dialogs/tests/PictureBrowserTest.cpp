// The picture browser's pages: database pages of 27 that run on into the table's start,
// disk pages of 15, pictures that cannot be read, and the clipboard's picture in four
// formats.
#include "design/dialogs/PictureBrowserPages.h"
#include "design/dialogs/frmPicChoice.h"
#include "foundation/Help.h"
#include "foundation/HelpWindow.h"
#include "platform/dao/Database.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureFill.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "testing/Faults.h"
#include "testing/ForeignData.h"
#include "testing/LanguageScope.h"
#include "testing/LogCatcher.h"
#include "testing/RunDir.h"
#include "testing/ShownText.h"
#include "testing/TestFiles.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace kvdesign;

namespace {

QByteArray pictureBytes(const QColor &color, const char *format) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray pngBytes(const QColor &color) {
    return pictureBytes(color, "PNG");
}

const QByteArray kDrawing = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                            "<rect width='40' height='20' fill='#00ff00'/></svg>";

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

// A page shows each picture of the table as often as it fits: one picture fills all 27
// cells of every page. The browser decodes each picture once while it is open, ones that
// cannot be read too.
TEST(PictureBrowserPages, EachDatabasePictureIsDecodedOnceWhileTheBrowserIsOpen) {
    kvtest::RunDir run;
    const struct {
        const char *what;
        int count;
        bool unreadable;
        int pages, decodes;
    } cases[] = {
        {"one picture, three pages", 1, false, 3, 1},
        {"30 pictures, three pages", 30, false, 3, 30},
        {"two pictures that cannot be read", 2, true, 2, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = pictureDatabase(run, c.count);
        if (c.unreadable)
            dao::OpenDatabase(path).Execute(QStringLiteral("UPDATE pictures SET Picture = ?"),
                                            {QByteArray("not a picture")});
        dao::Database db = dao::OpenDatabase(path, false, true);
        int decodes = 0;
        DatabasePictures pictures(db, [&](const QByteArray &bytes) {
            ++decodes;
            return pictures::PictureFromData(bytes);
        });
        for (int page = 0; page < c.pages; ++page)
            for (qint64 id : pictures.nextPage())
                EXPECT_EQ(pictures.picture(id).isNull(), c.unreadable) << id;
        EXPECT_EQ(decodes, c.decodes);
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

// The pictures of one page are waited for about a second together: past that, the page
// answers and draws the rest afterwards, each within its own time, showing each as it
// arrives. A runaway drawing is refused then, and remembered: the next page shows it
// refused without trying it again, and the others as they were drawn. What is counted are
// the tries of each drawing, which a loaded machine never adds to: the reader's requests
// on the window thread, and the runaway's bytes drawn afterwards.
TEST(PictureBrowser, PicturesAPageHadNoTimeForAreDrawnAfterwards) {
    kvtest::RunDir run;
    const QString path = pictureDatabase(run, 28);
    const QByteArray runaway = kvtest::fanningDrawing();
    {
        dao::Database db = dao::OpenDatabase(path);
        db.Execute(QStringLiteral("UPDATE pictures SET Picture = ?"), {kDrawing});
        db.Execute(QStringLiteral("UPDATE pictures SET Picture = ? WHERE pictureId = 1"), {runaway});
    }
    const QString folder = run.path(QStringLiteral("no pictures"));
    QDir().mkpath(folder);
    const kvtest::OpenAnswerTime answer(200);
    const kvtest::DrawingTime time(1000);
    std::atomic<int> windowTries{0}, runawayLaterTries{0};
    const kvtest::FaultScope requests([&](win::faults::Point point, const QString &program, qint64) {
        if (point == win::faults::Point::HelperStarted &&
            program.endsWith(QLatin1String("kv_metafile_reader")) &&
            QThread::currentThread() == qApp->thread())
            ++windowTries;
        return 0;
    });
    pictures::PictureFill::setDecoder([&](const QByteArray &bytes, const QSize &box, pictures::PictureFit fit,
                                          QSize &natural, const QString &what) {
        if (bytes == runaway)
            ++runawayLaterTries;
        return pictures::PictureFittedFor(bytes, box, fit, natural, what);
    });
    const auto ownDecoder = qScopeGuard([] { pictures::PictureFill::setDecoder({}); });
    frmPicChoice browser(path, folder);
    const auto shown = [&](int cell) {
        return browser.findChild<QLabel *>(QStringLiteral("Image1_%1").arg(cell))->isEnabled();
    };
    for (int cell = 0; cell < databasePageSize; ++cell)
        EXPECT_FALSE(shown(cell)) << "picture " << cell + 1 << " on the first page, not drawn yet";
    EXPECT_EQ(windowTries, 1) << "only the runaway drawing, the first, was tried while the page waited";
    EXPECT_EQ(pictures::PictureFill::pendingInAll(), databasePageSize);

    pictures::PictureFill::waitForAll();
    EXPECT_FALSE(shown(0)) << "the runaway drawing";
    for (int cell = 1; cell < databasePageSize; ++cell)
        EXPECT_TRUE(shown(cell)) << "picture " << cell + 1 << " on the first page, drawn afterwards";
    EXPECT_EQ(runawayLaterTries, 1);

    browser.populate_images(); // pictures 28, 1, 2 ... 26
    EXPECT_FALSE(shown(1)) << "the runaway drawing";
    for (int cell = 2; cell < databasePageSize; ++cell)
        EXPECT_TRUE(shown(cell)) << "picture " << cell - 1 << " on the second page, as drawn before";
    pictures::PictureFill::waitForAll(); // picture 28, new, may be left for later on a slow machine
    EXPECT_TRUE(shown(0));
    EXPECT_EQ(windowTries, 2) << "picture 28 alone was handed to the reader while the page waited";
    EXPECT_EQ(runawayLaterTries, 1) << "the runaway was not tried again";
}

TEST(PictureBrowserPages, TheClipboardFillsTheBoxesOfEachFormatItHolds) {
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0);
    kvtest::RunDir run;
    const QString local = run.path(QStringLiteral("local.png"));
    kvtest::writeFile(local, pngBytes(blue));
    const QByteArray namingAFile =
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
        "width='40' height='20'><image width='40' height='20' xlink:href='" +
        local.toUtf8() + "'/></svg>";
    const struct {
        const char *what;
        QList<QPair<QString, QByteArray>> formats;
        QColor shown[4]; // invalid: the box stays empty
        int error;
    } cases[] = {
        {"a bitmap as PNG", {{"image/png", pngBytes(red)}}, {red, red, {}, {}}, 0},
        {"a bitmap in both forms, each box its own",
         {{"image/png", pngBytes(red)}, {"image/bmp", pictureBytes(blue, "BMP")}},
         {blue, red, {}, {}},
         0},
        {"a drawing", {{"image/svg+xml", kDrawing}}, {{}, {}, green, green}, 0},
        {"a picture and a drawing",
         {{"image/png", pngBytes(red)}, {"image/svg+xml", kDrawing}},
         {red, red, green, green},
         0},
        {"a metafile that cannot be drawn", {{"image/x-wmf", "not drawn here"}}, {{}, {}, {}, {}}, 481},
        {"a drawing that names a file", {{"image/svg+xml", namingAFile}}, {{}, {}, {}, {}}, 481},
        {"bytes that are no picture", {{"image/png", "broken"}}, {{}, {}, {}, {}}, 481},
        {"no picture", {{"text/plain", "words"}}, {{}, {}, {}, {}}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        for (const auto &[type, bytes] : c.formats)
            data.setData(type, bytes);
        const ClipboardPictures found = clipboardPictures(data);
        for (int box = 0; box < 4; ++box) {
            SCOPED_TRACE(box);
            EXPECT_EQ(found.pictures[box].isNull(), !c.shown[box].isValid());
            if (c.shown[box].isValid()) {
                EXPECT_EQ(found.pictures[box].pixelColor(2, 2), c.shown[box]);
            }
        }
        EXPECT_EQ(found.errorNumber, c.error);
    }
    QMimeData own; // the program's own picture, put there as an image
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(blue);
    own.setImageData(image);
    const ClipboardPictures found = clipboardPictures(own, true);
    EXPECT_EQ(found.pictures[0].pixelColor(1, 1), blue);
    EXPECT_EQ(found.pictures[1].pixelColor(1, 1), blue);
    EXPECT_TRUE(found.pictures[2].isNull());
    // Had another program put them there, they would be bytes, and there are none.
    EXPECT_TRUE(clipboardPictures(own).pictures[0].isNull());
}

// A metafile on the clipboard fills both metafile boxes at its own size; one cut short
// fills none and leaves its error.
TEST(PictureBrowserPages, TheClipboardsMetafileIsDrawnInTheMetafileBoxes) {
    QMimeData metafile;
    metafile.setData("image/x-wmf", kvtest::sampleMetafile());
    const ClipboardPictures drawn = clipboardPictures(metafile);
    EXPECT_TRUE(drawn.pictures[0].isNull());
    EXPECT_TRUE(drawn.pictures[1].isNull());
    EXPECT_EQ(drawn.pictures[2].size(), QSize(48, 32));
    EXPECT_EQ(drawn.pictures[3].size(), QSize(48, 32));
    EXPECT_EQ(drawn.errorNumber, 0);

    QMimeData damaged;
    damaged.setData("image/x-wmf", kvtest::damagedMetafile());
    const ClipboardPictures refused = clipboardPictures(damaged);
    for (const QImage &picture : refused.pictures)
        EXPECT_TRUE(picture.isNull());
    EXPECT_EQ(refused.errorNumber, 481);
    EXPECT_TRUE(refused.errorDescription.startsWith("The stored picture is not a picture that can be shown"))
        << refused.errorDescription.toStdString();
}

TEST(PictureBrowser, AFoldersMetafilesAreShownAndADamagedOneIsDisabled) {
    kvtest::RunDir run;
    const QString folder = run.path(QStringLiteral("drawings"));
    QDir().mkpath(folder);
    kvtest::writeFile(folder + QStringLiteral("/a damaged.wmf"), kvtest::damagedMetafile());
    kvtest::writeFile(folder + QStringLiteral("/b device.wmf"), kvtest::sampleMetafile());
    frmPicChoice browser(pictureDatabase(run, 1), folder);
    const auto cell = [&](int i) { return browser.findChild<QLabel *>(QStringLiteral("imgDisk_%1").arg(i)); };
    EXPECT_FALSE(cell(0)->isEnabled()) << "the damaged metafile";
    EXPECT_TRUE(cell(1)->isEnabled());
    EXPECT_FALSE(cell(1)->pixmap().isNull());
    EXPECT_EQ(loadBrowserPicture(folder + QStringLiteral("/b device.wmf")).size(), QSize(48, 32));
}

// A folder's page whose pictures were all left for later shows each as it is drawn, and
// the one that cannot be shown says why.
TEST(PictureBrowser, AFoldersPicturesLeftForLaterAreShownAsTheyAreDrawn) {
    kvtest::RunDir run;
    const QString folder = run.path(QStringLiteral("drawings"));
    QDir().mkpath(folder);
    kvtest::writeFile(folder + QStringLiteral("/a damaged.wmf"), kvtest::damagedMetafile());
    kvtest::writeFile(folder + QStringLiteral("/b device.wmf"), kvtest::sampleMetafile());
    kvtest::writeFile(folder + QStringLiteral("/c good.gif"), pngBytes(Qt::red));
    const kvtest::OpenAnswerTime none(0);
    frmPicChoice browser(pictureDatabase(run, 1), folder);
    const auto cell = [&](int i) { return browser.findChild<QLabel *>(QStringLiteral("imgDisk_%1").arg(i)); };
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(cell(i)->isEnabled()) << i << " not drawn yet";
    pictures::PictureFill::waitForAll();
    EXPECT_FALSE(cell(0)->isEnabled()) << "the damaged metafile";
    EXPECT_FALSE(cell(0)->toolTip().isEmpty()) << "says why";
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(cell(i)->isEnabled());
        EXPECT_FALSE(cell(i)->property("fileName").toString().isEmpty()) << "it can be chosen";
    }
}

// A picture the browser cannot show leaves its cell or box empty, and the cell says why in
// the program's language: a folder's file, a database picture, the clipboard's picture.
TEST(PictureBrowser, WhatCannotBeShownSaysWhyInTheProgramsLanguage) {
    kvtest::RunDir run;
    const QString folder = run.path(QStringLiteral("drawings"));
    QDir().mkpath(folder);
    kvtest::writeFile(folder + QStringLiteral("/a damaged.wmf"), kvtest::damagedMetafile());
    kvtest::writeFile(folder + QStringLiteral("/b notes.gif"), "plain words");
    kvtest::writeFile(folder + QStringLiteral("/c good.gif"), pngBytes(Qt::red));
    const QString database = pictureDatabase(run, 2);
    dao::OpenDatabase(database).Execute(QStringLiteral("UPDATE pictures SET Picture = ? WHERE pictureId = 2"),
                                        {QByteArray("\x89PNG\r\n\x1a\n cut short")});
    QMimeData clipboard;
    clipboard.setData("image/svg+xml", kvtest::drawingNaming(folder + QStringLiteral("/c good.gif")));
    clipboard.setData("image/png", pngBytes(Qt::blue));
    const struct {
        const char *language;
        const char *damaged, *notAPicture, *databasePicture, *clipboardDrawing;
    } cases[] = {
        {"en", "a damaged.wmf cannot be shown. The picture is damaged or incomplete.",
         "b notes.gif cannot be shown. It is not a kind of picture this program can read.",
         "The picture is damaged or incomplete.",
         "The picture on the clipboard cannot be shown. The drawing refers to another file, which is not "
         "allowed."},
        {"ja", "a damaged.wmf は表示できません。画像が壊れているか、不完全です。",
         "b notes.gif は表示できません。このプログラムで読み込める種類の画像ではありません。",
         "画像が壊れているか、不完全です。",
         "クリップボードの画像は表示できません。この図は別のファイルを参照しています。このような図は使用でき"
         "ません。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        kvtest::LanguageScope language(c.language);
        frmPicChoice browser(database, folder);
        const auto cell = [&](const char *name, int i) {
            return browser.findChild<QLabel *>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        };
        EXPECT_EQ(kvtest::shownToolTip(cell("imgDisk", 0)->toolTip()).toStdString(), c.damaged);
        EXPECT_EQ(kvtest::shownToolTip(cell("imgDisk", 1)->toolTip()).toStdString(), c.notAPicture);
        EXPECT_EQ(kvtest::shownToolTip(cell("imgDisk", 2)->toolTip()).toStdString(), "") << "shown";
        EXPECT_FALSE(cell("imgDisk", 1)->isEnabled());
        EXPECT_EQ(kvtest::shownToolTip(cell("Image1", 0)->toolTip()).toStdString(), "") << "shown";
        EXPECT_EQ(kvtest::shownToolTip(cell("Image1", 1)->toolTip()).toStdString(), c.databasePicture);
        const ClipboardPictures found = clipboardPictures(clipboard);
        EXPECT_EQ(found.refusals[0].toStdString(), "") << "the bitmap is shown";
        EXPECT_EQ(found.refusals[1].toStdString(), "");
        EXPECT_EQ(found.refusals[2].toStdString(), c.clipboardDrawing);
        EXPECT_EQ(found.refusals[3].toStdString(), c.clipboardDrawing);
    }
}

// Clipboard data of another program, which counts how often each type is fetched.
class CountedClipboard : public QMimeData {
public:
    mutable QMap<QString, int> fetched;

protected:
    QVariant retrieveData(const QString &type, QMetaType metaType) const override {
        ++fetched[type];
        return QMimeData::retrieveData(type, metaType);
    }
};

TEST(PictureBrowserPages, EachClipboardTypeIsFetchedOnceForBothBoxesOfItsPair) {
    CountedClipboard data;
    data.setData("image/png", pngBytes(Qt::red));
    data.setData("image/svg+xml", kDrawing);
    data.setData("image/x-wmf", "not drawn here");
    const ClipboardPictures found = clipboardPictures(data);
    for (const QImage &picture : found.pictures)
        EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(data.fetched, (QMap<QString, int>{{"image/png", 1}, {"image/svg+xml", 1}, {"image/x-wmf", 1}}));
}

// On X every question to the clipboard's owner goes to the owner again and waits Qt's
// bound for one that does not answer: the owner is asked its types once and each type it
// offers at most once. One that gave no types offers nothing; one that gave no bytes for a
// type it offered is asked no further.
TEST(PictureBrowserPages, TheClipboardsOwnerIsAskedItsTypesOnceAndEachOfferedTypeAtMostOnce) {
    using Owner = kvtest::AskedOwnerData::Owner;
    const QList<QPair<QString, QByteArray>> offered{{"image/png", pngBytes(Qt::red)},
                                                    {"image/svg+xml", kDrawing},
                                                    {kvtest::kQtImageType, pngBytes(Qt::red)}};
    const struct {
        const char *what;
        Owner owner;
        QStringList questions;
        bool shown;
    } cases[] = {
        {"an owner that answers",
         Owner::Answers,
         {"types", "bytes of image/png", "bytes of image/svg+xml"},
         true},
        {"an owner that answers nothing", Owner::AnswersNothing, {"types"}, false},
        {"an owner that gives no bytes", Owner::GivesTypesOnly, {"types", "bytes of image/png"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const kvtest::AskedOwnerData data(c.owner, offered);
        const ClipboardPictures found = clipboardPictures(data);
        EXPECT_EQ(data.questions.join(u'|').toStdString(), c.questions.join(u'|').toStdString());
        for (const QImage &picture : found.pictures)
            EXPECT_EQ(!picture.isNull(), c.shown);
    }
}

// The browser reads the clipboard as it opens and again whenever it changes: an owner that
// answers nothing is asked once each time.
TEST(PictureBrowser, AClipboardOwnerThatAnswersNothingIsAskedOncePerReading) {
    using Owner = kvtest::AskedOwnerData::Owner;
    kvtest::RunDir run;
    auto *first = new kvtest::AskedOwnerData(Owner::AnswersNothing, {{"image/png", pngBytes(Qt::red)}});
    QGuiApplication::clipboard()->setMimeData(first);
    frmPicChoice browser(pictureDatabase(run, 1), pictureFolder(run, 1));
    EXPECT_EQ(first->questions.join(u'|').toStdString(), "types");
    auto *next = new kvtest::AskedOwnerData(Owner::AnswersNothing, {{"image/x-wmf", "drawn elsewhere"}});
    QGuiApplication::clipboard()->setMimeData(next); // the first is gone
    QCoreApplication::processEvents();               // the change is read from the event loop
    EXPECT_EQ(next->questions.join(u'|').toStdString(), "types");
    for (int box = 0; box < 4; ++box)
        EXPECT_TRUE(
            browser.findChild<QLabel *>(QStringLiteral("ClipboardImage_%1").arg(box))->pixmap().isNull());
    QGuiApplication::clipboard()->clear();
}

// Another program's clipboard is only bytes, whatever type it offers them as: a drawing
// among them goes to the picture reader, so no file it names is opened, the boxes show
// none of that file's pixels, and a FIFO it names holds nothing up.
// An owner that answers its types at once and each type's bytes after 4.5 s, just under
// Qt's bound, and takes the clipboard anew while the browser waits for its first answer:
// the browser's reading asks it no further once an answer took that long, and reads the
// change once, after the reading.
TEST(PictureBrowser, ASlowClipboardOwnerCostsTheBrowserAboutOneWaitAReading) {
    kvtest::RunDir run;
    qint64 now = 0;
    QList<QPair<QString, QByteArray>> offered;
    for (const char *type :
         {"image/bmp", "image/x-bmp", "image/png", "image/jpeg", "image/gif", "image/x-wmf", "image/wmf",
          "image/svg+xml", "image/x-emf", "image/emf", "image/tiff", "application/x-qt-image"})
        offered.append({QLatin1String(type), pngBytes(Qt::red)});
    auto *slow = new kvtest::SlowOwnerData(offered, now, 4500,
                                           [] { emit QGuiApplication::clipboard()->dataChanged(); });
    QGuiApplication::clipboard()->setMimeData(slow);
    frmPicChoice browser(pictureDatabase(run, 1), pictureFolder(run, 1), nullptr, {}, [&] { return now; });
    EXPECT_EQ(slow->typesAsked(), 1) << "the first reading";
    QCoreApplication::processEvents(); // the change that came while it waited
    QCoreApplication::processEvents();
    EXPECT_LE(slow->typesAsked(), 2);
    EXPECT_LE(now, 10'000);
    EXPECT_FALSE(browser.findChild<QLabel *>(QStringLiteral("ClipboardImage_0"))->pixmap().isNull())
        << "the answer that came is shown";
    QGuiApplication::clipboard()->clear();
}

TEST(PictureBrowser, AnotherProgramsDrawingOnTheClipboardOpensNoFileItNames) {
    kvtest::RunDir run;
    kvtest::NamedFiles named(run);
    QGuiApplication::clipboard()->clear();
    frmPicChoice browser(pictureDatabase(run, 1), pictureFolder(run, 1));
    ASSERT_FALSE(QGuiApplication::clipboard()->ownsClipboard())
        << "the offscreen clipboard is the platform's";
    for (const kvtest::ForeignPicture &c : kvtest::drawingsNamingFiles(named)) {
        SCOPED_TRACE(c.what);
        kvtest::LogCatcher log;
        QGuiApplication::clipboard()->setMimeData(new kvtest::PlatformMimeData(c.type, c.bytes));
        QCoreApplication::processEvents(); // the change is read from the event loop
        EXPECT_FALSE(named.opened());
        bool shown = false;
        for (int box = 0; box < 4; ++box) {
            SCOPED_TRACE(box);
            const QPixmap picture =
                browser.findChild<QLabel *>(QStringLiteral("ClipboardImage_%1").arg(box))->pixmap();
            shown = shown || !picture.isNull();
            EXPECT_FALSE(kvtest::showsRed(picture.toImage()));
        }
        if (!shown) {
            EXPECT_TRUE(log.holds(QStringLiteral("error code is 481"))) << "refused with its reason";
        }
    }
    QGuiApplication::clipboard()->clear();
}

TEST(PictureBrowser, TheClipboardTabFillsAllFourBoxesWhileTheWindowSaysItIsLoading) {
    kvtest::RunDir run;
    auto *data = new QMimeData;
    data->setData("image/png", pngBytes(Qt::red));
    data->setData("image/svg+xml", kDrawing);
    QGuiApplication::clipboard()->setMimeData(data);
    QStringList status;
    QList<Qt::CursorShape> pointers;
    frmPicChoice browser(pictureDatabase(run, 1), pictureFolder(run, 1), nullptr, [&](const QString &text) {
        status << text;
        const QCursor *pointer = QGuiApplication::overrideCursor();
        pointers << (pointer ? pointer->shape() : Qt::ArrowCursor);
    });
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.first(), "Loading device/collection picture edit window. Please stand by.");
    EXPECT_EQ(pointers.first(), Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pointer is back once loaded";
    for (int box = 0; box < 4; ++box) {
        SCOPED_TRACE(box);
        const auto *image = browser.findChild<QLabel *>(QStringLiteral("ClipboardImage_%1").arg(box));
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->pixmap().isNull());
    }

    // A new picture on the clipboard replaces the bitmaps and leaves the drawings.
    auto *next = new QMimeData;
    next->setData("image/png", pngBytes(Qt::blue));
    QGuiApplication::clipboard()->setMimeData(next);
    QCoreApplication::processEvents(); // the change is read from the event loop
    const auto colour = [&](int box) {
        return browser.findChild<QLabel *>(QStringLiteral("ClipboardImage_%1").arg(box))
            ->pixmap()
            .toImage()
            .pixelColor(2, 2);
    };
    EXPECT_EQ(colour(0), QColor(Qt::blue));
    EXPECT_EQ(colour(1), QColor(Qt::blue));
    EXPECT_EQ(colour(2), QColor(0, 255, 0));
    QGuiApplication::clipboard()->clear();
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
