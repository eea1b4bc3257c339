// TraceRigSteps.cpp - the repair steps of the severe-error report.
#include "design/canvas/TraceRigSteps.h"

#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/frmChild.h"

#include <QWidget>

namespace kvdesign {

// Takes the window from the shell at the moment of the call; without an active one the step does
// nothing.
void TraceRigSteps::ShowActiveForm() {
    if (QWidget *form = m_sheets.shell().ActiveForm())
        form->show();
}

void TraceRigSteps::ShowProgress(short percent) {
    m_sheets.shell().ShowProgress(percent);
}

// Works on the drawing form that is current when called; a null one skips the step.
void TraceRigSteps::ReleaseWindowUpdateLock() {
    if (frmChild *form = m_sheets.currentDrawingForm)
        form->unlockUpdates();
}

void TraceRigSteps::ResetToBaseState() {
    m_sheets.states().ResetToBaseState();
}

} // namespace kvdesign
