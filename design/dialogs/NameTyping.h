// NameTyping.h - the short names of the selection dialogs: a printable key is refused
// once the box already holds more than `longest` characters (backspace always works),
// and entering the box selects all of it.
#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace kvdesign {

inline bool RefusedAsTooLong(const QLineEdit &box, const QKeyEvent &key, int longest) {
    return key.key() != Qt::Key_Backspace && !key.text().isEmpty() && key.text().at(0).isPrint() &&
           box.text().size() > longest;
}

inline void SelectAllOnEntry(QLineEdit *box) {
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

} // namespace kvdesign
