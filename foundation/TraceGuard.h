// TraceGuard.h - how a window procedure of the design application reports its entry and
// exit to the trace stack, and how its error handler reports an error.
//
//   void frmChild::Form_Load() {                      // "+": has its own handler
//       KV_TRACE(u"MDICHILD", u"+Form_Load");
//       try { ... } catch (...) { kvTrace.handleError(); }
//   }
//   void frmChild::Refresh() { KV_TRACE(u"MDICHILD", u"-Refresh"); ... }  // "-": none
//
// The guard pushes on entry and, on a normal exit, pops ("+") or unwinds and pops ("-").
// When an error leaves the procedure it does nothing: the entries stay on the stack for
// the handler that catches the error, whose report shows them and cuts them away.
#pragma once

#include "foundation/modTraceRig.h"

#include <exception>

namespace kv {

class TraceGuard {
public:
    explicit TraceGuard(const TraceSite &site) noexcept
        : m_site(site), m_exceptions(std::uncaught_exceptions()) {
        TracePush(m_site);
    }
    ~TraceGuard() {
        if (m_handled || std::uncaught_exceptions() > m_exceptions)
            return;
        if (m_site.hasHandler())
            TracePop(m_site);
        else
            TraceUnwindPop(m_site);
    }
    TraceGuard(const TraceGuard &) = delete;
    TraceGuard &operator=(const TraceGuard &) = delete;

    // The error handler of a "+" procedure, called from its catch block: the error becomes
    // the current error (vb::Err), is reported (ERROR_PROC) and the entry popped; the
    // procedure then returns normally.
    void handleError() noexcept;

    const TraceSite &site() const { return m_site; }

private:
    TraceSite m_site;
    int m_exceptions;
    bool m_handled = false;
};

// Runs the body of a "+" procedure under its guard and handler.
template <class Body> void RunTraced(const TraceSite &site, Body &&body) noexcept {
    TraceGuard guard(site);
    try {
        body();
    } catch (...) {
        guard.handleError();
    }
}

} // namespace kv

#define KV_TRACE(module, markedName)                                                                         \
    static constexpr ::kv::TraceSite kvTraceSite{module, markedName};                                        \
    ::kv::TraceGuard kvTrace {                                                                               \
        kvTraceSite                                                                                          \
    }
