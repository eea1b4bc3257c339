// SheetActions.cpp - an action that is whole or taken back (a paste, a drop): the rows it
// makes, noted as they are made, and its take-back, which leaves none of them in the
// working copy whatever the action committed on the way.
//
// An action that stores large pictures commits in its middle (makeRoomToHold), and a full
// disk may stop it after that. The part after the last such commit is all the working
// transaction holds: a rollback takes it without writing anything. Removing it row by row
// instead would read and change pages beside the edits the engine holds in memory, which
// can make it spill those edits into the file first, onto the full disk; SQLite then rolls
// the whole transaction back, removals made so far included. What the commits wrote is
// removed in a transaction of its own and committed at once: removals free pages and need
// no room. Rows that still cannot be removed wait for the next commit (commit), which no
// save passes before they are gone.
#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetStore.h"

#include "platform/common/Log.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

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
    if (m_takenBackSince == 0)
        m_takenBackSince = wallClockNow();
    try {
        // Without a commit in its middle the action's rows were all in the open
        // transaction, with the edits of actions before it: their commit comes when the
        // program waits, as theirs would have.
        if (partlyCommitted)
            commit(); // which removes them first
        else
            removeTakenBack();
    } catch (const vb::VbError &e) {
        kvcomm::KVLogAppError(
            2, 0,
            QStringLiteral("the rows of an action taken back stay in %1 for now -- error %2: %3")
                .arg(m_path)
                .arg(e.number())
                .arg(e.description()));
    }
    return pictures;
}

void SheetStore::removeTakenBack() {
    // Again at each commit until one keeps the removals: a rollback may have taken them.
    // Removing a row that is gone changes nothing.
    if (m_takenBack.empty())
        return;
    beginWrite();
    for (const MadeRow &row : m_takenBack) {
        if (!row.table) {
            statement(QStringLiteral("DELETE FROM pictures WHERE PictureID = ?1")).bind(1, row.key).run();
            continue;
        }
        // Gone for good: its object says so to whoever still holds it.
        if (const RecordPtr r =
                m_records.value(qMakePair(static_cast<const ObjectTable *>(row.table), row.key)))
            r->destroyed();
        destroy(*row.table, row.key);
    }
}

void SheetStore::raiseIfTakenBackKept(const vb::VbError &own) {
    if (std::none_of(m_takenBack.cbegin(), m_takenBack.cend(),
                     [this](const MadeRow &row) { return row.transaction != m_transactions; }))
        return;
    const QString since = QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(m_takenBackSince).time(),
                                                     QLocale::ShortFormat);
    raiseFramework(own.number(),
                   QStringLiteral("What was taken back at %1 could not yet be removed from the "
                                  "working copy of the design sheet, and the sheet is not saved "
                                  "while it is there: %2")
                       .arg(since, own.description()));
}

} // namespace kvf::detail
