// The back references and properties that a walk in key order reads ahead answer as the
// working copy holds them, for rows of the run written since, made since inside it,
// missing from it, or made and taken back by a step that failed; and the sheet's schema
// holds the facts that the caches rest on.
#include "FrameworkFixture.h"
#include "platform/framework/SheetStore.h"

#include <QRegularExpression>
#include <functional>

using namespace kvf;
using detail::ObjectTable;
using detail::SheetStore;

namespace {

const QString kName = QStringLiteral("Name");

// A change made after the walk, giving the key to read then, and what that read gives.
struct Change {
    const char *name;
    std::function<qint64()> make;
    QString expected;
};

class ReadAhead : public kvftest::FrameworkTest {
protected:
    // A new store: rows 1-3 with a back reference and a name each, and a walk that has
    // read from row 2 on, so that the runs ahead of it hold keys 2 to 257.
    void walkRows() {
        store = SheetStore::createEmpty();
        table = &store->table(RecordKind::Aggregate);
        for (int i = 1; i <= 3; ++i) {
            const qint64 key = store->createRecord(*table)->ID();
            ASSERT_EQ(key, i);
            store->writeExtraData(*table, key, QStringLiteral("Image%1").arg(key));
            store->writeProperty(*table, key, kName, QStringLiteral("row %1").arg(key));
        }
        for (qint64 key : {1, 2}) {
            EXPECT_EQ(store->readExtraData(*table, key), QStringLiteral("Image%1").arg(key));
            EXPECT_EQ(store->readProperty(*table, key, kName), QStringLiteral("row %1").arg(key));
        }
    }

public: // named by the tests, as the reads each change is checked with
    QString readExtraData(qint64 key) { return store->readExtraData(*table, key); }
    QString readName(qint64 key) { return store->readProperty(*table, key, kName); }
    // What a read of the working copy itself gives.
    QString storedExtraData(qint64 key) const {
        return storedText(
            QStringLiteral("SELECT ExtraData FROM \"%1\" WHERE \"%2\" = ?1").arg(table->name, table->key),
            key);
    }
    QString storedName(qint64 key) const {
        return storedText(QStringLiteral("SELECT Value FROM namedProperties WHERE ObjectTable = '%1' "
                                         "AND ObjectID = ?1 AND Name = 'Name'")
                              .arg(table->name),
                          key);
    }

protected:
    // A row made in a step that fails after fill wrote it, taken back as a join's is and
    // its record let go, and the row made next, which takes its key again.
    qint64 madeAgainAfterTakenBack(const std::function<void(qint64)> &fill) {
        qint64 lost = 0;
        {
            dao::Savepoint step(store->db(), "failingStep");
            lost = store->createRecord(*table)->ID();
            fill(lost);
        }
        store->forgetRecord(*table, lost);
        const qint64 key = store->createRecord(*table)->ID();
        EXPECT_EQ(key, lost);
        return key;
    }

    // Each change, made after a walk of its own, reads as expected and as stored.
    void expectReadsAsStored(std::initializer_list<Change> changes, QString (ReadAhead::*read)(qint64),
                             QString (ReadAhead::*stored)(qint64) const) {
        for (const Change &c : changes) {
            SCOPED_TRACE(c.name);
            walkRows();
            const qint64 key = c.make();
            SCOPED_TRACE(key);
            EXPECT_EQ((this->*read)(key), c.expected);
            EXPECT_EQ((this->*read)(key), (this->*stored)(key));
        }
    }

    std::unique_ptr<SheetStore> store;
    ObjectTable *table = nullptr;

private:
    QString storedText(const QString &sql, qint64 key) const {
        dao::Statement q(store->db(), sql);
        q.bind(1, key);
        const QString text = q.step() ? q.text(0) : QString();
        q.reset();
        return text;
    }
};

} // namespace

TEST_F(ReadAhead, ABackReferenceReadsAsStoredAfterItsRowIsWrittenMadeOrTakenBack) {
    expectReadsAsStored(
        {
            {"a row of the run written again",
             [this] {
                 store->writeExtraData(*table, 3, QStringLiteral("renamed"));
                 return qint64(3);
             },
             QStringLiteral("renamed")},
            {"a row of the run written empty",
             [this] {
                 store->writeExtraData(*table, 3, QString());
                 return qint64(3);
             },
             QString()},
            {"a row made since inside the run, written",
             [this] {
                 const qint64 key = store->createRecord(*table)->ID();
                 store->writeExtraData(*table, key, QStringLiteral("made"));
                 return key;
             },
             QStringLiteral("made")},
            {"a key inside the run without a row, written",
             [this] {
                 store->writeExtraData(*table, 100, QStringLiteral("nowhere"));
                 return qint64(100);
             },
             QString()},
            {"a row made since and written in a step taken back, its key made again",
             [this] {
                 return madeAgainAfterTakenBack(
                     [this](qint64 key) { store->writeExtraData(*table, key, QStringLiteral("lost")); });
             },
             QString()},
        },
        &ReadAhead::readExtraData, &ReadAhead::storedExtraData);
}

TEST_F(ReadAhead, APropertyReadsAsStoredAfterItsRowIsWrittenMadeOrTakenBack) {
    expectReadsAsStored(
        {
            {"a row of the run written again",
             [this] {
                 store->writeProperty(*table, 3, kName, QStringLiteral("renamed"));
                 return qint64(3);
             },
             QStringLiteral("renamed")},
            {"a row made since inside the run, written",
             [this] {
                 const qint64 key = store->createRecord(*table)->ID();
                 store->writeProperty(*table, key, kName, QStringLiteral("made"));
                 return key;
             },
             QStringLiteral("made")},
            {"a row made since and written in a step taken back that read it ahead, its key made again",
             [this] {
                 return madeAgainAfterTakenBack([this](qint64 key) {
                     store->writeProperty(*table, key, kName, QStringLiteral("lost"));
                     EXPECT_EQ(store->readProperty(*table, key, kName), QStringLiteral("lost"));
                 });
             },
             QString()},
        },
        &ReadAhead::readName, &ReadAhead::storedName);
}

// What the runs read ahead and the device fields kept rest on, in a new sheet's schema
// (SheetStore.h): a write of a named property changes no other row, and an update of a
// record's row changes that row alone, so no trigger may run on either.
TEST_F(ReadAhead, TheSchemaHasNoTriggerOnPropertiesAndOnlyDeleteTriggersOnRecords) {
    store = SheetStore::createEmpty();
    QStringList records;
    store->foreignTable(QStringLiteral("customObjects"), QStringLiteral("CustomID"));
    for (const ObjectTable *t : store->objectTables())
        records.append(t->name.toLower());
    ASSERT_EQ(records.size(), 5);
    // The event after the trigger's name and its time.
    static const QRegularExpression event(
        QStringLiteral(R"(^\s*CREATE\s+(?:TEMP\w*\s+)?TRIGGER\s+(?:IF\s+NOT\s+EXISTS\s+)?(?:"[^"]*"|\S+)\s+)"
                       R"((?:BEFORE\s+|AFTER\s+|INSTEAD\s+OF\s+)?(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    dao::Statement q(store->db(), QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master "
                                                 "WHERE type = 'trigger' ORDER BY name"));
    int onRecords = 0;
    while (q.step()) {
        const QString name = q.text(0), table = q.text(1).toLower();
        SCOPED_TRACE(name.toStdString());
        EXPECT_NE(table.toStdString(), "namedproperties") << "a trigger on the named properties";
        if (!records.contains(table))
            continue;
        ++onRecords;
        const QRegularExpressionMatch m = event.match(q.text(2));
        ASSERT_TRUE(m.hasMatch()) << q.text(2).toStdString();
        EXPECT_EQ(m.captured(1).toUpper().toStdString(), "DELETE") << "a trigger on " << table.toStdString();
    }
    EXPECT_GT(onRecords, 0) << "the triggers that remove what hangs on a record";
}
