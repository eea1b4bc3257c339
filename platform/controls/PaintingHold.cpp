// PaintingHold.cpp - held painting: a fully transparent control asks Qt for no painting.
#include "platform/controls/PaintingHold.h"

#include "platform/controls/Control.h"

#include <QGraphicsScene>
#include <QHash>
#include <QTimer>
#include <utility>

namespace controls {

namespace {

// The hold of one scene; it goes with the scene.
class SceneHold : public QObject {
public:
    explicit SceneHold(QGraphicsScene *scene);
    ~SceneHold() override;
    void paintNow();

    int depth = 0;
    QList<QPointer<Control>> held;
    QTimer timer;

private:
    QGraphicsScene *m_scene;
};

QHash<const QGraphicsScene *, SceneHold *> &holds() {
    static QHash<const QGraphicsScene *, SceneHold *> all;
    return all;
}

SceneHold::SceneHold(QGraphicsScene *scene) : QObject(scene), m_scene(scene) {
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this] { paintNow(); });
    holds().insert(scene, this);
}

SceneHold::~SceneHold() {
    // Runs while the scene, its parent, is being destroyed, so m_scene serves only as a key here.
    holds().remove(m_scene);
}

void SceneHold::paintNow() {
    timer.stop();
    // Swaps the list out first, so a control shown while opacity is being restored joins a fresh
    // list; one destroyed while waiting is a null QPointer and is skipped.
    for (const QPointer<Control> &c : std::exchange(held, {}))
        if (c)
            c->setOpacity(1);
}

} // namespace

PaintingHold::PaintingHold(QGraphicsScene *scene) : m_scene(scene) {
    if (!scene)
        return;
    SceneHold *hold = holds().value(scene);
    if (!hold)
        hold = new SceneHold(scene);
    ++hold->depth;
}

PaintingHold::~PaintingHold() {
    // Ending a hold paints nothing itself: controls already waiting stay on the timer. m_scene is
    // null if the scene went first.
    if (SceneHold *hold = m_scene ? holds().value(m_scene) : nullptr)
        --hold->depth;
}

void PaintingHold::paintHeldNow(QGraphicsScene *scene) {
    if (SceneHold *hold = holds().value(scene))
        hold->paintNow();
}

void PaintingHold::showing(Control &control) {
    SceneHold *hold = holds().value(control.scene());
    if (!hold || hold->depth == 0)
        return;
    control.setOpacity(0);
    hold->held.append(&control);
    // Later controls do not restart the timer: shown at 0 ms and 15 ms, both are painted at about
    // 20 ms.
    if (!hold->timer.isActive())
        hold->timer.start(kDelayMs);
}

} // namespace controls
