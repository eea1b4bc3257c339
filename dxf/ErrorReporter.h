// ErrorReporter.h - the one way the DXF import server reports a run-time error:
// a log line and a message box, after which the failing procedure is left; and the
// error handler of the windows' event procedures.
#pragma once

#include "dxf/Feedback.h"
#include "platform/vb/VbError.h"

#include <QString>
#include <exception>

namespace kvdxf {

// Text numbers the reader and the error reporter use.
enum TextId : int {
    txtErrorEncountered = 1049, // "Error encountered.\n\nError %1: %2"
    txtNotDxf = 1050,           // "Error: The selected file is not recognized as a valid DXF file."
};

class ErrorReporter {
public:
    explicit ErrorReporter(Feedback &feedback) : m_feedback(feedback) {}

    // Logs "Error <n>: <description> in module <m> procedure <p>" and shows text 1049.
    void ReportError(const QString &Procedure, const QString &Module, const QString &Description, int Number);
    void ReportError(const QString &Procedure, const QString &Module, const vb::VbError &error);

    // Runs the event procedure `body` of window `module` so that no error leaves the Qt
    // handler: the pointer is set back and the error reported under `procedure`; any
    // other exception is reported as error 5 with its own text.
    template <typename Body> void run(const char *procedure, const QString &module, Body &&body) {
        try {
            body();
        } catch (const vb::VbError &e) {
            m_feedback.restorePointer();
            ReportError(QString::fromLatin1(procedure), module, e);
        } catch (const std::exception &e) {
            m_feedback.restorePointer();
            ReportError(QString::fromLatin1(procedure), module, QString::fromLocal8Bit(e.what()),
                        vb::Err::InvalidCall);
        }
    }

    Feedback &feedback() const { return m_feedback; }

private:
    Feedback &m_feedback;
};

} // namespace kvdxf
