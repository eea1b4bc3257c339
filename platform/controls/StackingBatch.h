// StackingBatch.h - the stacking calls (Control::ZOrder) on the controls of one container,
// kept while a batch is open and carried out when it ends. A zoom sends every media of a
// sheet to the back, one after another, in the order in which they already lie: carried
// out one by one, each call gives its control a new z value, and Qt then sorts the
// container's tens of thousands of children again before it paints. Kept, the calls are
// carried out only when they would change the order, and then all, in the order made.
#pragma once

#include <QPointer>
#include <vector>

class QGraphicsItem;

namespace controls {

class Control;
class LinePainter;

class StackingBatch {
public:
    // Keeps the stacking calls on the controls of container (nullptr: none) until it ends.
    explicit StackingBatch(Control *container);
    ~StackingBatch();
    StackingBatch(const StackingBatch &) = delete;
    StackingBatch &operator=(const StackingBatch &) = delete;

    // From Control::ZOrder: true when the call on control, in container, was kept.
    static bool keep(Control &control, Control &container, int position);
    // As keep for a control, from LinePainter::ZOrder; a painter deleted meanwhile must
    // be forgotten, which its destructor does.
    static bool keep(LinePainter &painter, Control &container, int position);
    static void forget(const LinePainter &painter);
    // From Control::ZOrder of a control without a container, which reads the stacking of
    // the whole scene: every open batch carries out what it kept first.
    static void carryOutAll();

private:
    // A call on a control or on a painter (which is no QObject to be watched).
    struct Call {
        QPointer<Control> control;
        LinePainter *painter;
        int position;
        const QGraphicsItem *item() const;
    };
    static bool keepCall(Call call, Control &container);
    void carryOut();
    // Whether calls, carried out, would put any two children of the container in another
    // order than they lie in now.
    bool changesOrder(const std::vector<Call> &calls) const;

    QPointer<Control> m_container;
    std::vector<Call> m_calls;
    StackingBatch *m_outer;
    bool m_carrying = false;
};

} // namespace controls
