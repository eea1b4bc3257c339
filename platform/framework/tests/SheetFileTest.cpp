#include "FrameworkFixture.h"

#include "platform/framework/FrameworkError.h"
#include "platform/pictures/PictureError.h"
#include "testing/Faults.h"
#include "testing/FullDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cerrno>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kvf;
using kvtest::raisedError;

namespace {

class SheetFile : public kvftest::FrameworkTest {
protected:
    // A saved sheet with one device whose "Mark" property is mark.
    QString savedSheet(const QString &name, const QString &mark, int devices = 1) {
        const QString path = file(name);
        SheetPtr sheet = framework.NewSheet();
        for (int i = 0; i < devices; ++i)
            sheet->DeviceSet().Create()->SetProperty(QStringLiteral("Mark"), mark);
        sheet->SaveSheetAs(path);
        sheet->CloseSheet(false);
        return path;
    }

    QString markOf(const QString &path) {
        SheetPtr sheet = framework.OpenSheetFile(path);
        const QString mark = sheet->DeviceSet().GetFirst()->GetProperty(QStringLiteral("Mark"));
        sheet->CloseSheet(false);
        return mark;
    }

    // The file at path with the first page of the table or index name garbled.
    static QByteArray garbled(const QString &path, const char *name) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *q = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, name, -1, SQLITE_STATIC);
        const qsizetype page = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : 0;
        sqlite3_finalize(q);
        sqlite3_close(db);
        QByteArray bytes = bytesOf(path);
        const qsizetype pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
        bytes.replace((page - 1) * pageSize, 64, QByteArray(64, '\xff'));
        return bytes;
    }

    // A file of the test's folder named name that holds bytes.
    QString write(const char *name, const QByteArray &bytes) {
        QFile f(file(QLatin1String(name)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

    static QByteArray bytesOf(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(SheetFile, BadFilesAreRefusedWithClearErrors) {
    const QString sheet = savedSheet(QStringLiteral("good.kds"), QStringLiteral("x"), 300);
    const QByteArray good = bytesOf(sheet);
    kvftest::makeDatabase(file("template.kdt"), "CREATE TABLE chassisObjects (ChassisID INTEGER PRIMARY KEY);"
                                                "CREATE TABLE card_template (CardID INTEGER PRIMARY KEY);");
    kvftest::makeDatabase(file("old.kds"), "CREATE TABLE designObjectList (ObjectID INTEGER);"
                                           "CREATE TABLE sheetData (DimensionX INTEGER);");
    kvftest::makeDatabase(file("old.kdp"), "CREATE TABLE ChassisObjects (ChassisID INTEGER PRIMARY KEY);"
                                           "CREATE TABLE pictures (PictureID INTEGER PRIMARY KEY);");
    kvftest::makeDatabase(file("other.db"), "CREATE TABLE people (name TEXT);");
    kvftest::makeDatabase(file("later.kds"), "PRAGMA application_id = 1263944787; PRAGMA user_version = 9;"
                                             "CREATE TABLE future (x);");
    write("borrowed.kds", good);
    kvftest::makeDatabase(file("borrowed.kds"),
                          "INSERT INTO objectTables (TableName, KeyField) VALUES ('pictures', 'PictureID')");
    QDir().mkpath(file("folder.kds"));
    const struct {
        QString path;
        int number;
        const char *says;
    } cases[] = {
        {file("missing.kds"), 53, "not found"},
        {file("folder.kds"), 75, "folder"},
        {write("empty.kds", {}), 321, "empty"},
        {write("text.kds", "just some text, not a sheet at all"), 321, "not a design sheet"},
        {write("truncated.kds", good.left(good.size() / 2)), 321, "damaged"},
        {write("header.kds", good.left(100)), 321, "damaged"},
        {write("devices.kds", garbled(sheet, "chassisObjects")), 321, "damaged"},
        // Only the check of every page finds this one: nothing an open reads passes there.
        {write("index.kds", garbled(sheet, "workorderEntries_Order")), 321, "damaged"},
        {file("template.kdt"), 321, "device database"},
        {file("old.kds"), 5, "version 2"},
        {file("old.kdp"), 5, "version 2 device palette"},
        {file("other.db"), 321, "not a design sheet"},
        {file("later.kds"), 321, "later version"},
        {file("borrowed.kds"), 321, "cannot hold"}, // a foreign table in the place of its own
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const vb::VbError e = raisedError([&] { framework.OpenSheetFile(c.path); });
        EXPECT_EQ(e.number(), c.number);
        EXPECT_TRUE(e.description().contains(QLatin1String(c.says))) << e.description().toStdString();
        EXPECT_EQ(e.source(), QStringLiteral("KVFramework"));
    }
    EXPECT_TRUE(framework.openSheets().isEmpty());
    EXPECT_EQ(QDir(run.tempDir()).entryList(QDir::Files).size(), 0) << "a working copy was left behind";
}

// A design whose check was begun before its open (the one a program starts with) opens,
// or is refused, as any open would have it, whatever other file is opened meanwhile.
TEST_F(SheetFile, AnOpenTakesUpTheCheckPreparedForItsFileAndEndsAsAnyOpen) {
    const QString sheet = savedSheet(QStringLiteral("good.kds"), QStringLiteral("x"), 300);
    const QString other = savedSheet(QStringLiteral("other.kds"), QStringLiteral("y"));
    const QByteArray good = bytesOf(sheet);
    kvftest::makeDatabase(file("old.kds"), "CREATE TABLE designObjectList (ObjectID INTEGER);"
                                           "CREATE TABLE sheetData (DimensionX INTEGER);");
    const struct {
        QString path;
        int number; // 0: it opens, and its device's mark is says
        const char *says;
    } cases[] = {
        {sheet, 0, "x"},
        {write("index.kds", garbled(sheet, "workorderEntries_Order")), 321, "damaged"},
        {write("truncated.kds", good.left(good.size() / 2)), 321, "damaged"},
        {write("text.kds", "just some text, not a sheet at all"), 321, "not a design sheet"},
        {file("old.kds"), 5, "version 2"},
        {file("missing.kds"), 53, "not found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        prepareSheetOpen(c.path);
        EXPECT_EQ(markOf(other), QStringLiteral("y"));
        if (c.number == 0) {
            EXPECT_EQ(markOf(c.path), QLatin1String(c.says));
            continue;
        }
        const vb::VbError e = raisedError([&] { framework.OpenSheetFile(c.path); });
        EXPECT_EQ(e.number(), c.number);
        EXPECT_TRUE(e.description().contains(QLatin1String(c.says))) << e.description().toStdString();
    }
    prepareSheetOpen(sheet);
    forgetPreparedOpen();
    EXPECT_EQ(markOf(sheet), QStringLiteral("x"));
    EXPECT_TRUE(framework.openSheets().isEmpty());
    EXPECT_EQ(QDir(run.tempDir()).entryList(QDir::Files).size(), 0) << "a working copy was left behind";
}

// A palette that the check of every page finds damaged, once the open has read it or
// where its reading fails, is called a damaged device palette, the check begun before
// the open or not.
TEST_F(SheetFile, APaletteThatTheCheckFindsDamagedIsCalledADamagedDevicePalette) {
    const QString good = savedSheet(QStringLiteral("good.kdp"), QStringLiteral("x"), 300);
    const QString cases[] = {
        write("index.kdp", garbled(good, "workorderEntries_Order")), // found after the open
        write("devices.kdp", garbled(good, "chassisObjects")),       // found as its reading fails
    };
    for (const QString &path : cases) {
        for (const bool prepared : {false, true}) {
            SCOPED_TRACE(path.toStdString() + (prepared ? ", the check begun before the open" : ""));
            if (prepared)
                prepareSheetOpen(path);
            const vb::VbError e = raisedError([&] { framework.OpenSheetFile(path, SheetFileRole::Palette); });
            EXPECT_EQ(e.number(), 321);
            EXPECT_EQ(e.description().toStdString(),
                      QStringLiteral("The device palette %1 is damaged.").arg(path).toStdString());
        }
    }
    EXPECT_TRUE(framework.openSheets().isEmpty());
    EXPECT_EQ(QDir(run.tempDir()).entryList(QDir::Files).size(), 0) << "a working copy was left behind";
}

// A palette whose contents the open's checks refuse is called a device palette too.
TEST_F(SheetFile, APaletteRefusedForItsContentsIsCalledADevicePalette) {
    const struct {
        const char *name;
        const char *sql;
    } cases[] = {
        {"orphan-port.kdp", "INSERT INTO portObjects (PortID, ChassisID, Position) VALUES (5, 999999, 1)"},
        {"foreign-table.kdp",
         "INSERT INTO objectTables (TableName, KeyField) VALUES ('portObjects', 'PortID')"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = savedSheet(QLatin1String(c.name), QStringLiteral("x"), 3);
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        const vb::VbError e = raisedError([&] { framework.OpenSheetFile(path, SheetFileRole::Palette); });
        EXPECT_EQ(e.number(), 321);
        EXPECT_TRUE(e.description().contains(QStringLiteral("device palette")))
            << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(QStringLiteral("design sheet")))
            << e.description().toStdString();
    }
}

// A sheet file another program left in write-ahead-log mode, or with a table of ours
// missing, is copied row by row or given the table in the working copy: it opens as any.
TEST_F(SheetFile, ASheetInLogModeOrLackingATableOpensAsAny) {
    const struct {
        const char *name;
        const char *sql;
    } cases[] = {
        {"log.kds", "PRAGMA journal_mode = WAL"},
        {"older.kds", "DROP TABLE workorderEntries"},
        {"both.kds", "PRAGMA journal_mode = WAL; DROP TABLE workorderEntries"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = savedSheet(QLatin1String(c.name), QStringLiteral("kept"), 3);
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        QString why;
        EXPECT_EQ(kvtest::errorOf([&] { EXPECT_EQ(markOf(path), QStringLiteral("kept")); }, &why), 0)
            << why.toStdString();
    }
}

// A design file that another program cuts short while the open checks it (an editor, a
// sync client, a copy over it) is refused as damaged, and the program goes on.
TEST_F(SheetFile, AFileCutShortWhileItIsCheckedIsRefusedAsDamaged) {
    const QString sheet = savedSheet(QStringLiteral("good.kds"), QStringLiteral("x"), 300);
    const QByteArray good = bytesOf(sheet);
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "the check begun before the open" : "the open's own check");
        const QString path = write("cut.kds", good);
        const QByteArray half = QByteArray::number(good.size() / 2);
        // Another process cuts the file to half its size once the check holds its read
        // lock and has read the first page, before it reads the others.
        kvtest::FaultScope cut([&](win::faults::Point point, const QString &checked, qint64) {
            if (point != win::faults::Point::CheckPages || QFileInfo(checked).fileName() != u"cut.kds")
                return 0;
            const QByteArray name = QFile::encodeName(path);
            const char *argv[] = {"truncate", "-s", half.constData(), name.constData(), nullptr};
            pid_t child = 0;
            int status = -1;
            if (posix_spawnp(&child, "truncate", nullptr, nullptr, const_cast<char **>(argv), environ) == 0)
                waitpid(child, &status, 0);
            EXPECT_EQ(status, 0) << "the file was not cut short";
            return 0;
        });
        if (prepared)
            prepareSheetOpen(path);
        const vb::VbError e = raisedError([&] { framework.OpenSheetFile(path); });
        EXPECT_EQ(e.number(), 321);
        EXPECT_TRUE(e.description().contains(QLatin1String("damaged"))) << e.description().toStdString();
        EXPECT_EQ(QFile(path).size(), good.size() / 2);
    }
    EXPECT_EQ(markOf(sheet), QStringLiteral("x"));
    EXPECT_TRUE(framework.openSheets().isEmpty());
}

TEST_F(SheetFile, SaveReplacesTheFileWholeAndIsACheckpoint) {
    const QString path = savedSheet(QStringLiteral("plan.kds"), QStringLiteral("old"));
    SheetPtr sheet = framework.OpenSheetFile(path);
    EXPECT_EQ(sheet->SheetFileName(), path);
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());
    sheet->DeviceSet().GetFirst()->SetProperty(QStringLiteral("Mark"), QStringLiteral("new"));
    EXPECT_TRUE(sheet->DirtySinceCheckpoint());
    EXPECT_EQ(markOf(path), QStringLiteral("old")); // edits stay in the working copy
    EXPECT_TRUE(sheet->SaveSheet());
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());
    EXPECT_EQ(markOf(path), QStringLiteral("new"));
    EXPECT_EQ(QDir(run.root()).entryList({QStringLiteral(".plan.kds*")}, QDir::Files | QDir::Hidden).size(),
              0);

    sheet->Checkpoint();
    sheet->DeviceSet().Create();
    sheet->Checkpoint();
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());
}

TEST_F(SheetFile, SaveSheetAsReplacesAnExistingFileAndRenamesTheSheet) {
    const QString other = savedSheet(QStringLiteral("other.kds"), QStringLiteral("other"));
    SheetPtr sheet = framework.NewSheet();
    EXPECT_EQ(sheet->SheetFileName(), QString());
    EXPECT_EQ(raisedError([&] { sheet->SaveSheet(); }).number(), 52);
    sheet->DeviceSet().Create()->SetProperty(QStringLiteral("Mark"), QStringLiteral("mine"));
    EXPECT_TRUE(sheet->SaveSheetAs(other));
    EXPECT_EQ(sheet->SheetFileName(), other);
    EXPECT_EQ(markOf(other), QStringLiteral("mine"));
    // Backslashes are read as folder separators.
    QString windowsStyle = file(QStringLiteral("win.kds"));
    windowsStyle.replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_TRUE(sheet->SaveSheetAs(windowsStyle));
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("win.kds"))));
}

TEST_F(SheetFile, UnwritableTargetsGiveTheirErrorsAndKeepTheOldFile) {
    const QString readOnly = savedSheet(QStringLiteral("readonly.kds"), QStringLiteral("old"));
    const QByteArray before = bytesOf(readOnly);
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QString blocker = file(QStringLiteral("blocker"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir().mkpath(file(QStringLiteral("adir.kds")));

    SheetPtr sheet = framework.OpenSheetFile(readOnly);
    sheet->DeviceSet().GetFirst()->SetProperty(QStringLiteral("Mark"), QStringLiteral("new"));
    const vb::VbError e = raisedError([&] { sheet->SaveSheet(); });
    EXPECT_EQ(e.number(), 28);
    EXPECT_TRUE(e.description().contains(QLatin1String("read-only")));
    EXPECT_EQ(bytesOf(readOnly), before);
    EXPECT_TRUE(sheet->DirtySinceCheckpoint()); // still unsaved

    const struct {
        QString target;
        int number;
    } cases[] = {
        {blocker + QStringLiteral("/plan.kds"), 28}, // a file where the folder should be
        {file(QStringLiteral("adir.kds")), 28},      // a folder where the file should be
        {run.root() + QStringLiteral("/no/such/plan.kds"), 76},
        {QString(), 52},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        EXPECT_EQ(raisedError([&] { sheet->SaveSheetAs(c.target); }).number(), c.number);
        EXPECT_EQ(sheet->SheetFileName(), readOnly); // the name stays
    }
    EXPECT_TRUE(sheet->SaveSheetAs(file(QStringLiteral("elsewhere.kds"))));
}

TEST_F(SheetFile, ASheetHeldByAnotherProgramOrAFullTemporaryFolderIsSaidSo) {
    const QString path = savedSheet(QStringLiteral("locked.kds"), QStringLiteral("x"), 200);
    {
        // Another program keeps the file to itself; a wait for it ends at once.
        const int waitBefore = dao::busyTimeout();
        dao::setBusyTimeout(0);
        const dao::ConnectionPtr other = dao::openConnection(path, false);
        other->execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE"));
        const vb::VbError e = raisedError([&] { framework.OpenSheetFile(path); });
        other->execute(QStringLiteral("ROLLBACK"));
        other->close();
        dao::setBusyTimeout(waitBefore);
        EXPECT_EQ(e.number(), 70);
        EXPECT_TRUE(e.description().contains(QLatin1String("in use by another program")))
            << e.description().toStdString();
    }
    {
        kvtest::FullDisk disk(run.tempDir());
        disk.setFull(true);
        // The working copy is written by the kernel, past SQLite: its writes meet the
        // full disk at the fault point.
        const QString temp = QDir(run.tempDir()).absolutePath();
        kvtest::FaultScope full([&](win::faults::Point point, const QString &file, qint64) {
            return point == win::faults::Point::Write && file.startsWith(temp) ? ENOSPC : 0;
        });
        const vb::VbError e = raisedError([&] { framework.OpenSheetFile(path); });
        EXPECT_EQ(e.number(), 61);
        EXPECT_TRUE(e.description().contains(QDir(run.tempDir()).absolutePath()))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QLatin1String("temporary folder")))
            << e.description().toStdString();
    }
    EXPECT_TRUE(framework.openSheets().isEmpty());
    EXPECT_EQ(markOf(path), QStringLiteral("x"));
}

TEST_F(SheetFile, AFullDiskLeavesThePreviousFileWhole) {
    const QString path = savedSheet(QStringLiteral("full.kds"), QStringLiteral("old"));
    const QByteArray before = bytesOf(path);
    SheetPtr sheet = framework.OpenSheetFile(path);
    for (int i = 0; i < 400; ++i)
        sheet->DeviceSet().Create()->SetProperty(QStringLiteral("Padding"), QString(500, QChar(u'p')));
    {
        // SQLite's page limit on the new copy stands for the full disk.
        kvtest::FaultScope full([](win::faults::Point point, const QString &, qint64) {
            return point == win::faults::Point::CopyPageLimit ? 20 : 0;
        });
        const vb::VbError e = raisedError([&] { sheet->SaveSheet(); });
        EXPECT_EQ(e.number(), 61);
        EXPECT_EQ(bytesOf(path), before);
        EXPECT_EQ(
            QDir(run.root()).entryList({QStringLiteral(".full.kds*")}, QDir::Files | QDir::Hidden).size(), 0);
    }
    EXPECT_TRUE(sheet->SaveSheet());
    SheetPtr reopened = framework.OpenSheetFile(path);
    EXPECT_EQ(reopened->DeviceSet().Count(), 401);
}

TEST_F(SheetFile, PicturesKeepTheirIndexes) {
    const QString path = file("pictures.kds");
    QImage red(16, 8, QImage::Format_ARGB32), blue(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    int redIndex = 0, blueIndex = 0;
    {
        SheetPtr sheet = framework.NewSheet();
        redIndex = sheet->StorePicture(red);
        blueIndex = sheet->StorePicture(blue);
        EXPECT_EQ(redIndex, 1); // 0 means "no picture" to the callers
        EXPECT_NE(redIndex, blueIndex);
        EXPECT_EQ(raisedError([&] { sheet->StorePicture(QImage()); }).number(), 481);
        sheet->SaveSheetAs(path);
    }
    SheetPtr sheet = framework.OpenSheetFile(path);
    EXPECT_EQ(sheet->PictureByIndex(redIndex).image().size(), red.size());
    EXPECT_EQ(sheet->PictureByIndex(blueIndex).image().pixelColor(1, 1), QColor(Qt::blue));
    sheet->ClosePictureTable();
    EXPECT_EQ(sheet->PictureByIndex(redIndex).image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(raisedError([&] { sheet->PictureByIndex(0); }).number(), 9);
    EXPECT_EQ(raisedError([&] { sheet->PictureByIndex(77); }).number(), 9);
}

// A stored picture that cannot be shown is refused as the framework's own error 481 that
// keeps the reader's reason, and is named as a picture of what the file was opened as.
TEST_F(SheetFile, AStoredPictureThatCannotBeShownIsNamedByItsFileAndKeepsItsReason) {
    const QString path = file("pictures.kdp");
    {
        SheetPtr sheet = framework.NewSheet();
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_EQ(sheet->StorePicture(red), 1);
        sheet->SaveSheetAs(path);
        sheet->CloseSheet(false);
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "UPDATE pictures SET Picture = x'89504e470d0a1a0a00'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const struct {
        SheetFileRole role;
        const char *subject;
    } cases[] = {
        {SheetFileRole::Design, "Picture 1 of the design sheet"},
        {SheetFileRole::Palette, "Picture 1 of the device palette"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subject);
        SheetPtr sheet = framework.OpenSheetFile(path, c.role);
        try {
            sheet->PictureByIndex(1);
            ADD_FAILURE() << "no error was raised";
        } catch (const pictures::PictureError &e) {
            EXPECT_EQ(e.number(), 481);
            EXPECT_EQ(e.source(), QLatin1String(kvf::kErrorSource));
            EXPECT_EQ(e.reason(), pictures::RefusalReason::Damaged);
            EXPECT_EQ(e.subject(), QLatin1String(c.subject));
        }
        sheet->CloseSheet(false);
    }
}

TEST_F(SheetFile, CurrentSheetFollowsTheProgram) {
    EXPECT_FALSE(framework.CurrentSheet());
    SheetPtr first = framework.NewSheet();
    SheetPtr clipboard = framework.NewSheet();
    clipboard->setIsInternal(true);
    EXPECT_EQ(framework.CurrentSheet(), first); // internal sheets are never current
    SheetPtr second = framework.NewSheet();
    EXPECT_EQ(framework.CurrentSheet(), second);
    framework.setCurrentSheet(first);
    EXPECT_EQ(framework.CurrentSheet(), first);
    first->CloseSheet(false);
    EXPECT_EQ(framework.CurrentSheet(), second);
    second->CloseSheet(false);
    EXPECT_FALSE(framework.CurrentSheet());
}

TEST_F(SheetFile, ClosingRemovesTheWorkingCopy) {
    SheetPtr sheet = framework.NewSheet();
    sheet->DeviceSet().Create();
    EXPECT_EQ(QDir(run.tempDir()).entryList(QDir::Files).size(), 1);
    sheet->CloseSheet(false);
    EXPECT_EQ(QDir(run.tempDir()).entryList(QDir::Files).size(), 0);
    sheet->CloseSheet(false); // closing twice is harmless

    SheetPtr saved = framework.NewSheet();
    saved->setSheetFileName(file("closed.kds"));
    saved->DeviceSet().Create()->SetProperty(QStringLiteral("Mark"), QStringLiteral("at close"));
    saved->CloseSheet(true);
    EXPECT_EQ(markOf(file("closed.kds")), QStringLiteral("at close"));
}

// The working copy's cache is small, but an edit of many more pages than it holds stays in
// memory until its commit: a full disk meets edits only at a commit, which makes room first.
TEST_F(SheetFile, EditsLargerThanTheCacheReachTheWorkingCopyOnlyAtTheirCommit) {
    SheetPtr sheet = framework.NewSheet();
    const dao::ConnectionPtr working = sheet->workingConnection();
    QCoreApplication::processEvents(); // nothing open yet
    const QString path = working->path();
    const qint64 before = QFileInfo(path).size();
    const QString text(8000, QChar(u'x'));
    for (int i = 0; i < 1000; ++i) // some 8 MB of pages, many times the cache
        sheet->DeviceSet().Create()->SetProperty(QStringLiteral("Notes"), text);
    ASSERT_TRUE(working->inTransaction());
    EXPECT_EQ(QFileInfo(path).size(), before);
    QCoreApplication::processEvents(); // the program waits: the edits are committed
    ASSERT_FALSE(working->inTransaction());
    EXPECT_GT(QFileInfo(path).size(), before + 8000 * 1000);
}

// Edits held until their commit take room in the working copy's cache, which grows by what
// they hold: the unchanged pages that a step reads again are still there, not read from the
// file each time, however many pages the step has changed.
TEST_F(SheetFile, EditsHeldInTheCacheLeaveRoomForTheUnchangedPagesRead) {
    SheetPtr sheet = framework.NewSheet();
    const dao::ConnectionPtr working = sheet->workingConnection();
    const QString text(8000, QChar(u'x'));
    constexpr int unchanged = 60; // some 500 KB of pages, half the cache
    for (int i = 0; i < unchanged; ++i)
        sheet->DeviceSet().Create()->SetProperty(QStringLiteral("Notes"), text);
    QCoreApplication::processEvents(); // committed: the pages are unchanged ones now
    ASSERT_FALSE(working->inTransaction());
    const auto cacheMisses = [&] {
        int misses = 0, highest = 0;
        sqlite3_db_status(working->handle(), SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 1);
        return misses;
    };
    const auto readUnchanged = [&] {
        dao::Statement read(working,
                            QStringLiteral("SELECT sum(length(Value)) FROM namedProperties "
                                           "WHERE ObjectTable = 'chassisObjects' AND ObjectID <= ?1"));
        read.bind(1, qint64(unchanged));
        ASSERT_TRUE(read.step());
        EXPECT_EQ(read.int64(0), unchanged * 8000);
        read.reset();
    };
    for (int i = 0; i < 250; ++i) // some 2 MB more, twice the cache, held in it
        sheet->DeviceSet().Create()->SetProperty(QStringLiteral("Notes"), text);
    ASSERT_TRUE(working->inTransaction());
    readUnchanged();
    cacheMisses();
    readUnchanged();
    EXPECT_EQ(cacheMisses(), 0);
}
