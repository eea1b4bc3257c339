// ScreenPointer.cpp - pointer scopes over Qt's application override cursors.
#include "foundation/ScreenPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace kv {

namespace {
bool haveGui() {
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

PointerScope::PointerScope(Qt::CursorShape shape) {
    if (haveGui()) {
        QGuiApplication::setOverrideCursor(shape);
        m_set = true;
    }
}

PointerScope::~PointerScope() {
    // SetDefaultPointer may have dropped it already.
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
