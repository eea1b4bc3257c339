// RecordingStates.h - the interaction state for tests: it remembers every call as one
// line ("SetState: ST_Select", "ResetToBaseState") and moves st_state and st_meta as the
// program's state machine does (tools, base states, the wait state), without mode
// words or pointers.
#pragma once

#include "design/model/States.h"

#include <QStringList>
#include <functional>

namespace kvdesign::fakes {

class RecordingStates : public States {
public:
    void SetState(vb::Integer code) override;
    void ResetToBaseState() override;

    QStringList calls;
    // Runs at each ResetToBaseState, before the state moves.
    std::function<void()> onReset;
};

} // namespace kvdesign::fakes
