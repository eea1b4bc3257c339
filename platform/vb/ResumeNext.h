// ResumeNext.h - "On Error Resume Next" around one step: a runtime error of the step is
// dropped and the caller goes on with its next step, as the Parts ask where a step's
// errors are ignored.
#pragma once

#include "platform/vb/VbError.h"

namespace vb {

template <class Step> void ResumeNext(Step &&step) {
    try {
        step();
    } catch (const VbError &) {
    }
}

} // namespace vb
