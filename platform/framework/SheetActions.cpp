// SheetActions.cpp - an action that is whole or taken back (a paste, a drop): the rows it
// makes, noted as they are made; a rollback of SQLite's own that took part of it; and its
// take-back, which leaves none of its rows in the working copy whatever it committed on
// the way.
//
// An action that stores large pictures commits in its middle (makeRoomToHold), and a full
// disk may stop it after that. The part after the last such commit is all the working
// transaction holds: a rollback takes it without writing anything. Removing it row by row
// instead would read and change pages beside the edits the engine holds in memory, which
// can make it spill those edits into the file first, onto the full disk; SQLite then rolls
// the whole transaction back, removals made so far included.
//
// What the commits wrote is removed with no working transaction open, in transactions of
// its own that each commit once they hold heldEditsBytes() of changed pages: a page a
// removal frees is overwritten (SQLite's secure delete, on in Debian's build), and its old
// content waits in the in-memory journal until the commit, so that removing in one
// transaction all that an action committed would need as much of the engine's memory.
// A removal that still fails takes nothing but removals with it; its rows wait for the
// next commit, and every copy of the working copy leaves them out meanwhile.
#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetStore.h"

#include "platform/common/Log.h"
#include "platform/framework/DeviceStore.h"

#include <algorithm>
#include <sqlite3.h>

namespace kvf::detail {

void SheetStore::beginAction() {
    ActionRows &action = m_actions.emplace_back();
    action.commitsAtStart = m_commits;
}

void SheetStore::endAction() {
    if (m_actions.empty())
        return;
    ActionRows ended = std::move(m_actions.back());
    m_actions.pop_back();
    if (!m_actions.empty()) {
        // The action it was part of takes them back with its own.
        std::vector<MadeRow> &into = m_actions.back().made;
        into.insert(into.end(), ended.made.cbegin(), ended.made.cend());
    } else if (ended.lost.number != 0 && m_lost.number == 0) {
        m_lost = ended.lost;
    }
}

void SheetStore::raiseIfActionRolledBack() {
    dropValuesOfARollback();
    if (m_actions.empty() || m_actions.back().rolledBack.number == 0)
        return;
    const LostEdits &why = m_actions.back().rolledBack;
    raiseFramework(why.number, why.description);
}

void SheetStore::noteMade(ObjectTable *table, qint64 key) {
    if (!m_actions.empty())
        m_actions.back().made.push_back({table, key, m_transactions});
}

QList<int> SheetStore::takeBackAction() {
    if (m_actions.empty() || !m_db)
        return {};
    // After a commit in the action's middle, the working transaction holds none but its
    // rows: whatever it is part of was committed before.
    const bool partlyCommitted = m_commits != m_actions.back().commitsAtStart;
    try {
        if (partlyCommitted && inTransaction() && !m_db->inSavepoint()) {
            m_db->execute(QStringLiteral("ROLLBACK"));
            forgetWhatTheRollbackTook();
        }
    } catch (const vb::VbError &e) {
        // The removals below take the rows out of the open transaction instead.
        kvcomm::KVLogAppError(2, 0,
                              QStringLiteral("rollback of an action in %1 failed -- error %2: %3")
                                  .arg(m_path)
                                  .arg(e.number())
                                  .arg(e.description()));
    }
    inTransaction(); // sees a rollback of SQLite's own, which took rows of the action too
    const std::vector<MadeRow> made = std::move(m_actions.back().made);
    m_actions.pop_back();

    QList<int> pictures;
    for (auto row = made.crbegin(); row != made.crend(); ++row) {
        m_takenBack.push_back(*row);
        if (!row->table)
            pictures.append(int(row->key));
    }
    try {
        // Rows made in the working transaction, with the edits of actions before it:
        // their commit comes when the program waits, as theirs would have.
        removeTakenBackMadeInTransaction();
    } catch (const vb::VbError &e) {
        logTakenBackKept(e);
    }
    removeCommittedTakenBack();
    return pictures;
}

void SheetStore::removeTakenBackMadeInTransaction() {
    if (!inTransaction())
        return;
    const auto madeInIt = [this](const MadeRow &row) { return row.transaction == m_transactions; };
    if (std::none_of(m_takenBack.cbegin(), m_takenBack.cend(), madeInIt))
        return;
    beginWrite();
    // Again at each commit until all are gone: removing a row that is gone changes nothing.
    for (const MadeRow &row : m_takenBack) {
        if (!madeInIt(row))
            continue;
        removeRow(m_db, row);
        letGoOfTakenBack(row);
    }
    std::erase_if(m_takenBack, madeInIt);
}

void SheetStore::removeCommittedTakenBack() {
    if (m_takenBack.empty() || !m_db || inTransaction() || m_db->inSavepoint())
        return;
    size_t gone = 0; // rows at the front of m_takenBack removed for good
    const auto committed = [&](size_t removed) {
        for (; gone < removed; ++gone)
            letGoOfTakenBack(m_takenBack[gone]);
    };
    try {
        m_db->execute(QStringLiteral("BEGIN"));
        removeRowsInSteps(m_db, m_takenBack, committed);
        m_db->execute(QStringLiteral("COMMIT"));
        committed(m_takenBack.size());
    } catch (const vb::VbError &e) {
        if (m_db->inTransaction()) // the failure is the one to tell of
            sqlite3_exec(m_db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        logTakenBackKept(e);
    }
    m_takenBack.erase(m_takenBack.begin(), m_takenBack.begin() + qsizetype(gone));
}

void SheetStore::logTakenBackKept(const vb::VbError &why) const {
    kvcomm::KVLogAppError(
        2, 0,
        QStringLiteral("the rows of an action taken back stay in %1 for now -- error %2: %3")
            .arg(m_path)
            .arg(why.number())
            .arg(why.description()));
}

void SheetStore::leaveOutTakenBack(const dao::ConnectionPtr &db) const {
    removeRowsInSteps(db, m_takenBack, {});
}

void SheetStore::removeRowsInSteps(const dao::ConnectionPtr &db, const std::vector<MadeRow> &rows,
                                   const std::function<void(size_t)> &committed) {
    const qint64 step = heldEditsBytes();
    for (size_t i = 0; i < rows.size(); ++i) {
        removeRow(db, rows[i]);
        if (i + 1 < rows.size() && db->bytesHeldByTransaction() >= step) {
            db->execute(QStringLiteral("COMMIT"));
            if (committed)
                committed(i + 1);
            db->execute(QStringLiteral("BEGIN"));
        }
    }
}

void SheetStore::removeRow(const dao::ConnectionPtr &db, const MadeRow &row) {
    if (!row.table) {
        dao::Statement(db, QStringLiteral("DELETE FROM pictures WHERE PictureID = ?1"))
            .bind(1, row.key)
            .run();
        return;
    }
    deleteObjectRow(db, *row.table, row.key);
}

void SheetStore::letGoOfTakenBack(const MadeRow &row) {
    ++m_removals;
    if (!row.table) {
        std::erase(m_picturesInTransaction, int(row.key));
        return;
    }
    forgetPropertiesAhead();
    // Gone for good: its object says so to whoever still holds it.
    if (const RecordPtr r = m_records.take(qMakePair(static_cast<const ObjectTable *>(row.table), row.key)))
        r->destroyed();
    // The row's triggers removed what hung on it (ports, slots, media ends).
    if (m_devices && (row.table->kind == RecordKind::Device || row.table->kind == RecordKind::Media))
        m_devices->forgetCached();
}

} // namespace kvf::detail
