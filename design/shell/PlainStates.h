// PlainStates.h - the interaction state the shell runs with until the drawing canvas
// gives the program its state machine: it keeps the tool and the state code and shows no
// mode words or pointers.
#pragma once

#include "design/model/States.h"

namespace kvdesign {

class PlainStates : public States {
public:
    void SetState(vb::Integer code) override;
    void ResetToBaseState() override;
};

} // namespace kvdesign
