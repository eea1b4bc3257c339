// SheetStore.cpp - the working copy of an open sheet and the objects of its rows.
#include "platform/framework/SheetStore.h"

#include "platform/common/Log.h"
#include "platform/dao/DatabaseCopy.h"
#include "platform/dao/SoundnessCheck.h"
#include "platform/framework/DeviceSchema.h"
#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/KeyWalks.h"
#include "platform/framework/NameFolding.h"
#include "platform/framework/SheetRecords.h"
#include "platform/framework/SheetSource.h"
#include "platform/win/TempFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <utility>

namespace kvf::detail {

QString foldName(const QString &name) {
    // Names are read by the hundred thousand: one already folded is shared, not copied.
    const auto upper =
        std::find_if(name.cbegin(), name.cend(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    if (upper == name.cend())
        return name;
    QString folded = name;
    for (auto it = folded.begin() + (upper - name.cbegin()); it != folded.end(); ++it)
        *it = QChar(foldedNameChar(it->unicode()));
    return folded;
}

bool sameFoldedName(QStringView name, QLatin1StringView ours) {
    if (name.size() != ours.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (foldedNameChar(name[i].unicode()) != foldedNameChar(char16_t(uchar(ours[i].toLatin1()))))
            return false;
    return true;
}

namespace {

std::atomic<int> g_idleCommitSpacing{50};
std::atomic<qint64> g_heldEditsBytes{kHeldEditsBytes};
std::atomic<WallClock> g_wallClock{nullptr};

qint64 monotonicMs() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// The unchanged pages a working copy's cache keeps, in KiB: the system keeps the file's
// pages too, and a large design's would all be held twice. A page read again comes back
// from the system's copy in microseconds, where every KiB kept here is heap that an open
// design holds at its peak beside the edits the open makes.
constexpr qint64 kUnchangedCacheKiB = 1000;
// Edits between two looks at how much of the cache the working transaction's edits hold:
// each changes a page or a few, so the unchanged pages keep most of their room meanwhile.
constexpr int kEditsPerCacheFit = 64;

QString cacheSizePragma(qint64 kib) {
    return QStringLiteral("PRAGMA cache_size = -%1").arg(kib);
}

dao::ConnectionPtr openWorkingFile(const QString &path) {
    dao::ConnectionPtr db = dao::openConnection(path, false);
    // Scratch space: see the header. Exclusive locking keeps other programs out of it.
    // Edits stay in memory until a commit writes them, so that a full disk can meet them
    // only at a commit, which makes room first; but no more than heldEditsBytes() of them,
    // or one action could take all the memory the engine may use. Past that the cache
    // spills them into the file: only within a step's savepoint, since every other write
    // that would pass the bound commits first (makeRoomToHold). Unchanged pages are kept
    // in a small cache only (kUnchangedCacheKiB).
    db->execute(QStringLiteral("PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF; "
                               "PRAGMA locking_mode = EXCLUSIVE"));
    dao::Statement pageSize(db, "PRAGMA page_size");
    const qint64 page = pageSize.step() ? std::max<qint64>(pageSize.int64(0), 512) : 4096;
    pageSize.reset();
    // Odd: SQLite also reads the number as whether to spill at all, from its low byte,
    // so that one like 8192 would turn spilling off.
    db->execute(QStringLiteral("PRAGMA cache_spill = %1").arg((heldEditsBytes() / page) | 1));
    db->execute(cacheSizePragma(kUnchangedCacheKiB));
    return db;
}

QString tableSql(const char *pattern, const ObjectTable &t) {
    // Both names are plain identifiers (checked when the table became known).
    return QString::fromLatin1(pattern)
        .replace(QLatin1String("%1"), t.name)
        .replace(QLatin1String("%2"), t.key);
}

} // namespace

int idleCommitSpacing() {
    return g_idleCommitSpacing;
}

void setIdleCommitSpacing(int milliseconds) {
    g_idleCommitSpacing = milliseconds;
}

qint64 wallClockNow() {
    const WallClock clock = g_wallClock;
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

qint64 heldEditsBytes() {
    return g_heldEditsBytes;
}

void setHeldEditsBytes(qint64 bytes) {
    g_heldEditsBytes = bytes;
}

void setWallClock(WallClock clock) {
    g_wallClock = clock;
}

SheetStore::SheetStore(dao::ConnectionPtr db, QString path) : m_db(std::move(db)), m_path(std::move(path)) {
    static std::atomic<quint64> lastSerial{0};
    m_serial = ++lastSerial;
    m_cacheKiB = kUnchangedCacheKiB; // as openWorkingFile set it
    const auto add = [this](const char *name, const char *key, RecordKind kind) {
        ObjectTable &t = m_tables.emplace_back();
        t.name = QString::fromLatin1(name);
        t.key = QString::fromLatin1(key);
        t.kind = kind;
    };
    add(kDeviceTable, "ChassisID", RecordKind::Device);
    add(kMediaTable, "MediaID", RecordKind::Media);
    add(kAggregateTable, "AggregateID", RecordKind::Aggregate);
    add(kCollectionTable, "CollectionID", RecordKind::Collection);
}

std::unique_ptr<SheetStore> SheetStore::createEmpty() {
    const QString path = win::NewTempFile();
    try {
        const dao::ConnectionPtr db = openWorkingFile(path);
        db->execute(QStringLiteral("BEGIN"));
        createSheetTables(db);
        db->execute(QStringLiteral("COMMIT"));
        return std::unique_ptr<SheetStore>(new SheetStore(db, path));
    } catch (...) {
        win::RemoveTempFile(path);
        throw;
    }
}

std::unique_ptr<SheetStore> SheetStore::copyOf(const dao::ConnectionPtr &source, const QString &sourcePath,
                                               SheetFileRole role, DamageCheck check,
                                               std::unique_ptr<PreparedCheck> prepared) {
    const QString path = win::NewTempFile();
    std::unique_ptr<SheetStore> store;
    try {
        // A truncated or damaged file copies without complaint: SQLite's check of every
        // page and row finds it, on a thread of its own while the open goes on with the
        // copy and the checks of the contents below, which read only what SQLite reads
        // safely from any file. Whatever those find in a damaged file, the planner is told
        // it is damaged. A copy of the file's bytes is checked in the file itself, from
        // before the copy is made: its read lock, held to its end, keeps the file as the
        // copy takes it. A copy made through SQLite (of a file in write-ahead-log form) is
        // checked by its own connection alone, which holds its log.
        dao::DatabaseFileBytes bytes;
        std::unique_ptr<dao::SoundnessCheck> soundness;
        dao::ConnectionPtr held; // the read that kept the file as a prepared check read it
        if (prepared && prepared->bytes.holds(source)) {
            bytes = std::move(prepared->bytes);
            held = std::move(prepared->held);
            soundness = std::move(prepared->check);
        } else {
            bytes = dao::DatabaseFileBytes(source);
            if (bytes.isOpen())
                soundness = std::make_unique<dao::SoundnessCheck>(source);
        }
        prepared.reset();
        const bool copied = bytes.copyTo(source, path);
        if (held)
            held->execute(QStringLiteral("COMMIT")); // the copy holds what the check reads
        const dao::ConnectionPtr db = openWorkingFile(path);
        if (!copied) {
            soundness.reset();
            bytes.close();
            dao::copyDatabase(source, db);
            soundness = std::make_unique<dao::SoundnessCheck>(db, false);
        }
        try {
            // A file from outside is data: held against our own schema before any of its
            // tables is read, so that none of its triggers, views or other SQL ever runs.
            sheetSchema().prepareCopy(db, sourcePath);
            checkDeviceParts(db, sourcePath, sheetFileKind(role));
            db->execute(QStringLiteral("BEGIN"));
            createSheetTables(db); // tables an older file lacks
            db->execute(QStringLiteral("COMMIT"));
            checkSheetFields(db, sourcePath);
            store.reset(new SheetStore(db, path));
            store->loadForeignTables(sourcePath, role);
            store->checkKeys(sourcePath);
        } catch (...) {
            refuseDamaged(*soundness, sourcePath, role);
            throw;
        }
        store->m_checkedBytes = std::move(bytes);
        store->m_soundness = std::move(soundness);
        store->m_checkedFile = sourcePath;
        store->m_checkedRole = role;
        if (check == DamageCheck::Ended)
            store->requireSound();
    } catch (const vb::VbError &e) {
        store.reset();
        win::RemoveTempFile(path);
        // The working copy is what grows here, in the temporary folder, not the sheet.
        if (e.number() == vb::Err::DiskFull && e.source() != QLatin1String(kErrorSource))
            raiseFramework(errDiskFull,
                           QStringLiteral("The disk is full: the temporary folder %1 has no room for the "
                                          "working copy of %2.")
                               .arg(QFileInfo(path).absolutePath(), sourcePath));
        raiseSheetFileError(e, sourcePath, sheetFileKind(role));
    } catch (...) {
        store.reset();
        win::RemoveTempFile(path);
        throw;
    }
    return store;
}

void SheetStore::refuseDamaged(dao::SoundnessCheck &check, const QString &sourcePath, SheetFileRole role) {
    if (!check.sound())
        raiseFramework(errNotASheet,
                       QStringLiteral("The %1 %2 is damaged.").arg(sheetFileKind(role), sourcePath));
}

void SheetStore::requireSound() {
    if (!m_soundness)
        return;
    std::unique_ptr<dao::SoundnessCheck> check = std::move(m_soundness);
    try {
        refuseDamaged(*check, m_checkedFile, m_checkedRole);
    } catch (const vb::VbError &e) {
        check.reset();
        m_checkedBytes.close();
        raiseSheetFileError(e, m_checkedFile, sheetFileKind(m_checkedRole));
    }
    check.reset(); // the check's read lock goes first
    m_checkedBytes.close();
}

SheetStore::~SheetStore() {
    close();
}

void SheetStore::close() {
    m_soundness.reset(); // its connection reads the file to its end
    m_checkedBytes.close();
    m_idle.reset();
    if (!m_db)
        return;
    if (m_devices)
        m_devices->close();
    for (const RecordPtr &r : std::as_const(m_records))
        r->detach();
    m_records.clear();
    m_db->close();
    m_db.reset();
    win::RemoveTempFile(m_path);
}

void SheetStore::loadForeignTables(const QString &sourcePath, SheetFileRole role) {
    dao::Statement q =
        statement(QStringLiteral("SELECT TableName, KeyField FROM objectTables ORDER BY TableName"));
    while (q.step()) {
        const QString name = q.text(0), key = q.text(1);
        if (!isPlainIdentifier(name) || !isPlainIdentifier(key) || isSheetTableName(name))
            raiseFramework(errNotASheet, QStringLiteral("The %1 %2 names a table <%3> that it cannot hold.")
                                             .arg(sheetFileKind(role), sourcePath, name));
        // A table the file names but lacks is made empty, as a table of ours is; one
        // without the fields every record has cannot be read.
        const bool missing = dao::storedTableName(m_db, name).isEmpty();
        if (missing)
            createForeignTable(m_db, name, key);
        QStringList present;
        for (const dao::ColumnInfo &c : dao::tableColumns(m_db, dao::storedTableName(m_db, name)))
            present.append(c.name);
        for (const QString &field : {key, QStringLiteral("ExtraData"), QStringLiteral("Deleted")})
            if (!present.contains(field, Qt::CaseInsensitive))
                dao::raiseDamaged(sourcePath,
                                  QStringLiteral("its table <%1> has no field <%2>.").arg(name, field));
        dao::checkNumbersIn(m_db, name, {key, QStringLiteral("Deleted")}, sourcePath);
        ObjectTable &t = m_tables.emplace_back();
        t.name = name;
        t.key = key;
        t.kind = RecordKind::Foreign;
        if (missing)
            m_tablesMadeInTransaction.append(&t);
    }
}

void SheetStore::checkKeys(const QString &sourcePath) const {
    // Keys are whole numbers from 1 up that callers hold as 32-bit numbers, and the next
    // record of a table takes a key above the highest: one at the top of the range
    // leaves no room for it, and every later save of the design would fail on that.
    constexpr qint64 highest = 2147483647;
    QList<std::pair<QString, QString>> keyed;
    for (const ObjectTable &t : m_tables)
        keyed.append({t.name, t.key});
    keyed.append({QStringLiteral("portObjects"), QStringLiteral("PortID")});
    keyed.append({QStringLiteral("slotObjects"), QStringLiteral("SlotID")});
    keyed.append({QStringLiteral("pictures"), QStringLiteral("PictureID")});
    keyed.append({QStringLiteral("workorders"), QStringLiteral("WorkorderID")});
    keyed.append({QStringLiteral("workorderEntries"), QStringLiteral("EntryID")});
    keyed.append({QStringLiteral("protocolBindings"), QStringLiteral("BindingID")});
    for (const auto &[table, key] : keyed) {
        // Both names are plain identifiers: ours, or checked when the table became known.
        dao::Statement q(m_db,
                         QStringLiteral("SELECT \"%2\" FROM \"%1\" WHERE \"%2\" < 1 OR \"%2\" > ?1 LIMIT 1")
                             .arg(table, key));
        q.bind(1, highest);
        if (q.step())
            dao::raiseDamaged(sourcePath,
                              QStringLiteral("its table <%1> holds a record whose key (%2) is not "
                                             "one a record can have.")
                                  .arg(table, q.text(0)));
    }
    dao::Statement next(m_db, QStringLiteral("SELECT name, seq FROM sqlite_sequence WHERE seq > ?1 LIMIT 1"));
    next.bind(1, highest);
    if (next.step())
        dao::raiseDamaged(sourcePath,
                          QStringLiteral("its table <%1> has no room for another record.").arg(next.text(0)));
}

void SheetStore::beginWrite() {
    beginRead();
    if (!m_edited) {
        m_edited = true;
        m_openedAt = wallClockNow(); // cheap: one per user action
    }
    ++m_changes;
    if (++m_editsSinceCacheFit >= kEditsPerCacheFit)
        fitCacheToEdits();
}

void SheetStore::fitCacheToEdits() {
    // The edits held until the commit take their pages out of the cache's room: once they
    // fill it, every page read goes out to the file and is dropped at once, and a large
    // design's open read each page of its working copy some forty times. The cache grows
    // by what the edits hold, in whole steps of the unchanged pages' room (a few pragmas,
    // each kept), and shrinks again at the commit. It holds no more than heldEditsBytes()
    // of edits: past that they spill into the file.
    m_editsSinceCacheFit = 0;
    const qint64 wanted =
        std::min(m_db->bytesHeldByTransaction(), heldEditsBytes()) / 1024 + kUnchangedCacheKiB;
    if (wanted <= m_cacheKiB)
        return;
    m_cacheKiB = (wanted / kUnchangedCacheKiB + 1) * kUnchangedCacheKiB;
    m_db->execute(cacheSizePragma(m_cacheKiB));
}

void SheetStore::shrinkCache() {
    m_editsSinceCacheFit = 0;
    if (m_cacheKiB == kUnchangedCacheKiB)
        return;
    m_cacheKiB = kUnchangedCacheKiB;
    m_db->execute(cacheSizePragma(m_cacheKiB));
}

void SheetStore::beginRead() {
    // Reads join the working transaction too: outside one, SQLite opens and ends a
    // transaction of its own for every statement, and the working copy is ours alone.
    if (!inTransaction()) {
        shrinkCache(); // a transaction SQLite rolled back held edits too
        m_db->execute(QStringLiteral("BEGIN"));
        m_inTransaction = true;
        ++m_transactions;
        m_failuresAtBegin = m_db->lastRaised().serial;
        makeTablesAgain();
    }
    if (!m_commitPending)
        commitWhenIdle();
}

void SheetStore::commitWhenIdle(int delayMs) {
    // The working transaction ends when the program next waits for the user, so that a
    // write that SQLite answers by rolling back the whole transaction takes with it only
    // the action it belongs to, not every edit since the last save.
    if (!QCoreApplication::instance())
        return;
    if (!m_idle)
        m_idle = std::make_unique<QObject>();
    m_commitPending = true;
    QTimer::singleShot(delayMs, m_idle.get(), [this] {
        m_commitPending = false;
        if (!m_db)
            return;
        // The timer fires in any event loop, nested ones too (a modal dialog, a message
        // box, a progress loop), so it may come in the middle of a step. While the step's
        // savepoint is open it tries again a little later (at once would keep a nested
        // loop busy), so that the transaction does not stay open until the next edit.
        if (m_db->inSavepoint()) {
            commitWhenIdle(100);
            return;
        }
        // A commit writes every page the transaction touched: actions in quick succession
        // (another program's calls, a script) share one. The program waited, so what is
        // in the transaction now belongs to actions that ended.
        // One reading of the clock: a second one may lie past the first's due time, and
        // a timer given a negative delay never fires, which would end the commits at a wait.
        const qint64 now = monotonicMs();
        const qint64 due = m_lastIdleCommit + idleCommitSpacing();
        if (m_lastIdleCommit > 0 && now < due && inTransaction()) {
            if (m_edited) // a transaction of reads alone holds nothing to lose
                m_holdsEndedActions = true;
            commitWhenIdle(int(due - now) + 1);
            return;
        }
        m_lastIdleCommit = std::max<qint64>(now, 1);
        m_actionPartlyCommitted = false; // the program waited: its action has ended
        commitLogged();
    });
}

void SheetStore::commitLogged() {
    if (!m_db || m_db->inSavepoint())
        return;
    try {
        commit();
    } catch (const vb::VbError &e) {
        // Nobody waits for this commit: the log keeps its failure. A transaction still
        // open keeps its edits for the next save, which reports what fails; one that
        // SQLite rolled back is kept for that save by commit.
        kvcomm::KVLogAppError(2, 0,
                              QStringLiteral("commit of the working copy %1 failed -- error %2: %3")
                                  .arg(m_path)
                                  .arg(e.number())
                                  .arg(e.description()));
    } catch (...) {
        kvcomm::KVLogAppError(2, 0, QStringLiteral("commit of the working copy %1 failed").arg(m_path));
    }
}

void SheetStore::makeTablesAgain() {
    if (m_tablesToMakeAgain.isEmpty())
        return;
    if (!m_edited) {
        m_edited = true;
        m_openedAt = wallClockNow();
    }
    ++m_changes;
    for (ObjectTable *t : std::as_const(m_tablesToMakeAgain)) {
        createForeignTable(m_db, t->name, t->key);
        m_tablesMadeInTransaction.append(t);
    }
    m_tablesToMakeAgain.clear();
}

void SheetStore::makeRoomToHold(qint64 bytes) {
    if (!m_edited || !inTransaction() || m_db->inSavepoint())
        return;
    const qint64 held = m_db->bytesHeldByTransaction();
    if (held > 0 && held + bytes > heldEditsBytes()) {
        commit();
        // The action goes on past what is committed: a rollback now takes part of it.
        m_actionPartlyCommitted = true;
    }
}

void SheetStore::commit() {
    if (!m_tablesToMakeAgain.isEmpty())
        beginRead(); // a copy of the sheet without them could not be read
    try {
        // Rows of an action taken back never reach the file with the edits around them; any
        // that cannot be removed now are committed with them, and removed after.
        removeTakenBackMadeInTransaction();
    } catch (const vb::VbError &e) {
        logTakenBackKept(e);
    }
    if (inTransaction())
        commitWorkingTransaction();
    removeCommittedTakenBack();
}

void SheetStore::commitWorkingTransaction() {
    try {
        // A full disk fails here, before the COMMIT, with every edit still in the transaction.
        m_db->reserveForCommit();
        m_db->execute(QStringLiteral("COMMIT"));
        ++m_commits;
        m_holdsEndedActions = false;
        m_edited = false;
        m_tablesMadeInTransaction.clear();
        m_picturesInTransaction.clear();
        shrinkCache();
    } catch (const vb::VbError &e) {
        // Left open, the transaction holds ended actions (a commit comes at a wait or a
        // save): a later write that SQLite rolls back takes them, and the next save says so.
        if (m_edited && m_db->inTransaction())
            m_holdsEndedActions = true;
        try {
            raiseSheetFileError(e, m_path); // named, since its disk may not be the design's
        } catch (const vb::VbError &own) {
            if (!m_db->inTransaction() && m_lost.number == 0)
                m_lost = {own.number(), own.description(), m_openedAt};
            throw;
        }
    }
    m_inTransaction = false;
}

void SheetStore::raiseLostEdits() {
    if (m_db)
        inTransaction(); // sees a rollback that SQLite made on its own
    if (m_lost.number == 0)
        return;
    const LostEdits lost = std::exchange(m_lost, {});
    raiseFramework(lost.number,
                   QStringLiteral("The edits made to the design sheet since %1 could not be kept "
                                  "and are not saved: %2 Check the design before saving it again.")
                       .arg(QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(lost.since).time(),
                                                       QLocale::ShortFormat),
                            lost.description));
}

SheetStore::LostEdits SheetStore::whyTheRollbackCame() {
    LostEdits lost{errDeviceIo, QStringLiteral("A write to the working copy failed and took them with it."),
                   m_openedAt};
    const dao::Connection::RaisedError &why = m_db->lastRaised();
    if (why.serial <= m_failuresAtBegin)
        return lost; // none of this transaction's writes was refused
    try {
        raiseSheetFileError(vb::VbError(why.number, why.description, why.source), m_path);
    } catch (const vb::VbError &own) {
        lost.number = own.number();
        lost.description = own.description();
    }
    return lost;
}

bool SheetStore::inTransaction() {
    const bool open = m_db->inTransaction();
    if (m_inTransaction && !open) {
        // SQLite ended the transaction on its own after a failed write (out of memory,
        // a disk error) and rolled it back: values read before may no longer be there, and
        // what was worked out from the sheet's edition no longer holds.
        // The failed write's caller hears of its own action; actions that had ended and
        // waited for their commit are gone too, and so are the tables made in it, which
        // outlive any one action, and the part of an action that came after a commit made
        // in its middle: the next save says so, in the failed write's words. An action
        // whose rows are noted has that part alone in the transaction after such a commit:
        // its take-back removes the rest, and only an action that ends whole tells of it.
        // Every action under way lost what it made since its last commit, and ends.
        const bool actionsAlone = !m_actions.empty() && m_commits != m_actions.front().commitsAtStart &&
                                  m_tablesMadeInTransaction.isEmpty();
        const LostEdits why = whyTheRollbackCame();
        for (ActionRows &action : m_actions)
            if (action.rolledBack.number == 0)
                action.rolledBack = why;
        if ((m_holdsEndedActions || m_actionPartlyCommitted || !m_tablesMadeInTransaction.isEmpty()) &&
            m_lost.number == 0) {
            m_lost = why;
            if (actionsAlone) {
                const LostEdits lost = std::exchange(m_lost, {});
                if (m_actions.front().lost.number == 0)
                    m_actions.front().lost = lost;
            }
        }
        forgetWhatTheRollbackTook();
    }
    return open;
}

void SheetStore::forgetWhatTheRollbackTook() {
    m_inTransaction = false;
    ++m_changes;
    m_actionPartlyCommitted = false;
    m_tablesToMakeAgain.append(m_tablesMadeInTransaction);
    m_tablesMadeInTransaction.clear();
    m_holdsEndedActions = false;
    forgetPropertiesAhead();
    ++m_removals;
    m_edited = false;
    for (const RecordPtr &r : std::as_const(m_records))
        r->forgetValues();
    if (m_devices)
        m_devices->forgetCached();
    // The rows actions made in the transaction are gone, and their keys free for rows made
    // later: no take-back may remove those.
    const auto madeInIt = [this](const MadeRow &row) {
        if (row.transaction != m_transactions)
            return false;
        if (row.table)
            forgetRecord(*row.table, row.key);
        return true;
    };
    for (ActionRows &action : m_actions)
        std::erase_if(action.made, madeInIt);
    std::erase_if(m_takenBack, madeInIt);
    m_picturesRolledBack.insert(m_picturesRolledBack.end(), m_picturesInTransaction.cbegin(),
                                m_picturesInTransaction.cend());
    m_picturesInTransaction.clear();
}

qint64 SheetStore::lastInsertId() const {
    return m_db->lastInsertId();
}

DeviceStore &SheetStore::devices() {
    if (!m_db)
        raiseFramework(errObjectGone, QStringLiteral("The design sheet is closed."));
    if (!m_devices)
        m_devices = std::make_shared<DeviceStore>(this);
    return *m_devices;
}

dao::Statement SheetStore::statement(const QString &sql) {
    if (!m_db)
        raiseFramework(errObjectGone, QStringLiteral("The design sheet is closed."));
    beginRead();
    return dao::Statement(m_db, sql);
}

dao::Statement SheetStore::statement(const char *pattern, const ObjectTable &table) {
    // Made once per pattern and table: a walk of a set runs these per record.
    const auto key = qMakePair(pattern, &table);
    auto it = m_tableSql.constFind(key);
    if (it == m_tableSql.constEnd())
        it = m_tableSql.insert(key, tableSql(pattern, table));
    return statement(*it);
}

ObjectTable &SheetStore::table(RecordKind kind) {
    for (ObjectTable &t : m_tables)
        if (t.kind == kind)
            return t;
    Q_UNREACHABLE();
}

ObjectTable &SheetStore::foreignTable(const QString &name, const QString &keyField) {
    for (ObjectTable &t : m_tables) {
        if (foldName(t.name) != foldName(name))
            continue;
        if (t.kind != RecordKind::Foreign || foldName(t.key) != foldName(keyField))
            raiseFramework(vb::Err::InvalidCall,
                           QStringLiteral("Table %1 exists with another key than %2.").arg(name, keyField));
        return t;
    }
    if (!isPlainIdentifier(name) || !isPlainIdentifier(keyField) || isSheetTableName(name))
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("<%1> with key <%2> is not a usable table name.").arg(name, keyField));
    beginWrite();
    createForeignTable(m_db, name, keyField);
    ObjectTable &t = m_tables.emplace_back();
    t.name = name;
    t.key = keyField;
    t.kind = RecordKind::Foreign;
    m_tablesMadeInTransaction.append(&t);
    return t;
}

QList<ObjectTable *> SheetStore::objectTables() {
    QList<ObjectTable *> all;
    for (ObjectTable &t : m_tables)
        all.append(&t);
    return all;
}

namespace {
// A record made in one allocation with the count of its owners, where a record made alone
// and then handed to a shared pointer took a second allocation for the count: a sheet holds
// a record for each of its tens of thousands of rows. It only opens the record's own
// constructor, which the sheet alone calls, to make_shared.
template <class Record> class SharedRecord final : public Record {
public:
    SharedRecord(SheetStore *store, ObjectTable *table, qint64 key, DeletionState state)
        : Record(store, table, key, state) {}
};

template <class Record> RecordPtr made(SheetStore *store, ObjectTable &t, qint64 key, DeletionState state) {
    return std::make_shared<SharedRecord<Record>>(store, &t, key, state);
}
} // namespace

RecordPtr SheetStore::makeRecord(ObjectTable &t, qint64 key, DeletionState state) {
    switch (t.kind) {
    case RecordKind::Device:
        return made<FrameworkDevice>(this, t, key, state);
    case RecordKind::Media:
        return made<FrameworkMedia>(this, t, key, state);
    case RecordKind::Aggregate:
        return made<FrameworkAggregate>(this, t, key, state);
    case RecordKind::Collection:
        return made<CollectionRecord>(this, t, key, state);
    case RecordKind::Foreign:
        break;
    }
    return made<FrameworkForeignObject>(this, t, key, state);
}

RecordPtr SheetStore::record(ObjectTable &t, qint64 key) {
    const auto id = qMakePair(static_cast<const ObjectTable *>(&t), key);
    if (const auto it = m_records.constFind(id); it != m_records.constEnd())
        return *it;
    dao::Statement q = statement("SELECT Deleted FROM \"%1\" WHERE \"%2\" = ?1", t);
    q.bind(1, key);
    const bool found = q.step();
    const bool deleted = found && q.int64(0) != 0;
    q.reset();
    if (!found)
        return nullptr;
    RecordPtr r(makeRecord(t, key, deleted ? DeletionState::Deleted : DeletionState::Live));
    m_records.insert(id, r);
    return r;
}

RecordPtr SheetStore::liveRecord(ObjectTable &t, qint64 key) {
    RecordPtr r = record(t, key);
    return r && !r->isDeleted() ? r : nullptr;
}

RecordPtr SheetStore::walkedRecord(ObjectTable &t, qint64 key, quint64 removalsThen) {
    if (removals() != removalsThen)
        return liveRecord(t, key);
    // Still live, unless deleted through its record since: no need to ask the row.
    const auto id = qMakePair(static_cast<const ObjectTable *>(&t), key);
    if (const auto it = m_records.constFind(id); it != m_records.constEnd())
        return (*it)->isDeleted() ? nullptr : *it;
    RecordPtr r(makeRecord(t, key, DeletionState::Live));
    m_records.insert(id, r);
    return r;
}

RecordPtr SheetStore::createRecord(ObjectTable &t) {
    beginWrite();
    statement("INSERT INTO \"%1\" DEFAULT VALUES", t).run();
    const qint64 key = lastInsertId();
    RecordPtr r(makeRecord(t, key, DeletionState::Live));
    r->m_complete = true; // a new record has no properties yet
    m_records.insert(qMakePair(static_cast<const ObjectTable *>(&t), key), r);
    noteMade(&t, key);
    return r;
}

void SheetStore::forgetRecord(ObjectTable &t, qint64 key) {
    ++m_removals; // its row went with a rolled-back step
    // What the runs read ahead took of the row within the step went with it, and a row
    // made later may take its key.
    if (const auto ahead = m_ahead.find(&t); ahead != m_ahead.end()) {
        if (PropertyValues *values = ahead->second.valuesOf(key))
            values->clear();
    }
    if (const auto ahead = m_extraDataAhead.find(&t); ahead != m_extraDataAhead.end())
        ahead->byKey.remove(key);
    if (const RecordPtr r = m_records.take(qMakePair(static_cast<const ObjectTable *>(&t), key)))
        r->detach();
}

QList<qint64> SheetStore::liveKeys(ObjectTable &t) {
    dao::Statement q = statement("SELECT \"%2\" FROM \"%1\" WHERE Deleted = 0 ORDER BY \"%2\"", t);
    QList<qint64> keys;
    while (q.step())
        keys.append(q.int64(0));
    q.reset();
    return keys;
}

int SheetStore::liveCount(ObjectTable &t) {
    dao::Statement q = statement("SELECT COUNT(*) FROM \"%1\" WHERE Deleted = 0", t);
    q.step();
    const int n = int(q.int64(0));
    q.reset();
    return n;
}

QString SheetStore::readProperty(const ObjectTable &t, qint64 key, const QString &name) {
    // A walk that asks one property of each record (is it on screen, in which window)
    // takes it from the run read ahead, as a walk that reads all of them does.
    if (PropertiesAhead &ahead = m_ahead[&t]; walkReaches(t, key, ahead))
        return ahead.valuesOf(key)->find(name).value_or(QString());
    static const QString sql = QStringLiteral(
        "SELECT Value FROM namedProperties WHERE ObjectTable = ?1 AND ObjectID = ?2 AND Name = ?3");
    dao::Statement q = statement(sql);
    q.bind(1, t.name).bind(2, key).bind(3, name);
    const QString value = q.step() ? q.text(0) : QString();
    q.reset();
    return value;
}

bool SheetStore::walkReaches(const ObjectTable &t, qint64 key, PropertiesAhead &ahead) {
    bool inRun = key >= ahead.first && key <= ahead.last && !ahead.gone.contains(key);
    if (!inRun && continuesWalk(ahead.lastAsked, key)) {
        readPropertiesAhead(t, key, ahead);
        inRun = true;
    }
    ahead.lastAsked = key;
    return inRun;
}

PropertyValues SheetStore::readAllProperties(const ObjectTable &t, qint64 key) {
    PropertiesAhead &ahead = m_ahead[&t];
    if (walkReaches(t, key, ahead)) {
        ahead.gone.insert(key);
        return std::move(*ahead.valuesOf(key));
    }
    dao::Statement q =
        statement("SELECT Name, Value FROM namedProperties WHERE ObjectTable = ?1 AND ObjectID = ?2");
    q.bind(1, t.name).bind(2, key);
    PropertyValues::Builder all;
    while (q.step())
        addProperty(all, q, 0);
    q.reset();
    return all.take();
}

void SheetStore::addProperty(PropertyValues::Builder &values, const dao::Statement &q, int nameColumn) {
    // Names and values are ASCII nearly always, and packed as SQLite holds them.
    const std::optional<QLatin1StringView> asciiName = q.asciiText(nameColumn);
    const std::optional<QLatin1StringView> asciiValue = q.asciiText(nameColumn + 1);
    const QString name = asciiName ? QString() : q.text(nameColumn);
    const QString value = asciiValue ? QString() : q.text(nameColumn + 1);
    values.add(asciiName ? QAnyStringView(*asciiName) : QAnyStringView(name),
               asciiValue ? QAnyStringView(*asciiValue) : QAnyStringView(value));
}

void SheetStore::readPropertiesAhead(const ObjectTable &t, qint64 first, PropertiesAhead &ahead) {
    ahead.byKey.clear();
    ahead.byKey.resize(size_t(kKeysAhead));
    ahead.gone.clear();
    ahead.first = first;
    ahead.last = first + kKeysAhead - 1;
    // In key order, each record's rows together: the table's own order.
    dao::Statement q = statement("SELECT ObjectID, Name, Value FROM namedProperties "
                                 "WHERE ObjectTable = ?1 AND ObjectID BETWEEN ?2 AND ?3 ORDER BY ObjectID");
    q.bind(1, t.name).bind(2, ahead.first).bind(3, ahead.last);
    PropertyValues::Builder values;
    qint64 key = first;
    const auto keep = [&] {
        if (!values.isEmpty())
            *ahead.valuesOf(key) = values.take();
    };
    while (q.step()) {
        if (const qint64 next = q.int64(0); next != key) {
            keep();
            key = next;
        }
        addProperty(values, q, 1);
    }
    keep();
    q.reset();
}

void SheetStore::writeProperty(const ObjectTable &t, qint64 key, const QString &name, const QString &value) {
    beginWrite();
    if (const auto ahead = m_ahead.find(&t); ahead != m_ahead.end()) {
        if (PropertyValues *values = ahead->second.valuesOf(key))
            values->clear();
        ahead->second.gone.insert(key);
    }
    // The table has no triggers (SheetStore.h): nothing else changes with it.
    const qint64 changesBefore = m_db->totalChanges();
    if (value.isEmpty()) {
        dao::Statement del =
            statement("DELETE FROM namedProperties WHERE ObjectTable = ?1 AND ObjectID = ?2 AND Name = ?3");
        del.bind(1, t.name).bind(2, key).bind(3, name).run();
    } else {
        dao::Statement put =
            statement("INSERT INTO namedProperties (ObjectTable, ObjectID, Name, Value) "
                      "VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO UPDATE SET Value = excluded.Value");
        put.bind(1, t.name).bind(2, key).bind(3, name).bind(4, value).run();
    }
    m_changesBesideDevices += m_db->totalChanges() - changesBefore;
}

QString SheetStore::readExtraData(ObjectTable &t, qint64 key) {
    // A walk that asks each record its back reference (an open, which points each record
    // at its item) takes it from the run read ahead, as it takes the records' properties.
    ExtraDataAhead &ahead = m_extraDataAhead[&t];
    bool inRun = key >= ahead.first && key <= ahead.last;
    if (!inRun && continuesWalk(ahead.lastAsked, key)) {
        ahead.byKey.clear();
        ahead.first = key;
        ahead.last = key + kKeysAhead - 1;
        dao::Statement q =
            statement("SELECT \"%2\", ExtraData FROM \"%1\" WHERE \"%2\" BETWEEN ?1 AND ?2", t);
        q.bind(1, ahead.first).bind(2, ahead.last);
        while (q.step())
            ahead.byKey.insert(q.int64(0), q.text(1));
        q.reset();
        inRun = true;
    }
    ahead.lastAsked = key;
    if (inRun)
        return ahead.byKey.value(key);
    dao::Statement q = statement("SELECT ExtraData FROM \"%1\" WHERE \"%2\" = ?1", t);
    q.bind(1, key);
    const QString value = q.step() ? q.text(0) : QString();
    q.reset();
    return value;
}

void SheetStore::writeExtraData(ObjectTable &t, qint64 key, const QString &value) {
    beginWrite();
    const QString stored = value.isNull() ? QStringLiteral("") : value;
    const qint64 changesBefore = m_db->totalChanges();
    statement("UPDATE \"%1\" SET ExtraData = ?2 WHERE \"%2\" = ?1", t).bind(1, key).bind(2, stored).run();
    // The tables of records have triggers on a deletion only (SheetStore.h): an update
    // changes its row alone.
    if (t.kind != RecordKind::Device)
        m_changesBesideDevices += m_db->totalChanges() - changesBefore;
    // A row made since the run was read falls inside it too; a key without a row keeps
    // none, as the file holds none.
    const bool rowHeld = m_db->changes() > 0;
    if (const auto ahead = m_extraDataAhead.find(&t);
        ahead != m_extraDataAhead.end() && key >= ahead->first && key <= ahead->last) {
        if (rowHeld)
            ahead->byKey.insert(key, stored);
        else
            ahead->byKey.remove(key);
    }
}

void SheetStore::markDeleted(ObjectTable &t, qint64 key, bool deleted) {
    beginWrite();
    statement("UPDATE \"%1\" SET Deleted = ?2 WHERE \"%2\" = ?1", t)
        .bind(1, key)
        .bind(2, qint64(deleted ? 1 : 0))
        .run();
}

void SheetStore::destroy(ObjectTable &t, qint64 key) {
    beginWrite();
    forgetPropertiesAhead(); // a device's media go with it, and their properties
    ++m_removals;
    deleteObjectRow(m_db, t, key);
    m_records.remove(qMakePair(static_cast<const ObjectTable *>(&t), key));
    // The row's triggers removed what hung on it (ports, slots, media ends): read again.
    if (m_devices && (t.kind == RecordKind::Device || t.kind == RecordKind::Media))
        m_devices->forgetCached();
}

void deleteObjectRow(const dao::ConnectionPtr &db, const ObjectTable &t, qint64 key) {
    dao::Statement(db, QStringLiteral("DELETE FROM namedProperties WHERE ObjectTable = ?1 AND ObjectID = ?2"))
        .bind(1, t.name)
        .bind(2, key)
        .run();
    dao::Statement(db, QStringLiteral("DELETE FROM storedFiles WHERE ObjectTable = ?1 AND ObjectID = ?2"))
        .bind(1, t.name)
        .bind(2, key)
        .run();
    dao::Statement(db, tableSql("DELETE FROM \"%1\" WHERE \"%2\" = ?1", t)).bind(1, key).run();
}

void dropDeletedObjects(const dao::ConnectionPtr &db, const QList<ObjectTable *> &tables) {
    for (const ObjectTable *t : tables) {
        // One pass over the table finds its deleted rows: a save where nothing is deleted
        // reads each table once and writes nothing.
        QList<qint64> keys;
        {
            dao::Statement q(
                db, QStringLiteral("SELECT \"%2\" FROM \"%1\" WHERE Deleted <> 0").arg(t->name, t->key));
            while (q.step())
                keys.append(q.int64(0));
            q.reset();
        }
        for (const qint64 key : std::as_const(keys))
            deleteObjectRow(db, *t, key);
    }
}

} // namespace kvf::detail
