// PlainStates.cpp - tools and their base states, without the canvas's looks.
#include "design/shell/PlainStates.h"

namespace kvdesign {

namespace {
// Keeps the current tool and the current state code. A tool code sets both, any other code only
// the state, so a reset can lead back to the tool's base state.
vb::Integer baseState(vb::Integer tool) {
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

void PlainStates::SetState(vb::Integer code) {
    // Every code from ST_META_SELECT to ST_META_DRAW counts as a tool; one that baseState does not
    // list gives state 0.
    if (code >= ST_META_SELECT && code <= ST_META_DRAW) {
        st_meta = code;
        st_state = baseState(code);
    } else {
        st_state = code;
    }
}

void PlainStates::ResetToBaseState() {
    // While booWaitIcon is set, a reset gives ST_Working; st_meta stays as it is.
    st_state = booWaitIcon ? vb::Integer(ST_Working) : baseState(st_meta);
}

} // namespace kvdesign
