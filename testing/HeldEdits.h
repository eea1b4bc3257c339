// HeldEdits.h - the edits that working copies opened in a scope hold in the database
// engine's memory before a commit in an action's middle writes them, made small for a
// test, so that pictures of a few MB take an action past it as camera photographs take one
// past the program's own bound. Header only, for tests that link the framework.
#pragma once

#include "platform/framework/SheetStore.h"

namespace kvtest {

class HeldEdits {
public:
    explicit HeldEdits(qint64 bytes) : m_before(kvf::detail::heldEditsBytes()) {
        kvf::detail::setHeldEditsBytes(bytes);
    }
    ~HeldEdits() { kvf::detail::setHeldEditsBytes(m_before); }
    HeldEdits(const HeldEdits &) = delete;
    HeldEdits &operator=(const HeldEdits &) = delete;

private:
    qint64 m_before;
};

} // namespace kvtest
