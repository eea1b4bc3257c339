#include "splash/GPFunctions.h"

#include <QWidget>

namespace kvsplash::GPFunctions {

void SetTopMost(QWidget *form, bool onTop) {
    if (form->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        // Changing a window's flags hides it; it comes back where it was.
        const bool visible = form->isVisible();
        const QRect place = form->geometry();
        form->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        form->setGeometry(place);
        if (visible)
            form->show();
    }
    form->raise();
    form->activateWindow();
}

} // namespace kvsplash::GPFunctions
