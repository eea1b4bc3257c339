// TraceRigShell.h - what the severe-error report asks of the application shell once the
// dialog has closed: put the screen back into a usable state. The design application's
// shell fills it at start-up; without one these steps are skipped.
#pragma once

namespace kv {

class TraceRigShell {
public:
    virtual ~TraceRigShell() = default;
    // The active window inside the main window is made visible.
    virtual void ShowActiveForm() = 0;
    // The progress bar of the main window: 0 hides it.
    virtual void ShowProgress(short percent) = 0;
    // Any lock on window updates is released.
    virtual void ReleaseWindowUpdateLock() = 0;
    // The interaction state returns to the base state of the current tool.
    virtual void ResetToBaseState() = 0;
};

TraceRigShell *traceRigShell();
void setTraceRigShell(TraceRigShell *shell);

} // namespace kv
