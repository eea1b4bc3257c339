// ChangeSet.cpp - all of an editor's writes, or none.
#include "design/dialogs/ChangeSet.h"

#include "foundation/Log.h"
#include "platform/vb/VbError.h"

#include <exception>

namespace kvdesign {

void ChangeSet::add(std::function<void()> apply, std::function<void()> undo) {
    m_changes.append({std::move(apply), std::move(undo)});
}

bool ChangeSet::applyAll(QString &error) {
    qsizetype done = 0;
    try {
        for (; done < m_changes.size(); ++done)
            m_changes[done].apply();
        return true;
    } catch (const vb::VbError &e) {
        error = e.description();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    while (done-- > 0) {
        try {
            m_changes[done].undo();
        } catch (const std::exception &e) {
            // The old value was read from the same object a moment ago; if even it is
            // refused, say so in the log: the user has been told nothing was changed.
            kv::LogMessage(QStringLiteral("An editor could not put a value back: %1")
                               .arg(QString::fromLocal8Bit(e.what())));
        }
    }
    return false;
}

} // namespace kvdesign
