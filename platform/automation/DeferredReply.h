// DeferredReply.h - the answer to a modal method, sent when the server is done (its
// window closed) rather than when the method returns. Copies share one answer; the
// first finish or fail sends it and later ones are ignored. When the last copy goes
// without an answer the client gets error 440, so no client waits for ever.
#pragma once

#include "platform/vb/VbError.h"

#include <QVariant>
#include <functional>
#include <memory>

namespace automation {

class DeferredReply {
public:
    using Finish = std::function<void(const QVariant &)>;
    using Fail = std::function<void(const vb::VbError &)>;

    DeferredReply(Finish finish, Fail fail);

    void finish(const QVariant &result = {}) const;
    void fail(const vb::VbError &error) const;
    bool isAnswered() const;

private:
    struct State;
    std::shared_ptr<State> d;
};

} // namespace automation
