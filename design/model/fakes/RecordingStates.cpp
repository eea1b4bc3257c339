// RecordingStates.cpp - the recording interaction state of the tests.
#include "design/model/fakes/RecordingStates.h"

namespace kvdesign::fakes {

namespace {
vb::Integer baseStateOf(vb::Integer tool) {
    switch (tool) {
    case ST_META_SELECT:
        return ST_Select;
    case ST_META_CONNECT:
        return ST_Connect;
    case ST_META_TEXT:
        return ST_Text;
    case ST_META_DRAW:
        return ST_Draw;
    default:
        return 0;
    }
}
} // namespace

void RecordingStates::SetState(vb::Integer code) {
    calls.append(QStringLiteral("SetState: ") + StateName(code));
    if (const vb::Integer base = baseStateOf(code)) {
        st_meta = code;
        st_state = base;
    } else {
        st_state = code;
    }
}

void RecordingStates::ResetToBaseState() {
    calls.append(QStringLiteral("ResetToBaseState"));
    if (booWaitIcon)
        st_state = ST_Working;
    else if (const vb::Integer base = baseStateOf(st_meta))
        st_state = base;
}

} // namespace kvdesign::fakes
