// SheetArea.cpp - the main window's MDI area.
#include "design/shell/SheetArea.h"

#include <QEvent>

namespace kvdesign {

bool SheetArea::eventFilter(QObject *watched, QEvent *event) {
    // The area watches the application for its activation; the loss of it is passed by.
    if (event->type() == QEvent::ApplicationDeactivate)
        return QAbstractScrollArea::eventFilter(watched, event);
    return QMdiArea::eventFilter(watched, event);
}

} // namespace kvdesign
