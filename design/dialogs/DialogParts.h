// DialogParts.h - the pieces the framework's windows build alike: a control made with
// its name, the row of buttons at a window's foot, and a button of a Command1 array.
#pragma once

#include "foundation/PlainLabels.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace kvdesign {

// A label shows plain text (foundation/PlainLabels.h).
template <class Control> Control *named(QWidget *parent, const char *name) {
    auto *control = kv::ShowingPlainText(new Control(parent));
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Buttons (name, caption text) right-aligned at the foot of layout, one of them the default.
QList<QPushButton *> addButtonRow(QBoxLayout &layout, QWidget *form,
                                  std::initializer_list<std::pair<const char *, int>> buttons,
                                  int defaultButton = 0);

// Button i of a window's control array Command1: named "Command1(i)", never made the
// default by taking the focus, added to buttons when given; its click runs click(i)
// traced as the window's Command1_Click (module: the window's trace name, a literal).
QPushButton *addCommandButton(QWidget *form, int i, QBoxLayout *buttons, QStringView module,
                              std::function<void(int)> click);

} // namespace kvdesign
