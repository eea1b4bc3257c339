// FormWindows.cpp - window states of the sheet forms.
#include "design/sheet/FormWindows.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace kvdesign {

// Finds the window that carries a form's state, then reads or sets that state as a number.
QWidget *windowOfForm(QWidget *form) {
    if (!form)
        return nullptr;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        return sub;
    return form;
}

int formWindowState(const QWidget *window) {
    if (!window)
        return 0;
    // Tested before maximised because a minimised window can keep its maximised flag and would
    // otherwise give 2.
    if (window->isMinimized())
        return 1;
    return window->isMaximized() ? 2 : 0;
}

void showFormInState(QWidget *window, int state) {
    if (state == 1)
        window->showMinimized();
    else if (state == 2)
        window->showMaximized();
    else
        window->showNormal();
}

} // namespace kvdesign
