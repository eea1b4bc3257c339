// Helpers.h - what the automation tests share: the test server's classes, waiting on
// the event loop for something another process does, and catching automation errors.
#pragma once

#include "testing/VbErrors.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

namespace automationtest {

inline const QString kWalker = QStringLiteral("KVAutomationTest.Walker");
inline const QString kDialog = QStringLiteral("KVAutomationTest.Dialog");

// Runs the event loop until the condition holds or the time is up; the condition
// depends on another process, so it is looked at again every few milliseconds.
template <typename Condition> bool eventually(Condition condition, int timeoutMs = 30000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

using kvtest::errorOf;

} // namespace automationtest
