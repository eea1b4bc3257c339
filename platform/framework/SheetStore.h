// SheetStore.h - the working copy of one open sheet: a SQLite file in the temporary
// folder that every edit goes to, the one object per stored row that the sheet hands
// out, and the change count behind DirtySinceCheckpoint. Private to the framework.
//
// Edits, and the reads among them, collect in an open transaction that is committed when
// the program next waits for the user, and before the working copy is copied anywhere
// (save, autosave, export); actions that follow each other closely (another program's
// calls, a script) share one such commit every idleCommitSpacing() ms. The working copy
// uses a rollback journal kept in memory and no syncs: it is scratch space, and a crash
// loses it by design - the saved file and the autosave file are what survive.
//
// The transaction's edits stay in the engine's memory until it commits, up to
// heldEditsBytes(): an action that stores more (many large pictures) commits between its
// pictures (makeRoomToHold), and one inside a step's savepoint, which no commit may end,
// has the edits past that bound written to the working copy's file before its commit.
// An action that is whole or taken back (a paste, a drop) notes the rows it makes, so that
// its take-back removes them whatever it committed on the way, and learns of a rollback of
// SQLite's own that took part of it (SheetActions.cpp).
#pragma once

#include "platform/dao/DatabaseCopy.h"
#include "platform/dao/SoundnessCheck.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/FrameworkRecord.h"
#include "platform/framework/PreparedCheck.h"
#include "platform/framework/SheetSchema.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class QObject;

namespace kvf {
enum class SheetFileRole;
}

namespace kvf::detail {

class DeviceStore;

// One object table of the sheet.
struct ObjectTable {
    QString name;
    QString key;
    RecordKind kind;
};

// The most of its edits the working transaction holds in the engine's memory; the rest
// reaches the working copy's file before the commit.
inline constexpr qint64 kHeldEditsBytes = qint64(32) << 20;
// The bound working copies opened from now on keep (kHeldEditsBytes); a test sets less, so
// that small pictures take an action past it.
qint64 heldEditsBytes();
void setHeldEditsBytes(qint64 bytes);

// The least time between two commits made while the program waits (default 50 ms); a
// test sets it.
int idleCommitSpacing();
void setIdleCommitSpacing(int milliseconds);
// The clock the time of an edit is taken from, in ms since the epoch (nullptr: the
// system's); a test sets another.
using WallClock = qint64 (*)();
void setWallClock(WallClock clock);
qint64 wallClockNow();

// The caches of a sheet's working copy: what each maps, what fills it and what drops it.
// They rest on two facts of the sheet's schema (SheetSchema.cpp, DeviceSchema.cpp), which
// a test holds (ReadAheadTest): no trigger on namedProperties, so a property's write
// changes that one row; and triggers on the record tables run on a DELETE only, so an
// UPDATE of a record's row (ExtraData, Deleted) changes that row alone.
//
//   1. Property runs, m_ahead: table -> the named properties of 256 keys from the one a
//      walk in key order reached (readProperty, readAllProperties, continuesWalk); each
//      key's values are taken once. writeProperty empties its key and leaves it to the
//      working copy; forgetRecord empties a key that a failed step took back.
//   2. Back-reference runs, m_extraDataAhead: table -> the ExtraData of the rows of 256
//      keys, read as the property runs are (readExtraData). writeExtraData writes its key
//      into the run; forgetRecord drops it. 1 and 2 go whole by forgetPropertiesAhead.
//   3. Device fields, DeviceStore::m_fields and m_columnsAhead: the fields read of the
//      device read last, and column -> its values for 256 devices ahead of a walk in key
//      order (deviceField). They hold while the working copy's change mark stands still,
//      less the changes of writes that change no device row (changesBesideDevices:
//      writeProperty, and writeExtraData of records that are not devices); a device's held
//      field writes are written before it is read.
//   4. Media rows, DeviceStore::m_media and m_mediaWithRow: media -> its mediaDetails row,
//      read 256 ahead of a walk in key order with the kinds of both ends (media); a writer
//      changes the row it holds and writes it through (writeMedia). While an open reads the
//      sheet whole (setDropPassedMedia) a walk lets go of the rows it has passed. 3 and 4
//      go whole, with the ports and slots read, by DeviceStore::forgetCached.
//
// Where they are dropped:
//   - a rollback that SQLite made on its own after a failed write: inTransaction drops
//     1-4 and every record's values; each use of the sheet by a record, port, slot or
//     binding snapshot asks first (dropValuesOfARollback);
//   - destroy of a row, whose triggers removed what hung on it (a media's properties
//     among them): 1-2, and 3-4 for a device or a media;
//   - a step taken back (allOrNothing, DeviceStore.h): 3-4; the record a failed join made
//     is forgotten key by key (forgetRecord, MediaMembers.cpp);
//   - an import of a collection, whose rows go past the store (CollectionTransfer.cpp):
//     1-4 at its end, failed or not;
//   - the end of an open's reading (FrameworkDesignSheet::releaseReadCaches): 3-4;
//   - a device's ports and slots, one device at a time (DeviceStore::forgetDevice, from
//     FrameworkDevice::forgetParts: the export's walk, design/output/ExportRows.cpp).
// A new write past these entry points (plain SQL on the working copy) drops what it makes
// stale in the same way: forgetPropertiesAhead, DeviceStore::forgetCached.
class SheetStore {
public:
    // A new, empty sheet.
    static std::unique_ptr<SheetStore> createEmpty();
    // A working copy of the sheet file at path (already classified as a sheet), checked
    // whole for damage before it returns, or with DamageCheck::GoesOn only checked so far
    // that its records read safely: requireSound then ends the check. A damaged file is
    // called what role opened it as.
    enum class DamageCheck { Ended, GoesOn };
    // A check of the source begun before (prepareSheetOpen) is taken up where it is one of
    // the same file.
    static std::unique_ptr<SheetStore> copyOf(const dao::ConnectionPtr &source, const QString &sourcePath,
                                              SheetFileRole role, DamageCheck check = DamageCheck::Ended,
                                              std::unique_ptr<PreparedCheck> prepared = {});
    ~SheetStore();
    SheetStore(const SheetStore &) = delete;
    SheetStore &operator=(const SheetStore &) = delete;

    const dao::ConnectionPtr &db() const { return m_db; }
    const QString &workingPath() const { return m_path; }
    // Waits for the check of a working copy that copyOf left going on, and raises error
    // 321, the file is damaged, where it failed; nothing of the design is shown before.
    void requireSound();

    // Every edit calls beginWrite first: it opens the working transaction when none is
    // open and counts one change. commit writes it to the working copy; a failure (the
    // framework's error; 61 for a full disk) leaves it open with every edit in it.
    void beginWrite();
    // Opens the working transaction for reads, when none is open; committed as edits are.
    void beginRead();
    void commit();
    // Makes room for a write of about `bytes` (a picture's row) among the edits that the
    // working transaction holds in memory: once they would pass heldEditsBytes(), it
    // commits them first, unless a step's savepoint is open (the pager then writes what
    // passes the bound to the file). A failed commit is raised before the write is made.
    void makeRoomToHold(qint64 bytes);
    // Commits as the program does when it waits: a failure is logged, and the edits stay
    // for a later commit (or are reported by the next save when SQLite rolled them back).
    // Nothing while a step's savepoint is open, which the commit would end.
    void commitLogged();
    // When a failed commit made SQLite roll the working transaction back, its edits are
    // gone while the screen still shows them: the next save raises this once, and the
    // sheet stays dirty, rather than write a file without them as if all were well. The
    // same when SQLite rolled back edits that outlive the write that failed: those of
    // actions that ended, or a table the sheet made (which is made again). It says why in
    // the failed write's own words.
    void raiseLostEdits();
    // Values kept from the working copy are dropped once SQLite has rolled the working
    // transaction back after a failed write, so that what the rollback took is not read
    // back from them; every record's use of the sheet starts here.
    void dropValuesOfARollback() {
        if (m_inTransaction)
            inTransaction();
    }
    quint64 changeCount() const { return m_changes; }
    // The commits of the working transaction so far.
    quint64 commits() const { return m_commits; }
    // The rows changed so far by writes that leave every device row as it was (named
    // properties; back references of records that are not devices, whose tables change
    // nothing on an update): fields of a device read before them still hold.
    qint64 changesBesideDevices() const { return m_changesBesideDevices; }
    // A number no other working copy of this run of the program has.
    quint64 serial() const { return m_serial; }
    qint64 lastInsertId() const;

    // A statement of our own SQL on the working copy (prepared once per connection), run
    // in the working transaction (beginRead).
    dao::Statement statement(const QString &sql);
    // The same for a statement on one object table: "%1" in pattern stands for the
    // table's name, "%2" for its key field.
    dao::Statement statement(const char *pattern, const ObjectTable &table);

    ObjectTable &table(RecordKind kind);
    // A caller's table, made when missing; names checked (error 5 for a bad name).
    ObjectTable &foreignTable(const QString &name, const QString &keyField);
    // Every object table of the sheet: the four built-in ones and the foreign ones made so far.
    QList<ObjectTable *> objectTables();

    // The one object of a row. known: the state when the caller knows it, else it is read.
    RecordPtr record(ObjectTable &table, qint64 key);
    RecordPtr liveRecord(ObjectTable &table, qint64 key); // nullptr when missing or deleted
    RecordPtr createRecord(ObjectTable &table);
    // Lets go of the object of a row that a rolled-back step created: it is detached,
    // the next look-up reads the row afresh, and the runs read ahead hold none of it.
    void forgetRecord(ObjectTable &table, qint64 key);
    QList<qint64> liveKeys(ObjectTable &table);
    // Counts the rows that went other than by a record's Delete (destroyed, a device's media
    // with it, rolled back): liveKeys taken while it read the same are live but for those
    // deleted since, which their records know.
    quint64 removals() {
        dropValuesOfARollback();
        return m_removals;
    }
    // liveRecord of a key that liveKeys gave while removals() read removalsThen.
    RecordPtr walkedRecord(ObjectTable &table, qint64 key, quint64 removalsThen);
    int liveCount(ObjectTable &table);

    // Storage of one record's values, used by FrameworkRecord. A walk over a table in key
    // order (a set's records one after another) gets the properties of the records ahead
    // of it in one query, one of them or all.
    QString readProperty(const ObjectTable &table, qint64 key, const QString &name);
    PropertyValues readAllProperties(const ObjectTable &table, qint64 key);
    void writeProperty(const ObjectTable &table, qint64 key, const QString &name, const QString &value);
    QString readExtraData(ObjectTable &table, qint64 key);
    void writeExtraData(ObjectTable &table, qint64 key, const QString &value);
    void markDeleted(ObjectTable &table, qint64 key, bool deleted);
    void destroy(ObjectTable &table, qint64 key); // the row and all that hangs on it
    // Drops the properties and back references read ahead: rows were written past
    // writeProperty and writeExtraData.
    void forgetPropertiesAhead() {
        m_ahead.clear();
        m_extraDataAhead.clear();
    }

    // The ports, slots, media ends and member lists of the sheet (DeviceStore.h).
    DeviceStore &devices();

    // --- actions that are whole or taken back (SheetActions.cpp) ---
    // An action begins, perhaps within another: every record and picture row made from
    // now on is noted until it ends.
    void beginAction();
    // It ended whole; its rows join the action it is part of. A rollback of SQLite's own
    // that took an action's part after a commit in its middle is reported by the next
    // save, as lost edits are, once the outermost action ends whole.
    void endAction();
    // Raises, in the failed write's words, when SQLite rolled the working transaction back
    // on its own since the action under way began: what the action made since its last
    // commit is gone, so it cannot go on, nor end whole.
    void raiseIfActionRolledBack();
    // Takes back every row the action made, those that commits in its middle wrote too:
    // the part after the last of them is rolled back (it is all the working transaction
    // holds, and leaves without a write), the rest is removed in steps that each commit.
    // Raises nothing: rows that cannot be removed yet stay to be removed after a later
    // commit, and no save writes them meanwhile (leaveOutTakenBack). Returns the picture
    // rows taken.
    QList<int> takeBackAction();
    // Removes from db, a copy of the working copy about to be written, the rows of actions
    // taken back that the working copy still holds.
    void leaveOutTakenBack(const dao::ConnectionPtr &db) const;
    // The picture rows that rollbacks took (SQLite's own, or a take-back's), in the order
    // taken: a picture read from one, or its number kept, stands for a row that is gone,
    // whose number a later picture may take. Each reader keeps how many it has seen.
    const std::vector<int> &picturesRolledBack() {
        dropValuesOfARollback();
        return m_picturesRolledBack;
    }
    // Whether picture row index was made in the working transaction still open, which a
    // failed write may yet roll back.
    bool pictureMayBeRolledBack(int index) {
        dropValuesOfARollback();
        return std::find(m_picturesInTransaction.cbegin(), m_picturesInTransaction.cend(), index) !=
               m_picturesInTransaction.cend();
    }
    // A picture row was just made (PictureTable.cpp).
    void notePictureMade(int index) {
        m_picturesInTransaction.push_back(index);
        noteMade(nullptr, index);
    }

    // Ends the working copy: every record handed out is detached, the file removed.
    void close();

private:
    // A row an action made, in working transaction `transaction`; table nullptr for a
    // picture row.
    struct MadeRow {
        ObjectTable *table;
        qint64 key;
        quint64 transaction;
    };
    // Edits a rollback of SQLite's own took while the window still shows them: the error of
    // the write that lost them (0 when none), and when the first of them came (an edit made
    // after the loss opens a working transaction of its own, and is kept).
    struct LostEdits {
        int number = 0;
        QString description;
        qint64 since = 0;
    };

    SheetStore(dao::ConnectionPtr db, QString path);
    void loadForeignTables(const QString &sourcePath, SheetFileRole role); // the foreign tables, checked
    void checkKeys(const QString &sourcePath) const;                       // every key one a record can have
    // Raises error 321, the file is damaged (named as role opened it), where check finds
    // it damaged.
    static void refuseDamaged(dao::SoundnessCheck &check, const QString &sourcePath, SheetFileRole role);
    RecordPtr makeRecord(ObjectTable &table, qint64 key, DeletionState state);
    // Notes a row that the action under way made; table nullptr for a picture row.
    void noteMade(ObjectTable *table, qint64 key);
    // What a rollback took, whoever made it: values read, the tables made in the working
    // transaction, and the rows actions made in it.
    void forgetWhatTheRollbackTook();
    // Removes, in the working transaction, the rows of actions taken back that were made in
    // it: they must not outlive it. Raises the removal's error.
    void removeTakenBackMadeInTransaction();
    // Removes the rows of actions taken back that commits wrote, with no working transaction
    // open, in transactions of their own (removeRowsInSteps): a failure, logged, takes
    // nothing but removals with it, and the rows stay for the next commit to try again.
    void removeCommittedTakenBack();
    // Logs why rows of an action taken back stay in the working copy for now.
    void logTakenBackKept(const vb::VbError &why) const;
    // The object of a row taken back, gone for good; what was read ahead of its table too.
    void letGoOfTakenBack(const MadeRow &row);
    // Removes rows from db in the transaction open on it, which commits and gives way to
    // another whenever it holds heldEditsBytes() of changed pages (SheetActions.cpp says
    // why); committed(n), when given, hears that the first n rows are gone for good.
    static void removeRowsInSteps(const dao::ConnectionPtr &db, const std::vector<MadeRow> &rows,
                                  const std::function<void(size_t)> &committed);
    // Removes one row an action made from db, with what hangs on it.
    static void removeRow(const dao::ConnectionPtr &db, const MadeRow &row);
    // Makes the foreign tables that a rollback of SQLite's own took, in the working
    // transaction: the sheet's objects count on them.
    void makeTablesAgain();
    // Commits the working transaction that is open.
    void commitWorkingTransaction();
    // Whether the working transaction is open, as SQLite says.
    bool inTransaction();
    // Why SQLite rolled the working transaction back: the error of its write that SQLite
    // refused, in the framework's words, from the time the transaction's first edit came.
    LostEdits whyTheRollbackCame();
    void commitWhenIdle(int delayMs = 0);
    // The cache's room for unchanged pages beside the edits of the working transaction.
    void fitCacheToEdits();
    void shrinkCache();

    // The named properties of a run of keys of one table, read in one query; a record
    // takes its own once, and a key written since reads from the working copy again.
    struct PropertiesAhead {
        qint64 lastAsked = -1;
        qint64 first = 0, last = -1;
        std::vector<PropertyValues> byKey; // at key - first, packed as a record keeps them
        QSet<qint64> gone;                 // taken or written since the run was read
        // key's values; nullptr for a key outside the run.
        PropertyValues *valuesOf(qint64 key) {
            return key >= first && key <= last ? &byKey[size_t(key - first)] : nullptr;
        }
    };
    void readPropertiesAhead(const ObjectTable &table, qint64 first, PropertiesAhead &ahead);
    // Adds the name in column nameColumn of q's row and the value after it.
    static void addProperty(PropertyValues::Builder &values, const dao::Statement &q, int nameColumn);
    // Whether the run holds key's properties, read first when key continues a walk.
    bool walkReaches(const ObjectTable &table, qint64 key, PropertiesAhead &ahead);
    // The back references of a run of keys of one table, read in one query; a key
    // written since holds what was written, where it has a row, made before or since.
    struct ExtraDataAhead {
        qint64 lastAsked = -1;
        qint64 first = 0, last = -1;
        QHash<qint64, QString> byKey; // none for a key without a row
    };

    dao::ConnectionPtr m_db;
    QString m_path;
    // The file that the working copy's bytes came from, held open while the check of it
    // runs (see dao::DatabaseFileBytes), and the check, until requireSound.
    dao::DatabaseFileBytes m_checkedBytes;
    std::unique_ptr<dao::SoundnessCheck> m_soundness;
    QString m_checkedFile;         // the file the working copy was made of
    SheetFileRole m_checkedRole{}; // what it was opened as
    bool m_inTransaction = false;  // opened by beginRead and neither committed nor seen to end
    bool m_edited = false;         // the working transaction holds an edit
    bool m_commitPending = false;
    // The open transaction holds edits of actions that ended: the program waited since,
    // and their commit was put off to a later wait.
    bool m_holdsEndedActions = false;
    // makeRoomToHold committed part of the action under way: a rollback before the program
    // next waits takes the rest of it alone.
    bool m_actionPartlyCommitted = false;
    quint64 m_transactions = 0; // working transactions begun so far; the open one's number
    // An action under way (beginAction to endAction or takeBackAction).
    struct ActionRows {
        quint64 commitsAtStart = 0;
        std::vector<MadeRow> made; // in the order made
        // The part after a commit in its middle that a rollback of SQLite's own took; told by
        // the next save when the action ends whole (the outermost's only).
        LostEdits lost;
        // Why a rollback of SQLite's own took what it made since its last commit (number 0:
        // none did); raiseIfActionRolledBack raises it.
        LostEdits rolledBack;
    };
    std::vector<ActionRows> m_actions; // the outermost first
    // Rows of actions taken back that are still to leave the working copy for good (they
    // do with the commit of the transaction that removes them), the last made first.
    std::vector<MadeRow> m_takenBack;
    // The picture rows made in the working transaction, and those that rollbacks of
    // SQLite's own took (picturesRolledBack).
    std::vector<int> m_picturesInTransaction;
    std::vector<int> m_picturesRolledBack;
    qint64 m_lastIdleCommit = 0; // when the last commit at a wait was made, ms of a monotonic clock
    qint64 m_openedAt = 0;       // when the first edit of the working transaction came, ms since the epoch
    LostEdits m_lost;
    std::unique_ptr<QObject> m_idle; // the commit when idle goes with it
    quint64 m_changes = 0;
    quint64 m_commits = 0;
    qint64 m_cacheKiB = 0; // the cache's size as last set
    int m_editsSinceCacheFit = 0;
    quint64 m_serial;
    std::deque<ObjectTable> m_tables; // stable addresses; the first four are the built-in ones
    QHash<QPair<const ObjectTable *, qint64>, RecordPtr> m_records;
    mutable QHash<QPair<const char *, const ObjectTable *>, QString> m_tableSql; // statement(pattern, table)
    std::shared_ptr<DeviceStore> m_devices;
    // The caches 1 and 2 above: table -> its run (moved, never copied).
    std::unordered_map<const ObjectTable *, PropertiesAhead> m_ahead;
    QHash<const ObjectTable *, ExtraDataAhead> m_extraDataAhead;
    quint64 m_removals = 0;
    qint64 m_changesBesideDevices = 0;
    quint64 m_failuresAtBegin = 0; // the connection's failures raised before the transaction began
    // The foreign tables made in the working transaction, and those its rollback took.
    QList<ObjectTable *> m_tablesMadeInTransaction;
    QList<ObjectTable *> m_tablesToMakeAgain;
};

// Drops the deleted objects of tables, and all that hangs on them, from db: a copy
// about to be written, or a file about to be imported.
void dropDeletedObjects(const dao::ConnectionPtr &db, const QList<ObjectTable *> &tables);
// Deletes the row of an object of table from db, its named properties and stored files with
// it (the table's triggers remove its ports, slots and media ends).
void deleteObjectRow(const dao::ConnectionPtr &db, const ObjectTable &table, qint64 key);

// Names compare as SQLite's NOCASE does: ASCII letters folded, nothing else.
QString foldName(const QString &name);
// True when foldName gives both the same text; nothing is copied, since members and
// fields are looked up by name on every read.
bool sameFoldedName(QStringView name, QLatin1StringView ours);

} // namespace kvf::detail
