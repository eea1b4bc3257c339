// SoundnessCheckTest.cpp - the quick check of a file on its own thread answers as the
// check run on the connection itself, and a write of the connection meanwhile waits for
// it instead of failing on its lock.
#include "platform/dao/SoundnessCheck.h"
#include "platform/dao/tests/DaoFixture.h"

#include <QFile>
#include <functional>
#include <sqlite3.h>

using namespace dao;
using daotest::errorOf;

namespace {

// What PRAGMA quick_check(1) on the connection itself says: 1 sound, 0 damaged, else
// minus the engine error it raises.
int verdictInPlace(const ConnectionPtr &db) {
    try {
        Statement check(db, QStringLiteral("PRAGMA quick_check(1)"));
        return check.step() && check.text(0) == QLatin1String("ok") ? 1 : 0;
    } catch (const vb::VbError &e) {
        return -e.number();
    }
}

int verdictOnItsThread(const ConnectionPtr &db) {
    try {
        SoundnessCheck check(db);
        return check.sound() ? 1 : 0;
    } catch (const vb::VbError &e) {
        return -e.number();
    }
}

// The working copy's settings: a lock kept once taken, and a journal in memory.
ConnectionPtr workingConnection(const QString &path) {
    const ConnectionPtr db = openConnection(path, false);
    db->execute(QStringLiteral("PRAGMA journal_mode = MEMORY; PRAGMA locking_mode = EXCLUSIVE"));
    return db;
}

void overwrite(const QString &path, qint64 offset, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class Soundness : public daotest::PartsDatabase {
protected:
    void SetUp() override {
        PartsDatabase::SetUp();
        // Enough rows for a tree of several levels and a check that takes a while.
        db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                  "20000) INSERT INTO parts (name, qty, pic) SELECT 'p' || i, i, "
                                  "randomblob(40) FROM n"));
        db.Close();
    }
};

TEST_F(Soundness, AnswersAsTheCheckOnTheConnectionItself) {
    const struct {
        const char *name;
        std::function<void(const QString &)> damage;
    } cases[] = {
        {"sound", [](const QString &) {}},
        {"a required field left empty",
         [](const QString &p) {
             const ConnectionPtr c = openConnection(p, false);
             c->execute(QStringLiteral("INSERT INTO parts (name) VALUES (NULL)"));
             sqlite3_db_config(c->handle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
             c->execute(QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                                       "replace(sql, 'name TEXT(10)', 'name TEXT(10) NOT NULL') WHERE "
                                       "name = 'parts'"));
         }},
        {"a page of the table overwritten",
         [](const QString &p) { overwrite(p, 5 * 4096 + 8, QByteArray(600, 'x')); }},
        {"an index page overwritten",
         [](const QString &p) {
             overwrite(p, (QFile(p).size() / 4096 - 2) * 4096, QByteArray(4096, '\x0d'));
         }},
        {"cut short", [](const QString &p) { QFile(p).resize(QFile(p).size() / 2); }},
        {"the page count raised",
         [](const QString &p) { overwrite(p, 28, QByteArray("\x00\x10\x00\x00", 4)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = dir.path(QStringLiteral("%1.db").arg(QLatin1String(c.name).size()));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(path, copy));
        c.damage(copy);
        int inPlace = 0, onItsThread = 0;
        try {
            inPlace = verdictInPlace(workingConnection(copy));
            onItsThread = verdictOnItsThread(workingConnection(copy));
        } catch (const vb::VbError &e) {
            inPlace = onItsThread = -e.number(); // a file that does not even open
        }
        EXPECT_EQ(onItsThread, inPlace);
        if (QLatin1String(c.name) == QLatin1String("sound"))
            EXPECT_EQ(onItsThread, 1);
        else
            EXPECT_NE(onItsThread, 1);
    }
}

TEST_F(Soundness, AWriteMeanwhileWaitsForTheCheckAndTheCheckSeesTheFileAsItWas) {
    const ConnectionPtr file = workingConnection(path);
    file->setBusyTimeout(0); // a lock held elsewhere fails at once
    SoundnessCheck check(file);
    // Written at once, outside a transaction and inside one, as an open of a design does.
    file->execute(QStringLiteral("DROP INDEX parts_name"));
    file->execute(QStringLiteral("BEGIN; CREATE TABLE later (x); INSERT INTO later VALUES (1); COMMIT"));
    EXPECT_TRUE(check.sound());
    Statement rows(file, QStringLiteral("SELECT count(*) FROM later"));
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.int64(0), 1);
}

TEST_F(Soundness, PastTheCheckTheConnectionWaitsForOthersLocksAsBefore) {
    const ConnectionPtr file = openConnection(path, false);
    file->setBusyTimeout(0);
    EXPECT_TRUE(SoundnessCheck(file).sound());
    EXPECT_EQ(file->busyTime(), 0);
    const ConnectionPtr other = openConnection(path, false);
    other->execute(QStringLiteral("BEGIN IMMEDIATE"));
    EXPECT_EQ(errorOf([&] { file->execute(QStringLiteral("INSERT INTO parts (name) VALUES ('x')")); }), 3050);
    other->execute(QStringLiteral("COMMIT"));
}

} // namespace
