// RenderFaults.cpp - the first failure of a render shown, later ones logged.
#include "dxf/render/RenderFaults.h"

#include "dxf/ErrorReporter.h"
#include "platform/vb/VbError.h"

namespace kvdxf {

// Failure 1 goes to the reporter and failures 2 to 101 are logged, which makes 100 lines. Later
// ones only raise the count.
void RenderFaults::report(const QString &procedure, const QString &module, const vb::VbError &error) {
    ++m_count;
    if (m_count == 1) {
        m_reporter.ReportError(procedure, module, error);
        return;
    }
    Feedback &feedback = m_reporter.feedback();
    if (m_count <= MaxLoggedPerRender + 1)
        feedback.logMessage(QStringLiteral("Error %1: %2 in module %3 procedure %4")
                                .arg(error.number())
                                .arg(error.description(), module, procedure));
    // Equality, not a range, so the closing line is written once per render, right after the last
    // logged failure.
    if (m_count == MaxLoggedPerRender + 1)
        feedback.logMessage(QStringLiteral("further drawing errors of this render are not logged"));
}

} // namespace kvdxf
