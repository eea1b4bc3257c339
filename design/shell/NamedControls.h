// NamedControls.h - controls made with their names, as the shell's dialogs name them:
// "Text1", or an element of a control array such as "Command1(2)".
#pragma once

#include "foundation/PlainLabels.h"

#include <QLatin1String>
#include <QString>
#include <QWidget>

namespace kvdesign {

// A label shows plain text (foundation/PlainLabels.h).
template <typename Control> Control *named(QWidget *parent, const QString &name) {
    auto *control = kv::ShowingPlainText(new Control(parent));
    control->setObjectName(name);
    return control;
}

inline QString indexed(const char *base, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

} // namespace kvdesign
