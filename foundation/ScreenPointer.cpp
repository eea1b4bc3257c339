// ScreenPointer.cpp - the default pointer over Qt's application override cursors.
#include "foundation/ScreenPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace kv {

namespace {
bool haveGui() {
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

DefaultPointerScope::DefaultPointerScope() {
    if (haveGui()) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        m_set = true;
    }
}

DefaultPointerScope::~DefaultPointerScope() {
    if (m_set && QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void SetDefaultPointer() {
    if (!haveGui())
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace kv
