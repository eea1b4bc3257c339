// TabOrder.h - the named controls that the Tab key visits in a window, in order, for
// tests that hold a dialog's tab order to its layout.
#pragma once

#include <QStringList>
#include <QWidget>

namespace kvtest {

// Controls without a name (the edit field inside a combo box) are left out.
inline QStringList tabOrder(QWidget &window) {
    QStringList names;
    QWidget *w = &window;
    while ((w = w->nextInFocusChain()) != &window) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&window) && w->isEnabled() &&
            !w->objectName().isEmpty())
            names.append(w->objectName());
    }
    return names;
}

} // namespace kvtest
