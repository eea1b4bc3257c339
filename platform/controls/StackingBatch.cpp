// StackingBatch.cpp - stacking calls kept and carried out together.
#include "platform/controls/StackingBatch.h"

#include "platform/controls/Control.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/LineDrawing.h"

#include <algorithm>

namespace controls {

namespace {
StackingBatch *innermost = nullptr; // the batches open, each naming the one it is in
} // namespace

StackingBatch::StackingBatch(Control *container) : m_container(container), m_outer(innermost) {
    innermost = this;
}

StackingBatch::~StackingBatch() {
    // Batches end in the order opposite to their opening (they live on the stack).
    innermost = m_outer;
    carryOut();
}

bool StackingBatch::keep(Control &control, Control &container, int position) {
    return keepCall({&control, nullptr, position}, container);
}

bool StackingBatch::keep(LinePainter &painter, Control &container, int position) {
    return keepCall({nullptr, &painter, position}, container);
}

bool StackingBatch::keepCall(Call call, Control &container) {
    for (StackingBatch *batch = innermost; batch; batch = batch->m_outer)
        if (batch->m_container == &container && !batch->m_carrying) {
            batch->m_calls.push_back(std::move(call));
            return true;
        }
    return false;
}

void StackingBatch::forget(const LinePainter &painter) {
    for (StackingBatch *batch = innermost; batch; batch = batch->m_outer)
        for (Call &call : batch->m_calls)
            if (call.painter == &painter)
                call.painter = nullptr;
}

const QGraphicsItem *StackingBatch::Call::item() const {
    if (painter)
        return painter;
    return control.data();
}

void StackingBatch::carryOutAll() {
    for (StackingBatch *batch = innermost; batch; batch = batch->m_outer)
        batch->carryOut();
}

void StackingBatch::carryOut() {
    std::vector<Call> calls = std::exchange(m_calls, {});
    if (calls.empty() || !changesOrder(calls))
        return;
    m_carrying = true;
    for (const Call &call : calls)
        if (call.control)
            call.control->ZOrder(call.position);
        else if (call.painter)
            call.painter->ZOrder(call.position);
    m_carrying = false;
}

bool StackingBatch::changesOrder(const std::vector<Call> &calls) const {
    if (!m_container)
        return false; // its children went with it
    // Carried out, the calls put the controls sent to the back lowest, the last one sent
    // lowest of all, and those brought to the front highest, the last one highest; a
    // control goes by its last call. The order is kept when they lie so already, with no
    // other child level with them: read from the last call back, the present z values of
    // those sent back rise strictly and those brought forward fall strictly.
    using Placed = std::pair<qreal, const QGraphicsItem *>;
    std::vector<Placed> back, front; // as met from the last call back
    const QGraphicsItem *container = m_container.data();
    // 1: item is in group (an earlier call of it is overruled), 0: no child of group lies
    // at its z, -1: another child does. Beyond the group's last z it is in none.
    const auto placedIn = [](const std::vector<Placed> &group, const Placed &item, bool rising) {
        if (group.empty() || (rising ? item.first > group.back().first : item.first < group.back().first))
            return 0;
        const auto at =
            std::lower_bound(group.begin(), group.end(), item, [rising](const Placed &a, const Placed &b) {
                return rising ? a.first < b.first : a.first > b.first;
            });
        if (at == group.end() || at->first != item.first)
            return 0;
        return at->second == item.second ? 1 : -1;
    };
    for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
        const QGraphicsItem *control = call->item();
        if (!control)
            continue;
        if (control->parentItem() != container)
            return true; // moved elsewhere meanwhile: carried out as it comes
        const Placed item(control->zValue(), control);
        const int inBack = placedIn(back, item, true), inFront = placedIn(front, item, false);
        if (inBack < 0 || inFront < 0)
            return true; // level with another moved control
        if (inBack > 0 || inFront > 0)
            continue;
        const bool toBack = call->position == 1;
        std::vector<Placed> &group = toBack ? back : front;
        if (!group.empty() &&
            (toBack ? !(item.first > group.back().first) : !(item.first < group.back().first)))
            return true;
        group.push_back(item);
    }
    // ...and no other child lies among or level with them.
    const qreal backTop = back.empty() ? 0 : back.back().first;
    const qreal frontBottom = front.empty() ? 0 : front.back().first;
    if (!back.empty() && !front.empty() && !(backTop < frontBottom))
        return true;
    size_t low = 0, high = 0;
    for (const QGraphicsItem *child : m_container->childItems()) {
        const qreal z = child->zValue();
        low += !back.empty() && z <= backTop;
        high += !front.empty() && z >= frontBottom;
    }
    return low != back.size() || high != front.size();
}

} // namespace controls
