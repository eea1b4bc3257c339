// ScreenPointer.h - the program's mouse pointer while a dialog asks or reports: the
// default arrow, and the pointer the program showed before put back afterwards.
#pragma once

namespace kv {

// Shows the default pointer for its lifetime, then the one shown before.
class DefaultPointerScope {
public:
    DefaultPointerScope();
    ~DefaultPointerScope();
    DefaultPointerScope(const DefaultPointerScope &) = delete;
    DefaultPointerScope &operator=(const DefaultPointerScope &) = delete;

private:
    bool m_set = false;
};

// Drops every pointer the program set (an hourglass left by the code that failed).
void SetDefaultPointer();

} // namespace kv
