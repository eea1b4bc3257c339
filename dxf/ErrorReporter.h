// ErrorReporter.h - the one way the DXF import server reports a run-time error:
// a log line and a message box, after which the failing procedure is left.
#pragma once

#include "dxf/Feedback.h"

#include <QString>

namespace vb {
class VbError;
}

namespace kvdxf {

// Text numbers the reader and the error reporter use.
enum TextId : int {
    txtBaseFontSize = 11,
    txtErrorEncountered = 1049, // "Error encountered.\n\nError %1: %2"
    txtNotDxf = 1050,           // "Error: The selected file is not recognized as a valid DXF file."
};

class ErrorReporter {
public:
    explicit ErrorReporter(Feedback &feedback) : m_feedback(feedback) {}

    // Logs "Error <n>: <description> in module <m> procedure <p>" and shows text 1049.
    void ReportError(const QString &Procedure, const QString &Module, const QString &Description, int Number);
    void ReportError(const QString &Procedure, const QString &Module, const vb::VbError &error);

    Feedback &feedback() const { return m_feedback; }

private:
    Feedback &m_feedback;
};

} // namespace kvdxf
