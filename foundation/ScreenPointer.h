// ScreenPointer.h - the program's mouse pointer: the hourglass while the program works,
// the default arrow while a dialog asks or reports, and the pointer shown before put
// back afterwards however the scope is left.
#pragma once

#include <Qt>

namespace kv {

// Shows a pointer for its lifetime, then the one shown before. Scopes nest.
class PointerScope {
public:
    explicit PointerScope(Qt::CursorShape shape);
    ~PointerScope();
    PointerScope(const PointerScope &) = delete;
    PointerScope &operator=(const PointerScope &) = delete;

private:
    bool m_set = false;
};

// The hourglass while the program works.
class WaitPointer : public PointerScope {
public:
    WaitPointer() : PointerScope(Qt::WaitCursor) {}
};

// The default arrow while a dialog asks or reports.
class DefaultPointerScope : public PointerScope {
public:
    DefaultPointerScope() : PointerScope(Qt::ArrowCursor) {}
};

// Drops every pointer the program set (an hourglass left by the code that failed).
void SetDefaultPointer();

} // namespace kv
