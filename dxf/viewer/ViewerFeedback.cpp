// ViewerFeedback.cpp - message boxes and the hourglass of the viewer.
#include "dxf/viewer/ViewerFeedback.h"

#include "foundation/Program.h"
#include "foundation/ScreenPointer.h"

#include <QApplication>
#include <QMessageBox>

namespace kvdxf {

void ViewerFeedback::showMessage(const QString &text, MessageIcon icon) {
    if (m_sink) {
        m_sink(text, icon);
        return;
    }
    // A box must not open under the hourglass.
    normal();
    QMessageBox box(icon == MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::Information,
                    kv::applicationTitle(), text, QMessageBox::Ok, m_owner);
    box.setObjectName(QStringLiteral("msgBox"));
    box.exec();
}

void ViewerFeedback::hourglass() {
    if (!QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void ViewerFeedback::normal() {
    kv::SetDefaultPointer();
}

} // namespace kvdxf
