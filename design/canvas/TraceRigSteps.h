// TraceRigSteps.h - the steps with which the severe-error report puts the design
// application back into a usable state: the active window shown, the progress bar
// hidden, the drawing form's update lock released and the interaction state reset.
#pragma once

#include "foundation/TraceRigShell.h"

namespace kvdesign {

class SheetContext;

class TraceRigSteps : public kv::TraceRigShell {
public:
    explicit TraceRigSteps(SheetContext &sheets) : m_sheets(sheets) {}

    void ShowActiveForm() override;
    void ShowProgress(short percent) override;
    void ReleaseWindowUpdateLock() override;
    void ResetToBaseState() override;

private:
    SheetContext &m_sheets;
};

} // namespace kvdesign
