// HelperRestore.h - the helper windows of the last run brought back at start: each saved
// layout line goes to the kind of window it names, which opens a window and hands it
// the line; a kind no window of the program has is skipped.
#pragma once

#include "design/palettes/HelperLayout.h"

#include <QList>
#include <QString>
#include <functional>

namespace kvdesign {

class HelperKinds {
public:
    // Opens a window of the kind for a saved line (parsed, and as it was saved).
    using Restore = std::function<void(const HelperLayout &parsed, const QString &layout)>;

    // The type is a form name ("frmDvcDatabase"), compared without regard to case.
    void add(const QString &type, Restore restore);
    bool knows(const QString &type) const;
    // False when no kind takes the line's type.
    bool restore(const QString &layout) const;

private:
    QList<std::pair<QString, Restore>> m_kinds;
};

// Restores the lines in order. A line that fails is logged and the next one goes on, so
// one damaged entry never costs the others.
void restoreHelperLayouts(const QStringList &layouts, const HelperKinds &kinds);

} // namespace kvdesign
