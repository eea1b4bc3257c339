// NamedControls.h - controls made with their names, as the shell's dialogs name them:
// "Text1", or an element of a control array such as "Command1(2)".
#pragma once

#include <QLatin1String>
#include <QString>
#include <QWidget>
#include <type_traits>

class QLabel;

namespace kvdesign {

// A label shows its text as plain text, never as rich text, which loads the pictures an
// <img> names.
template <typename Control> Control *named(QWidget *parent, const QString &name) {
    auto *control = new Control(parent);
    control->setObjectName(name);
    if constexpr (std::is_base_of_v<QLabel, Control>)
        control->setTextFormat(Qt::PlainText);
    return control;
}

inline QString indexed(const char *base, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

} // namespace kvdesign
