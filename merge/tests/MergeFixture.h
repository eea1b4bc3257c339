// MergeFixture.h - what the merge utility's tests share: a private run-time folder whose
// common-library settings name a device database made in the test, merge files made from
// SQL, answers to the program's questions given in advance, and a view that remembers
// what the window would show.
#pragma once

#include "foundation/AnswerProvider.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "merge/MergeContext.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace mergetest {

// Answers the program's questions from a queue: message boxes (as the foundation's answer
// provider) and file dialogs. With the queue empty a message box is answered with its
// first button and a file dialog is cancelled.
class ScriptedPrompts : public kvmerge::Prompts, public kv::AnswerProvider {
public:
    struct Shown {
        QString text;
        int style;
        QString title;
    };
    std::deque<int> answers;   // message box answers (kv::vbYes, ...)
    std::deque<QString> files; // file dialog choices; "" cancels
    std::vector<Shown> messages;
    std::vector<kvmerge::FileDialogSpec> dialogs;

    kv::UserAnswer answer(const kv::Question &question) override {
        messages.push_back({question.prompt, question.style, question.title});
        if (answers.empty())
            return kv::UserAnswer::click(0);
        const int a = answers.front();
        answers.pop_front();
        return kv::UserAnswer::click(int(kv::MsgBoxButtons(question.style).indexOf(a)));
    }
    std::optional<QString> chooseFile(const kvmerge::FileDialogSpec &spec) override {
        dialogs.push_back(spec);
        if (files.empty())
            return std::nullopt;
        const QString f = files.front();
        files.pop_front();
        if (f.isEmpty())
            return std::nullopt;
        return f;
    }
    QStringList texts() const {
        QStringList t;
        for (const auto &m : messages)
            t << m.text;
        return t;
    }
};

class RecordingView : public kvmerge::MergeView {
public:
    QStringList phases;
    QString cards, chassis, pictureSource;
    int pictures = 0;
    bool buttons = true;
    void setPhase(const QString &t) override { phases << t; }
    void setCardsMerged(const QString &t) override { cards = t; }
    void setChassisMerged(const QString &t) override { chassis = t; }
    void setButtonsEnabled(bool on) override { buttons = on; }
    void setPictureSource(const QString &f) override { pictureSource = f; }
    void showPicture(const QByteArray &) override { ++pictures; }
};

// The Tally product's process name for a utility under test: one of this test process's
// own, since any process of the machine may run under the usual name (another test run's
// stand-in among them) and would refuse the merge.
inline QString testTallyProcessName() {
    return QStringLiteral("kvtally-probe-%1").arg(QCoreApplication::applicationPid());
}

inline QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Runs statements on a database file made for the test.
// The first column of a query's first row in the database at path; Null when it has none.
inline QVariant queryValue(const QString &path, const QString &sql, const QVariantList &args = {}) {
    dao::Database db = dao::OpenDatabase(path, false, true);
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, args);
    return rs.Eof() ? QVariant() : rs.Fields(0).Value();
}

inline void exec(dao::Database &db, const QString &sql, const QVariantList &values = {}) {
    db.Execute(sql, values);
}

// A merge-utility run on files of its own: the device database template.kdt in an
// install folder named by KVCOMM.INI, and merge files beside it.
class MergeTest : public ::testing::Test {
protected:
    void SetUp() override {
        kv::setProgram(kv::ProgramId::Merge);
        kv::setApplicationTitle(kvmerge::programTitle());
        install = dir.path(QStringLiteral("Draftwell"));
        QDir().mkpath(install);
        devicePath = install + QStringLiteral("/template.kdt");
        QFile ini(dir.winDir() + QStringLiteral("/KVCOMM.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(
            QStringLiteral("[Installation]\nDevice Database=%1\nLast Revision=3.0.0\nCode Revision=3.0.0.0\n")
                .arg(devicePath)
                .toUtf8());
        ini.close();
        ctx = std::make_unique<kvmerge::MergeContext>(prompts, view);
        ctx->programFolder = dir.path(QStringLiteral("bin"));
        QDir().mkpath(ctx->programFolder);
    }
    // A new run's context in the same installation: its files (the record file
    // "update.txt" among them) stay in the test's own folder.
    void newContext() {
        const QString folder = ctx->programFolder;
        ctx = std::make_unique<kvmerge::MergeContext>(prompts, view);
        ctx->programFolder = folder;
    }
    void TearDown() override { kv::setProgram(kv::ProgramId::Design); }

    // The device database with its revision row dated lastUpdated.
    dao::Database makeDeviceDatabase(const QDateTime &lastUpdated = at(1999, 3, 1)) {
        QFile::remove(devicePath);
        dao::Database db = dao::CreateDeviceDatabase(devicePath);
        exec(db, QStringLiteral("INSERT INTO revisionData (LastUpdated, codeRevison) VALUES (?, 'old')"),
             {lastUpdated});
        ctx->deviceDatabasePath = devicePath;
        return db;
    }
    // A merge file; kind decides its revision table. The revision row is added unless
    // lastUpdated is invalid.
    dao::Database makeMergeFile(const QString &name, dao::DeviceFileKind kind, const QDateTime &lastUpdated,
                                const QVariant &prerequisite = {}, const QVariant &allow = true) {
        const QString path = mergePath(name);
        QFile::remove(path);
        dao::Database db = dao::CreateDeviceDatabase(path, kind);
        if (lastUpdated.isValid()) {
            if (kind == dao::DeviceFileKind::NonCumulativeMergeFile)
                exec(db,
                     QStringLiteral("INSERT INTO MergeRevisionData (LastUpdated, PrerequisiteDate, "
                                    "Allow16ToAccess) VALUES (?, ?, ?)"),
                     {lastUpdated, prerequisite, allow});
            else
                exec(db,
                     QStringLiteral("INSERT INTO revisionData (LastUpdated, Allow16ToAccess) VALUES (?, ?)"),
                     {lastUpdated, allow});
        }
        return db;
    }
    // A database of the test's own SQL statements (for damaged and old layouts).
    dao::Database makeFromSql(const QString &path, const QStringList &statements) {
        QFile::remove(path);
        dao::Database db = dao::CreateDatabase(path);
        for (const QString &s : statements)
            exec(db, s);
        return db;
    }
    // Redeclares LastUpdated of a file's revisionData as plain REAL, as other tools write
    // it; the values stay the day numbers they were.
    void declareRevisionDatesReal(const QString &path) {
        dao::Database db = dao::OpenDatabase(path);
        for (const char *sql :
             {"CREATE TABLE realDates (LastUpdated REAL, codeRevison TEXT(100), Allow16ToAccess BOOLEAN, "
              "RevisionNotes TEXT(255))",
              "INSERT INTO realDates SELECT LastUpdated, codeRevison, Allow16ToAccess, RevisionNotes FROM "
              "revisionData",
              "DROP TABLE revisionData", "ALTER TABLE realDates RENAME TO revisionData"})
            db.Execute(QString::fromLatin1(sql));
        db.Close();
    }
    QString mergePath(const QString &name) const { return dir.path(QStringLiteral("merge/") + name); }
    QStringList statusLines() const {
        QStringList lines = ctx->log.text().split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    kvtest::RunDir dir;
    QString install, devicePath;
    ScriptedPrompts prompts;
    kv::ScopedAnswerProvider answering{&prompts};
    RecordingView view;
    std::unique_ptr<kvmerge::MergeContext> ctx;
};

} // namespace mergetest
