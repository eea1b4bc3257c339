// PlainLabels.h - the program's labels show their texts as plain text: a name, a file's or
// a database's content or another program's words would otherwise be read as rich text
// whenever they look like it, and rich text loads the pictures an <img> names. Only the help
// window shows rich text, its own pages.
#pragma once

#include <QString>
#include <type_traits>

class QLabel;
class QWidget;

namespace kv {

// The control, a label made to show plain text; any other control as it is.
template <typename Control> Control *ShowingPlainText(Control *control) {
    if constexpr (std::is_base_of_v<QLabel, Control>)
        control->setTextFormat(Qt::PlainText);
    return control;
}

// A new label of parent, named, showing text as written.
QLabel *NewPlainLabel(QWidget *parent, const QString &name, const QString &text);

} // namespace kv
