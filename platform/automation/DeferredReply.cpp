/*
 * Holds the two callbacks and the answered flag in one state that all copies share, so the answer
 * goes out once whichever copy gives it.
 */
#include "platform/automation/DeferredReply.h"

namespace automation {

struct DeferredReply::State {
    Finish finish;
    Fail fail;
    bool answered = false;

    // Runs when the last copy goes. It stays silent once an answer was given, or when no fail
    // callback was set.
    ~State() {
        if (!answered && fail)
            fail(vb::VbError(vb::Err::Automation,
                             QStringLiteral("Automation error: the call was never answered")));
    }
};

DeferredReply::DeferredReply(Finish finish, Fail fail) : d(std::make_shared<State>()) {
    d->finish = std::move(finish);
    d->fail = std::move(fail);
}

void DeferredReply::finish(const QVariant &result) const {
    if (d->answered)
        return;
    // Set before the callback runs, so a second answer given from inside it is ignored.
    d->answered = true;
    try {
        d->finish(result);
    } catch (const vb::VbError &e) {
        // A result that cannot travel (a type the wire does not carry) still answers.
        d->fail(e);
    }
}

void DeferredReply::fail(const vb::VbError &error) const {
    if (d->answered)
        return;
    d->answered = true;
    d->fail(error);
}

bool DeferredReply::isAnswered() const {
    return d->answered;
}

} // namespace automation
