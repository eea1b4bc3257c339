#include "design/palettes/HelperWidget.h"

#include <QEvent>

namespace kvdesign {

void HelperWidget::changeEvent(QEvent *event) {
    if (event->type() == QEvent::ActivationChange)
        m_entry.activationChanged(*this);
    QWidget::changeEvent(event);
}

} // namespace kvdesign
