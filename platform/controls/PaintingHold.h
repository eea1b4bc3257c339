// PaintingHold.h - the painting of controls shown in a scene put off while a hold is on.
// Qt walks every item of a scene once for each turn of the event loop in which one of
// them asked to be painted, so a caller that shows new controls one turn at a time
// (another program adding devices call by call) holds their painting: the controls shown
// meanwhile are there at once for every other purpose (visible, placed, hit by Qt's own
// look-ups only once painted) and are painted together a moment later.
#pragma once

#include <QPointer>

class QGraphicsScene;

namespace controls {

class Control;

class PaintingHold {
public:
    // From now until the hold ends, the controls shown in scene (nullptr: none) wait, and
    // are painted kDelayMs after the first of them was shown.
    explicit PaintingHold(QGraphicsScene *scene);
    ~PaintingHold();
    PaintingHold(const PaintingHold &) = delete;
    PaintingHold &operator=(const PaintingHold &) = delete;

    // The controls of scene that wait, painted now.
    static void paintHeldNow(QGraphicsScene *scene);
    // From Control: control, in a scene, is about to be shown.
    static void showing(Control &control);

    static constexpr int kDelayMs = 20;

private:
    QPointer<QGraphicsScene> m_scene;
};

} // namespace controls
