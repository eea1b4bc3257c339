// RecordingStates.cpp - the recording interaction state of the tests.
#include "design/model/fakes/RecordingStates.h"

namespace kvdesign::fakes {

void RecordingStates::SetState(vb::Integer code) {
    calls.append(QStringLiteral("SetState: ") + StateName(code));
    // A nonzero base marks the code as a tool, which st_meta remembers. Any other code leaves
    // st_meta alone, so a later reset can still return to that tool's base.
    if (const vb::Integer base = BaseStateOf(code)) {
        st_meta = code;
        st_state = base;
    } else {
        st_state = code;
    }
    stateChanged();
}

void RecordingStates::ResetToBaseState() {
    calls.append(QStringLiteral("ResetToBaseState"));
    // The hook runs before booWaitIcon and st_meta are read, so its changes to them count.
    if (onReset)
        onReset();
    if (booWaitIcon)
        st_state = ST_Working;
    else if (const vb::Integer base = BaseStateOf(st_meta))
        st_state = base;
    stateChanged();
}

} // namespace kvdesign::fakes
