// ObjectWrapper.h - what the automation wrappers of the design's objects share: each
// holds its object weakly and raises error 91 once the object has gone.
#pragma once

#include "platform/automation/Dispatch.h"
#include "platform/vb/VbError.h"

#include <memory>

namespace kvdesign {

// The wrapped object while it lives; error 91 once it is gone.
template <class T> std::shared_ptr<T> liveTarget(const std::weak_ptr<T> &target) {
    std::shared_ptr<T> live = target.lock();
    if (!live)
        vb::raise(vb::Err::ObjectNotSet);
    return live;
}

class ObjectWrapper : public automation::Dispatch {
public:
    using automation::Dispatch::Dispatch;
    // Whether the wrapped object has gone, so that a new wrapper stands for a new object
    // at the same address.
    virtual bool targetGone() const = 0;
};

} // namespace kvdesign
