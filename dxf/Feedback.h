// Feedback.h - what the DXF reader needs from the program around it: texts by
// number, the log, message boxes, the mouse pointer and the progress bar. The
// viewer fills these with widgets; tests and the benchmark record or ignore them.
#pragma once

#include "platform/vb/MsgBoxConstants.h"

#include <QString>
#include <QVariantList>

namespace kvdxf {

// Texts, log lines and message boxes of the DXF import server.
class Feedback {
public:
    virtual ~Feedback() = default;
    // Text number `id` of the DXF server's string table with %1..%n taken from args.
    virtual QString text(int id, const QVariantList &args = {}) = 0;
    // The two log levels: "critical condition" (level 3) and "debugging msg" (level 1).
    virtual void logMessage(const QString &text) = 0;
    virtual void logTrace(const QString &text) = 0;
    // A message box with an OK button and the application title as caption; `icon` is
    // the runtime's vbCritical or vbInformation.
    virtual void showMessage(const QString &text, int icon) = 0;
    // Sets the screen's mouse pointer back to the default.
    virtual void restorePointer() {}
};

// The viewer's progress bar during a load.
class LoadProgress {
public:
    virtual ~LoadProgress() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void setValue(float percent) = 0;
    // Lets pending window events run once.
    virtual void processEvents() = 0;
};

} // namespace kvdxf
