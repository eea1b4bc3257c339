// DialogParts.h - the pieces the framework's windows build alike: a control made with
// its name, and the row of buttons at a window's foot.
#pragma once

#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace kvdesign {

template <class Control> Control *named(QWidget *parent, const char *name) {
    auto *control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Buttons (name, caption text) right-aligned at the foot of layout, one of them the default.
QList<QPushButton *> addButtonRow(QBoxLayout &layout, QWidget *form,
                                  std::initializer_list<std::pair<const char *, int>> buttons,
                                  int defaultButton = 0);

} // namespace kvdesign
