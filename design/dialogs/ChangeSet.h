// ChangeSet.h - the writes an editor makes when the user keeps its changes, applied in
// one step: when the framework refuses one of them, those already made are undone in
// reverse order, so the object is left as it was.
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace kvdesign {

class ChangeSet {
public:
    // A write and the write that undoes it.
    void add(std::function<void()> apply, std::function<void()> undo);
    bool isEmpty() const { return m_changes.isEmpty(); }
    // All writes, or none: false with the framework's description in error when one failed.
    bool applyAll(QString &error);

private:
    struct Change {
        std::function<void()> apply, undo;
    };
    QList<Change> m_changes;
};

} // namespace kvdesign
