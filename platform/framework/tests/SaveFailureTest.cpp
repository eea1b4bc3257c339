// SaveFailureTest.cpp - saves that fail in the middle of an editing session: the error is
// the framework's, the file stays as it was, and once the cause is gone the next save
// writes every change, those made before the failure included.
#include "FrameworkFixture.h"

#include "platform/dao/FileLock.h"
#include "platform/framework/FrameworkProtocols.h"
#include "platform/framework/SheetStore.h"
#include "testing/FullDisk.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTimer>
#include <functional>
#include <optional>
#include <sqlite3.h>

using namespace kvf;
using kvtest::raisedError;

namespace {

const QString kMark = QStringLiteral("Mark");

class SaveFailure : public kvftest::FrameworkTest {
protected:
    SaveFailure() : folder(file(QStringLiteral("designs/x")).section(u'/', 0, -2)) {}

    // A saved design with a device marked "saved", and one to delete later.
    QString savedDesign() { return savedDesignAs(QStringLiteral("plan.kds")); }
    QString savedDesignAs(const QString &name) {
        const QString path = folder + u'/' + name;
        SheetPtr sheet = framework.NewSheet();
        sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("saved"));
        sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("to delete"));
        EXPECT_TRUE(sheet->SaveSheetAs(path));
        sheet->CloseSheet(false);
        return path;
    }

    // The marks of the devices of the design at path, sorted.
    QStringList marksIn(const QString &path) {
        QStringList marks;
        SheetPtr sheet = framework.OpenSheetFile(path);
        for (DevicePtr d = sheet->DeviceSet().GetFirst(); d; d = sheet->DeviceSet().GetNext())
            marks.append(d->GetProperty(kMark));
        sheet->CloseSheet(false);
        marks.sort();
        return marks;
    }

    // The edits of a session before its save fails: a device changed, one deleted, and
    // one added with enough in it that the files must grow to take it.
    static void editBeforeTheFailure(FrameworkDesignSheet &sheet) {
        for (DevicePtr d = sheet.DeviceSet().GetFirst(); d; d = sheet.DeviceSet().GetNext()) {
            if (d->GetProperty(kMark) == QLatin1String("to delete"))
                d->Delete();
            else
                d->SetProperty(kMark, QStringLiteral("changed before"));
        }
        DevicePtr added = sheet.DeviceSet().Create();
        added->SetProperty(kMark, QStringLiteral("added before"));
        added->SetProperty(QStringLiteral("Notes"), QString(200'000, u'n'));
    }

    static QByteArray bytesOf(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const QString folder;
};

} // namespace

TEST_F(SaveFailure, AfterAFailedSaveTheNextOneWritesEveryChange) {
    struct Case {
        const char *name;
        std::function<QString()> diskFullIn; // the folder whose disk fills, when one does
        std::function<void(FrameworkDesignSheet &, const QString &path)> cause;
        std::function<void(FrameworkDesignSheet &, const QString &path)> remove;
        int number; // the save's error
    };
    kvtest::FullDisk *disk = nullptr;
    const auto fill = [&](FrameworkDesignSheet &, const QString &) { disk->setFull(true); };
    const auto free = [&](FrameworkDesignSheet &, const QString &) { disk->setFull(false); };
    // Another program that has the file open in the middle of a read or a change.
    dao::ConnectionPtr otherProgram;
    const auto holdWith = [&](const char *sql) {
        return [&otherProgram, sql](FrameworkDesignSheet &, const QString &path) {
            otherProgram = dao::openConnection(path, false);
            otherProgram->execute(QString::fromLatin1(sql));
        };
    };
    const auto letGo = [&](FrameworkDesignSheet &, const QString &) {
        otherProgram->execute(QStringLiteral("ROLLBACK"));
        otherProgram->close();
    };
    const Case cases[] = {
        {"the design's disk is full", [&] { return folder; }, fill, free, 61},
        // The working copy cannot take the session's edits when they are committed.
        {"the disk of the temporary folder is full", [&] { return run.tempDir(); }, fill, free, 61},
        {"the file is read-only",
         {},
         [](FrameworkDesignSheet &, const QString &path) {
             QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
         },
         [](FrameworkDesignSheet &, const QString &path) {
             QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         },
         28},
        {"the folder is gone",
         {},
         [&](FrameworkDesignSheet &, const QString &) {
             ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("-away")));
         },
         [&](FrameworkDesignSheet &, const QString &) {
             ASSERT_TRUE(QDir().rename(folder + QStringLiteral("-away"), folder));
         },
         76},
        // A rule of the file refuses the copy's clean-up of the deleted device.
        {"a constraint fails in the new copy",
         {},
         [](FrameworkDesignSheet &sheet, const QString &) {
             sheet.workingConnection()->execute(
                 QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON chassisObjects "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
         },
         [](FrameworkDesignSheet &sheet, const QString &) {
             sheet.workingConnection()->execute(QStringLiteral("DROP TRIGGER refuse"));
         },
         75},
        // Replaced by rename, the file would go from under that program: it is left to it.
        {"another program is reading the file",
         {},
         holdWith("BEGIN; SELECT count(*) FROM sheetInfo"),
         letGo,
         70},
        {"another program is changing the file",
         {},
         holdWith("BEGIN EXCLUSIVE; INSERT INTO sheetInfo (Name, Value) VALUES ('Held', 'dropped')"),
         letGo,
         70},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<kvtest::FullDisk> fullDisk;
        if (c.diskFullIn)
            disk = &fullDisk.emplace(c.diskFullIn());
        const QString path = savedDesign();
        const QByteArray before = bytesOf(path);
        SheetPtr sheet = framework.OpenSheetFile(path);
        editBeforeTheFailure(*sheet);

        c.cause(*sheet, path);
        const vb::VbError e = raisedError([&] { sheet->SaveSheet(); });
        EXPECT_EQ(e.number(), c.number) << e.description().toStdString();
        EXPECT_EQ(e.source(), QStringLiteral("KVFramework"));
        if (fullDisk) {
            EXPECT_GT(fullDisk->refused(), 0);
        }
        c.remove(*sheet, path);
        EXPECT_EQ(bytesOf(path), before);
        EXPECT_TRUE(sheet->DirtySinceCheckpoint());
        EXPECT_EQ(sheet->SheetFileName(), path);

        sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("added after"));
        EXPECT_TRUE(sheet->SaveSheet());
        EXPECT_FALSE(sheet->DirtySinceCheckpoint());
        sheet->CloseSheet(false);
        EXPECT_EQ(marksIn(path), (QStringList{QStringLiteral("added after"), QStringLiteral("added before"),
                                              QStringLiteral("changed before")}));
        EXPECT_TRUE(
            QDir(folder).entryList({QStringLiteral(".plan.kds.*")}, QDir::Files | QDir::Hidden).isEmpty());
        QFile::remove(path);
    }
}

TEST_F(SaveFailure, AWriteThatSQLiteAnswersByRollingBackLosesOnlyItsOwnAction) {
    const QString path = savedDesign();
    SheetPtr sheet = framework.OpenSheetFile(path);
    editBeforeTheFailure(*sheet);
    QCoreApplication::processEvents(); // the program waits for the user's next action

    // An insert that SQLite answers by rolling back the whole transaction, as it does on
    // a full disk or a failing one.
    const dao::ConnectionPtr working = sheet->workingConnection();
    working->execute(QStringLiteral("CREATE TEMP TRIGGER failOnce BEFORE INSERT ON main.namedProperties "
                                    "BEGIN SELECT RAISE(ROLLBACK, 'the disk failed'); END"));
    EXPECT_NE(
        kvtest::errorOf([&] { sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("lost")); }), 0);
    EXPECT_FALSE(working->inTransaction());
    working->execute(QStringLiteral("DROP TRIGGER temp.failOnce"));

    sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("added after"));
    EXPECT_TRUE(sheet->SaveSheet());
    // The device whose property failed was rolled back with it; the rest is there.
    EXPECT_EQ(marksIn(path), (QStringList{QStringLiteral("added after"), QStringLiteral("added before"),
                                          QStringLiteral("changed before")}));
    // And the saves after go on working.
    sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("later"));
    EXPECT_TRUE(sheet->SaveSheet());
    EXPECT_EQ(marksIn(path).size(), 4);
}

// Ports added right after SQLite rolled a write back are listed once: the device's ports
// read before the rollback are dropped before the new ones are counted in.
TEST_F(SaveFailure, PortsAddedAfterARolledBackWriteAreListedOnce) {
    const QString path = savedDesign();
    SheetPtr sheet = framework.OpenSheetFile(path);
    const DevicePtr device = sheet->DeviceSet().Create();
    device->AddGreyPort(false);
    QCoreApplication::processEvents(); // committed
    ASSERT_EQ(device->GreyPortCount(), 1);

    const dao::ConnectionPtr working = sheet->workingConnection();
    working->execute(QStringLiteral("CREATE TEMP TRIGGER failOnce BEFORE INSERT ON main.namedProperties "
                                    "BEGIN SELECT RAISE(ROLLBACK, 'the disk failed'); END"));
    EXPECT_NE(kvtest::errorOf([&] { device->SetProperty(kMark, QStringLiteral("lost")); }), 0);
    working->execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.failOnce"));

    device->AddGreyPort(false);
    EXPECT_EQ(device->GreyPortCount(), 2);
    EXPECT_EQ(device->GetCountOfEveryPort(), 2);
}

// What a write that SQLite answered by rolling back took with it is not read back from
// the values kept of it, before the next save says that it is gone.
TEST_F(SaveFailure, AValueRolledBackWithAFailedWriteIsNotReadBack) {
    const QString path = savedDesign();
    SheetPtr sheet = framework.OpenSheetFile(path);
    const DevicePtr device = sheet->DeviceSet().Create();
    device->SetProperty(kMark, QStringLiteral("committed"));
    QCoreApplication::processEvents(); // committed
    device->SetProperty(kMark, QStringLiteral("rolled back"));
    device->AddGreyPort(false);
    const PortPtr grey = device->GreyPort(0);

    const dao::ConnectionPtr working = sheet->workingConnection();
    working->execute(QStringLiteral("CREATE TEMP TRIGGER failOnce BEFORE INSERT ON main.namedProperties "
                                    "BEGIN SELECT RAISE(ROLLBACK, 'the disk failed'); END"));
    EXPECT_NE(kvtest::errorOf([&] { sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("x")); }),
              0);
    working->execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.failOnce"));
    EXPECT_NE(kvtest::errorOf([&] { grey->PortKind(); }), 0) << "the port went with the rollback";
    EXPECT_EQ(device->GetProperty(kMark), QStringLiteral("committed"));
    EXPECT_EQ(device->GreyPortCount(), 0);
}

// Sets the least time between two commits at a wait for one test.
class CommitSpacing {
public:
    explicit CommitSpacing(int milliseconds) : m_old(detail::idleCommitSpacing()) {
        detail::setIdleCommitSpacing(milliseconds);
    }
    ~CommitSpacing() { detail::setIdleCommitSpacing(m_old); }

private:
    int m_old;
};

TEST_F(SaveFailure, ActionsInQuickSuccessionShareOneCommit) {
    constexpr int kHour = 3'600'000;
    const struct {
        const char *name;
        int spacing;
        bool openAfterTheSecondWait;
    } cases[] = {
        {"each wait commits", 0, false},
        {"the second wait comes too soon", kHour, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CommitSpacing spacing(c.spacing);
        const QString path = savedDesign();
        SheetPtr sheet = framework.OpenSheetFile(path);
        const dao::ConnectionPtr working = sheet->workingConnection();
        sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("first"));
        QCoreApplication::processEvents(); // the first wait commits at once
        EXPECT_FALSE(working->inTransaction());
        sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("second"));
        QCoreApplication::processEvents();
        EXPECT_EQ(working->inTransaction(), c.openAfterTheSecondWait);
        EXPECT_TRUE(sheet->SaveSheet());
        sheet->CloseSheet(false);
        EXPECT_EQ(marksIn(path), (QStringList{QStringLiteral("first"), QStringLiteral("saved"),
                                              QStringLiteral("second"), QStringLiteral("to delete")}));
    }
}

TEST_F(SaveFailure, ARolledBackWriteThatTakesEndedActionsWithItIsReportedByTheNextSave) {
    const CommitSpacing spacing(3'600'000);
    const QString path = savedDesign();
    SheetPtr sheet = framework.OpenSheetFile(path);
    editBeforeTheFailure(*sheet);
    QCoreApplication::processEvents(); // committed
    sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("ended, not committed"));
    QCoreApplication::processEvents(); // its commit is put off
    const dao::ConnectionPtr working = sheet->workingConnection();
    ASSERT_TRUE(working->inTransaction());

    working->execute(QStringLiteral("CREATE TEMP TRIGGER failOnce BEFORE INSERT ON main.namedProperties "
                                    "BEGIN SELECT RAISE(ROLLBACK, 'the disk failed'); END"));
    EXPECT_NE(
        kvtest::errorOf([&] { sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("lost")); }), 0);
    // Made inside the transaction, the trigger went with it.
    working->execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.failOnce"));

    QString description;
    EXPECT_NE(kvtest::errorOf([&] { sheet->SaveSheet(); }, &description), 0);
    EXPECT_TRUE(description.contains(QLatin1String("could not be kept"))) << description.toStdString();
    EXPECT_TRUE(sheet->DirtySinceCheckpoint());
    // Once told, the user may save what is left.
    EXPECT_TRUE(sheet->SaveSheet());
    EXPECT_EQ(marksIn(path), (QStringList{QStringLiteral("added before"), QStringLiteral("changed before")}));
}

// Sets the clock that the working copy takes the time of an edit from, for one test.
class EditClock {
public:
    EditClock() {
        detail::setWallClock([] { return now; });
    }
    ~EditClock() { detail::setWallClock(nullptr); }
    static void setTime(int hour, int minute) {
        now = QDateTime(QDate(2026, 1, 5), QTime(hour, minute)).toMSecsSinceEpoch();
    }

private:
    static inline qint64 now = 0;
};

TEST_F(SaveFailure, ALossIsReportedWithTheTimeOfTheFirstEditItTookAndNotOfALaterOne) {
    const CommitSpacing spacing(3'600'000);
    const EditClock clock;
    const struct {
        const char *name;
        std::function<void(FrameworkDesignSheet &)> nextAction; // the first to meet the loss
    } cases[] = {
        {"an edit",
         [](FrameworkDesignSheet &sheet) {
             sheet.DeviceSet().Create()->SetProperty(kMark, QStringLiteral("after the loss"));
         }},
        {"a read, then an edit",
         [](FrameworkDesignSheet &sheet) {
             sheet.DeviceSet().GetFirst()->GetProperty(kMark);
             sheet.DeviceSet().Create()->SetProperty(kMark, QStringLiteral("after the loss"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = savedDesign();
        SheetPtr sheet = framework.OpenSheetFile(path);
        EditClock::setTime(9, 15);
        sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("committed"));
        QCoreApplication::processEvents(); // committed
        EditClock::setTime(10, 20);
        sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("lost"));
        QCoreApplication::processEvents(); // its commit is put off
        const dao::ConnectionPtr working = sheet->workingConnection();
        ASSERT_TRUE(working->inTransaction());
        working->execute(QStringLiteral("CREATE TEMP TRIGGER failOnce BEFORE INSERT ON main.namedProperties "
                                        "BEGIN SELECT RAISE(ROLLBACK, 'the disk failed'); END"));
        EditClock::setTime(10, 40);
        EXPECT_NE(kvtest::errorOf(
                      [&] { sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("lost too")); }),
                  0);
        working->execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.failOnce"));
        EditClock::setTime(11, 45);
        c.nextAction(*sheet);

        QString description;
        EXPECT_NE(kvtest::errorOf([&] { sheet->SaveSheet(); }, &description), 0);
        const auto at = [](int hour, int minute) {
            return QLocale::system().toString(QTime(hour, minute), QLocale::ShortFormat);
        };
        EXPECT_TRUE(description.contains(at(10, 20))) << description.toStdString();
        EXPECT_FALSE(description.contains(at(11, 45))) << description.toStdString();
        EXPECT_TRUE(sheet->SaveSheet());
        sheet->CloseSheet(false);
        EXPECT_EQ(marksIn(path), (QStringList{QStringLiteral("after the loss"), QStringLiteral("committed"),
                                              QStringLiteral("saved"), QStringLiteral("to delete")}));
    }
}

TEST_F(SaveFailure, AFailingAutosaveRaisesNothingAndTheNextSaveKeepsEveryChange) {
    kvtest::FullDisk disk(run.tempDir());
    const QString path = savedDesign();
    SheetPtr sheet = framework.OpenSheetFile(path);
    editBeforeTheFailure(*sheet);
    disk.setFull(true);
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("tick %1").arg(tick));
        bool written = true;
        EXPECT_EQ(kvtest::errorOf([&] { written = sheet->AutoSave(); }), 0);
        EXPECT_FALSE(written);
        EXPECT_TRUE(sheet->lastAutoSaveError().startsWith(QLatin1String("61:")))
            << sheet->lastAutoSaveError().toStdString();
        EXPECT_TRUE(sheet->autoSaveFileName().isEmpty()); // no empty recovery file stays
    }
    disk.setFull(false);
    EXPECT_TRUE(sheet->AutoSave());
    EXPECT_TRUE(sheet->lastAutoSaveError().isEmpty());
    EXPECT_TRUE(sheet->SaveSheet());
    EXPECT_EQ(marksIn(path),
              (QStringList{QStringLiteral("added before"), QStringLiteral("changed before"),
                           QStringLiteral("tick 0"), QStringLiteral("tick 1"), QStringLiteral("tick 2")}));
}

TEST_F(SaveFailure, AFullDiskWhileTheProgramWaitsKeepsTheEditsForTheSave) {
    kvtest::FullDisk disk(run.tempDir());
    const QString path = savedDesign();
    SheetPtr sheet = framework.OpenSheetFile(path);
    editBeforeTheFailure(*sheet);
    disk.setFull(true);
    QCoreApplication::processEvents(); // the commit meanwhile finds the disk full
    EXPECT_GT(disk.refused(), 0);
    EXPECT_TRUE(sheet->workingConnection()->inTransaction());
    EXPECT_EQ(raisedError([&] { sheet->SaveSheet(); }).number(), 61);
    disk.setFull(false);
    EXPECT_TRUE(sheet->SaveSheet());
    EXPECT_EQ(marksIn(path), (QStringList{QStringLiteral("added before"), QStringLiteral("changed before")}));
}

TEST_F(SaveFailure, ReadsAloneNeedNoRoomForTheWorkingCopyToCommitOrSave) {
    kvtest::FullDisk disk(run.tempDir());
    const struct {
        const char *name;
        std::function<void(FrameworkDesignSheet &)> reads;
    } cases[] = {
        {"just opened", [](FrameworkDesignSheet &) {}},
        {"a device read",
         [](FrameworkDesignSheet &sheet) {
             EXPECT_FALSE(sheet.DeviceSet().GetFirst()->GetProperty(kMark).isEmpty());
         }},
        {"a device read while the program waits",
         [](FrameworkDesignSheet &sheet) {
             EXPECT_FALSE(sheet.DeviceSet().GetFirst()->GetProperty(kMark).isEmpty());
             QCoreApplication::processEvents(); // the reads are committed
             EXPECT_FALSE(sheet.workingConnection()->inTransaction());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = savedDesign(), copy = folder + QStringLiteral("/copy.kds");
        SheetPtr sheet = framework.OpenSheetFile(path);
        disk.setFull(true);
        c.reads(*sheet);
        ASSERT_EQ(kvtest::errorOf([&] { EXPECT_TRUE(sheet->SaveSheetAs(copy)); }), 0);
        disk.setFull(false);
        sheet->CloseSheet(false);
        EXPECT_EQ(marksIn(copy), (QStringList{QStringLiteral("saved"), QStringLiteral("to delete")}));
    }
}

TEST_F(SaveFailure, ARolledBackWriteAfterACommitFailedWithTheTransactionOpenIsReportedByTheNextSave) {
    kvtest::FullDisk disk(run.tempDir());
    const QString path = savedDesign();
    SheetPtr sheet = framework.OpenSheetFile(path);
    editBeforeTheFailure(*sheet);
    const struct {
        const char *name;
        std::function<void()> failedCommit;
    } cases[] = {
        {"at a wait", [] { QCoreApplication::processEvents(); }},
        {"at a save", [&] { EXPECT_EQ(raisedError([&] { sheet->SaveSheet(); }).number(), 61); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        disk.setFull(true);
        c.failedCommit();
        disk.setFull(false);
        const dao::ConnectionPtr working = sheet->workingConnection();
        ASSERT_TRUE(working->inTransaction());

        // The next action's write is rolled back, and the ended edits kept open go with it.
        working->execute(QStringLiteral("CREATE TEMP TRIGGER failOnce BEFORE INSERT ON main.namedProperties "
                                        "BEGIN SELECT RAISE(ROLLBACK, 'the disk failed'); END"));
        EXPECT_NE(
            kvtest::errorOf([&] { sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("lost")); }),
            0);
        working->execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.failOnce"));

        QString description;
        EXPECT_NE(kvtest::errorOf([&] { sheet->SaveSheet(); }, &description), 0);
        EXPECT_TRUE(description.contains(QLatin1String("could not be kept"))) << description.toStdString();
        EXPECT_TRUE(sheet->SaveSheet());
        EXPECT_EQ(marksIn(path), (QStringList{QStringLiteral("saved"), QStringLiteral("to delete")}));
        editBeforeTheFailure(*sheet);
    }
}

TEST_F(SaveFailure, AnIdleCommitThatSQLiteRollsBackIsReportedByTheNextSave) {
    const QString path = savedDesign();
    const QByteArray saved = bytesOf(path);
    SheetPtr sheet = framework.OpenSheetFile(path);
    editBeforeTheFailure(*sheet);
    // The commit made while the program waits is turned into a rollback, as a failing
    // disk or a lack of memory at COMMIT does: the edits leave the working copy.
    const dao::ConnectionPtr working = sheet->workingConnection();
    sqlite3_commit_hook(
        working->handle(), [](void *) { return 1; }, nullptr);
    QCoreApplication::processEvents();
    sqlite3_commit_hook(working->handle(), nullptr, nullptr);
    EXPECT_FALSE(working->inTransaction());

    QString description;
    EXPECT_NE(kvtest::errorOf([&] { sheet->SaveSheet(); }, &description), 0);
    EXPECT_TRUE(description.contains(QLatin1String("could not be kept"))) << description.toStdString();
    EXPECT_TRUE(sheet->DirtySinceCheckpoint());
    EXPECT_EQ(bytesOf(path), saved);
    // Once told, the user may save what is left.
    EXPECT_TRUE(sheet->SaveSheet());
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());
}

TEST_F(SaveFailure, WhatWasWorkedOutFromTheSheetIsNotCurrentOnceAnIdleCommitIsRolledBack) {
    const CommitSpacing spacing(0);
    const QString path = savedDesign();
    SheetPtr sheet = framework.OpenSheetFile(path);
    DevicePtr device = sheet->DeviceSet().GetFirst();
    ASSERT_TRUE(device);
    device->SetProperty(kMark, QStringLiteral("rolled back"));
    const SheetEdition edition = device->sheetEdition();
    const PortBindingSnapshot bindings = sheet->GetProtocolFactory().PortBindingValues();
    ASSERT_TRUE(bindings.current());

    const dao::ConnectionPtr working = sheet->workingConnection();
    sqlite3_commit_hook(
        working->handle(), [](void *) { return 1; }, nullptr);
    QCoreApplication::processEvents();
    sqlite3_commit_hook(working->handle(), nullptr, nullptr);
    ASSERT_FALSE(working->inTransaction());

    // The sheet is not what they were worked out from any more.
    EXPECT_NE(device->sheetEdition(), edition);
    EXPECT_FALSE(bindings.current());
    EXPECT_EQ(device->GetProperty(kMark), QStringLiteral("saved"));
}

TEST_F(SaveFailure, AnExportOverTheSheetsOwnFileIsRefused) {
    const QString path = savedDesign();
    SheetPtr sheet = framework.OpenSheetFile(path);
    sheet->CollectionSet().Create(); // a window to export
    EXPECT_TRUE(sheet->SaveSheet());
    const QByteArray before = bytesOf(path);
    QString alias = path;
    alias.replace(QStringLiteral("/designs/"), QStringLiteral("/designs/../designs/"));
    for (const QString &target : {path, alias}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(raisedError([&] { sheet->ExportCollection(target, 1); }).number(), 70);
    }
    EXPECT_EQ(bytesOf(path), before);
    sheet->CloseSheet(false);
    EXPECT_EQ(marksIn(path), (QStringList{QStringLiteral("saved"), QStringLiteral("to delete")}));
}

TEST_F(SaveFailure, AFileThatAnotherProgramIsChangingIsNotReplaced) {
    const QString path = savedDesign();
    SheetPtr sheet = framework.NewSheet();
    sheet->CollectionSet().Create(); // a window to export
    // Another program in the middle of a change of the file, under its lock.
    const dao::ConnectionPtr otherProgram = dao::openConnection(path, false);
    otherProgram->execute(
        QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO sheetInfo (Name, Value) VALUES ('Held', 'kept')"));
    const QByteArray before = bytesOf(path);
    EXPECT_EQ(raisedError([&] { sheet->SaveSheetAs(path); }).number(), 70);
    EXPECT_EQ(raisedError([&] { sheet->ExportCollection(path, 1); }).number(), 70);
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_TRUE(sheet->SheetFileName().isEmpty());
    // Its change reaches the file it is writing.
    otherProgram->execute(QStringLiteral("COMMIT"));
    otherProgram->close();
    const dao::ConnectionPtr reader = dao::openConnection(path, true);
    dao::Statement kept(reader, QStringLiteral("SELECT Value FROM sheetInfo WHERE Name = 'Held'"));
    EXPECT_TRUE(kept.step());
    kept.reset();
    reader->close();
    EXPECT_TRUE(sheet->SaveSheetAs(path)); // once it has let go
}

TEST_F(SaveFailure, TheSheetsOwnFilesAreNeverTakenForAnotherProgramsLock) {
    const QString path = savedDesign();
    SheetPtr sheet = framework.OpenSheetFile(path);
    SheetPtr other = framework.OpenSheetFile(savedDesignAs(QStringLiteral("other.kds")));
    // Edited, saved and autosaved again and again: each write goes over a file that this
    // program wrote itself.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("round %1").arg(round));
        QCoreApplication::processEvents();
        EXPECT_FALSE(dao::fileHeldElsewhere(path));
        EXPECT_TRUE(sheet->AutoSave()) << sheet->lastAutoSaveError().toStdString();
        EXPECT_FALSE(dao::fileHeldElsewhere(sheet->autoSaveFileName()));
        sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("autosaved %1").arg(round));
        EXPECT_TRUE(sheet->AutoSave()) << sheet->lastAutoSaveError().toStdString();
        EXPECT_TRUE(sheet->SaveSheet());
        EXPECT_TRUE(sheet->SaveSheet());
    }
    EXPECT_TRUE(other->SaveSheet());
    sheet->CloseSheet(false);
    EXPECT_EQ(marksIn(path).size(), 6);
}

TEST_F(SaveFailure, AnAutosaveOverARecoveryFileThatAnotherProgramHoldsFailsQuietly) {
    const QString path = savedDesign();
    SheetPtr sheet = framework.OpenSheetFile(path);
    sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("first"));
    ASSERT_TRUE(sheet->AutoSave());
    const QString recovery = sheet->autoSaveFileName();
    const dao::ConnectionPtr otherProgram = dao::openConnection(recovery, false);
    otherProgram->execute(QStringLiteral("BEGIN; SELECT count(*) FROM sheetInfo"));
    const QByteArray before = bytesOf(recovery);
    sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("second"));
    bool written = true;
    EXPECT_EQ(kvtest::errorOf([&] { written = sheet->AutoSave(); }), 0);
    EXPECT_FALSE(written);
    EXPECT_TRUE(sheet->lastAutoSaveError().startsWith(QLatin1String("70:")))
        << sheet->lastAutoSaveError().toStdString();
    EXPECT_EQ(bytesOf(recovery), before);
    EXPECT_EQ(sheet->autoSaveFileName(), recovery); // what it held is still worth recovering
    otherProgram->execute(QStringLiteral("ROLLBACK"));
    otherProgram->close();
    EXPECT_TRUE(sheet->AutoSave());
    EXPECT_TRUE(sheet->lastAutoSaveError().isEmpty());
    EXPECT_EQ(marksIn(recovery).size(), 4);
}

// What reading a sheet whole writes is committed when the reading asks, before the
// program waits: only while the sheet is read whole and no step is under way, and a
// commit that finds the disk full keeps the edits for the save, as one at a wait does.
TEST_F(SaveFailure, EditsOfASheetReadWholeAreCommittedWhenTheReadingAsks) {
    const struct {
        const char *name;
        bool readingWhole;
        bool inStep;
        bool diskFull;
        bool committed;
    } cases[] = {
        {"read whole", true, false, false, true},
        {"not read whole", false, false, false, false},
        {"read whole, in a step", true, true, false, false},
        {"read whole, the disk full", true, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::FullDisk disk(run.tempDir());
        const QString path = savedDesign();
        SheetPtr sheet = framework.OpenSheetFile(path);
        const dao::ConnectionPtr working = sheet->workingConnection();
        if (c.readingWhole)
            sheet->beginReadingWhole();
        editBeforeTheFailure(*sheet);
        disk.setFull(c.diskFull);
        {
            std::optional<dao::Savepoint> step;
            if (c.inStep)
                step.emplace(working, "step");
            sheet->commitReadEdits();
            EXPECT_EQ(working->inTransaction(), !c.committed);
            if (step)
                step->release();
        }
        disk.setFull(false);
        EXPECT_TRUE(sheet->SaveSheet());
        EXPECT_EQ(marksIn(path),
                  (QStringList{QStringLiteral("added before"), QStringLiteral("changed before")}));
    }
}

TEST_F(SaveFailure, AStepUnderWayWhenTheProgramWaitsIsCommittedOnceItEnds) {
    const QString path = savedDesign();
    SheetPtr sheet = framework.OpenSheetFile(path);
    const dao::ConnectionPtr working = sheet->workingConnection();
    sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("before the step"));
    {
        dao::Savepoint step(working, "step");
        sheet->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("in a step"));
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents(); // a loop nested in the step, a dialog's
        EXPECT_TRUE(working->inTransaction());
        step.release();
    }
    // No edit follows: the program waits, and the step's edits are committed. (The
    // ticker only keeps a wait from lasting for ever when nothing else comes.)
    QTimer ticker;
    ticker.start(1000);
    for (int turn = 0; turn < 5 && working->inTransaction(); ++turn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_FALSE(working->inTransaction());
}

TEST_F(SaveFailure, TheFileOfAnotherOpenSheetIsNotReplaced) {
    const QString path = savedDesign();
    SheetPtr open = framework.OpenSheetFile(path);
    SheetPtr other = framework.NewSheet();
    other->DeviceSet().Create()->SetProperty(kMark, QStringLiteral("other"));
    other->CollectionSet().Create(); // a window to export
    const QByteArray before = bytesOf(path);
    QString alias = path;
    alias.replace(QStringLiteral("/designs/"), QStringLiteral("/designs/../designs/"));
    for (const QString &target : {path, alias}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(raisedError([&] { other->SaveSheetAs(target); }).number(), 70);
        EXPECT_EQ(raisedError([&] { other->ExportCollection(target, 1); }).number(), 70);
    }
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_TRUE(other->SheetFileName().isEmpty());
    EXPECT_TRUE(open->SaveSheet()); // its own file, as ever
    open->CloseSheet(false);
    EXPECT_TRUE(other->SaveSheetAs(path)); // once it is closed
}
