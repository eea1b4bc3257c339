// TraceGuard.cpp - the error handler of a window procedure.
#include "foundation/TraceGuard.h"

#include "platform/vb/VbError.h"

#include <new>

namespace kv {

void TraceGuard::handleError() noexcept {
    vb::ErrObject &err = vb::Err::current();
    try {
        if (std::current_exception())
            throw;
        err.set(
            vb::VbError(vb::Err::Internal)); // called outside a catch block: still report, never terminate
    } catch (const vb::VbError &e) {
        err.set(e);
    } catch (const std::bad_alloc &) {
        err.set(vb::VbError(vb::Err::OutOfMemory));
    } catch (const std::exception &e) {
        // A fault of the program rather than of the language runtime: "Internal error".
        err.set(vb::VbError(vb::Err::Internal, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        err.set(vb::VbError(vb::Err::Internal));
    }
    TraceError(m_site, err.Number, err.Description);
    TracePop(m_site);
    m_handled = true;
}

} // namespace kv
