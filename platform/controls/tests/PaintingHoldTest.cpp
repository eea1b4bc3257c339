// Tests of held painting: controls shown while a hold is on wait, are painted together
// a moment later or when asked, and stay visible meanwhile.
#include "platform/controls/PaintingHold.h"
#include "ControlsFixture.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"

#include <QCoreApplication>
#include <QTimer>

using namespace controls;

namespace kvcontrolstest {

namespace {

bool waits(const Control *c) {
    return c->opacity() == 0;
}

} // namespace

TEST_F(ControlsTest, ControlsShownDuringAHoldArePaintedAMomentLaterAllAtOnce) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    Image *before = images.Load(1);
    before->setVisible(true);
    EXPECT_FALSE(waits(before));
    QList<Image *> held;
    for (int n = 2; n <= 3; ++n) {
        const PaintingHold hold(&scene);
        held.append(images.Load(n));
        held.last()->setVisible(true);
    }
    Image *after = images.Load(4);
    after->setVisible(true);
    EXPECT_FALSE(waits(after));
    for (Image *c : held) {
        EXPECT_TRUE(c->isVisible());
        EXPECT_TRUE(waits(c));
    }
    // A moment later (the ticker only keeps a wait from lasting for ever).
    QTimer ticker;
    ticker.start(1000);
    for (int turn = 0; turn < 5 && waits(held.first()); ++turn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (Image *c : held)
        EXPECT_FALSE(waits(c));
}

TEST_F(ControlsTest, HeldPaintingIsDoneWhenAskedAndPassesOverGoneControls) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    QGraphicsScene other;
    auto *elsewhere = new PictureBox;
    other.addItem(elsewhere);
    ControlArray<Image> otherImages(QStringLiteral("Image1"), elsewhere);
    {
        const PaintingHold hold(&scene);
        const PaintingHold none(nullptr);
        images.Load(1)->setVisible(true);
        images.Load(2)->setVisible(true);
        otherImages.Load(1)->setVisible(true);
    }
    EXPECT_TRUE(waits(images[1]));
    EXPECT_FALSE(waits(otherImages[1])); // another scene is not held
    images.Unload(2);
    PaintingHold::paintHeldNow(&scene);
    EXPECT_FALSE(waits(images[1]));
    PaintingHold::paintHeldNow(&other); // nothing waits there
}

} // namespace kvcontrolstest
