#include "design/palettes/HelperWidget.h"

#include "foundation/WindowRoom.h"

#include <QEvent>

namespace kvdesign {

void HelperWidget::changeEvent(QEvent *event) {
    if (event->type() == QEvent::ActivationChange)
        m_entry.activationChanged(*this);
    QWidget::changeEvent(event);
}

// Wherever its own load put it, a free helper window opens whole on the screen and clear
// of the main window's menus and toolbars.
void HelperWidget::showEvent(QShowEvent *event) {
    if (isWindow())
        kv::KeepInRoom(*this);
    QWidget::showEvent(event);
}

} // namespace kvdesign
