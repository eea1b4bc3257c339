// BusyPointer.h - the hourglass while the wizard works, put back however the work ends.
#pragma once

#include <QApplication>

namespace kvimport {

class BusyPointer {
public:
    BusyPointer() {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor), m_set = true;
    }
    ~BusyPointer() {
        if (m_set)
            QApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    bool m_set = false;
};

} // namespace kvimport
