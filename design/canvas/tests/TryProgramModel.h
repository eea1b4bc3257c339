// TryProgramModel.h - the program's state machine over the model's context that holds it,
// as the try-out programs of the canvas build it over their own shell and dialogs.
#pragma once

#include "design/canvas/CanvasStates.h"
#include "design/model/ModelContext.h"

namespace kvdesign::tryout {

struct ProgramModel {
    ProgramModel(ShellServices &shell, ObjectDialogs &dialogs, DevicePictureSource &pictures)
        : context(shell, dialogs, pictures, states) {}
    CanvasStates states{context};
    ModelContext context;
};

} // namespace kvdesign::tryout
