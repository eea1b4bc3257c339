// ErrorReporter.cpp - logs and shows one run-time error of the DXF import server.
#include "dxf/ErrorReporter.h"

#include "platform/vb/VbError.h"

namespace kvdxf {

// Turns one run-time error into a log line and then a critical message box, both sent through
// Feedback.
void ErrorReporter::ReportError(const QString &Procedure, const QString &Module, const QString &Description,
                                int Number) {
    // The three texts go in with one arg call, so a "%3" that happens to stand inside Description
    // is left alone.
    m_feedback.logMessage(QStringLiteral("Error %1: %2 in module %3 procedure %4")
                              .arg(Number)
                              .arg(Description, Module, Procedure));
    m_feedback.showMessage(m_feedback.text(txtErrorEncountered, {Number, Description}), vb::vbCritical);
}

void ErrorReporter::ReportError(const QString &Procedure, const QString &Module, const vb::VbError &error) {
    ReportError(Procedure, Module, error.description(), error.number());
}

} // namespace kvdxf
