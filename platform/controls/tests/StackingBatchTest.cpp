// StackingBatchTest.cpp - stacking calls kept while a batch is open: carried out together,
// to the same stacking as one by one, and not at all where they keep the order.
#include "platform/controls/StackingBatch.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/LineDrawing.h"
#include "platform/controls/tests/ControlsFixture.h"

#include <optional>

namespace kvcontrolstest {
namespace {

using namespace controls;

struct Stacked {
    QList<int> order; // the indexes from back to front
    QList<qreal> z;   // by index
};

class StackingBatchTest : public ControlsTest {
protected:
    // Five images in a fresh container, stacked 0 (back) to 4 (front) by calls sent to the
    // back; then calls, kept in a batch when batched. -1 in a call's index: a control
    // without a container is stacked at that point.
    Stacked run(const QList<std::pair<int, int>> &calls, bool batched) {
        auto *area = new PictureBox;
        scene.addItem(area);
        areas.emplace_back(area);
        auto &images =
            arrays.emplace_back(std::make_unique<ControlArray<Image>>(QStringLiteral("Image1"), area));
        for (int i = 0; i < 5; ++i)
            images->Load(i)->setVisible(true);
        for (int i = 4; i >= 0; --i)
            (*images)[i]->ZOrder(1);
        {
            std::optional<StackingBatch> batch;
            if (batched)
                batch.emplace(area);
            for (const auto &[index, position] : calls)
                (index < 0 ? static_cast<Control *>(workArea) : (*images)[index])->ZOrder(position);
        }
        Stacked stacked;
        for (QGraphicsItem *item : scene.items(Qt::AscendingOrder))
            if (item->parentItem() == area)
                stacked.order << static_cast<Image *>(item)->Index();
        for (int i = 0; i < 5; ++i)
            stacked.z << (*images)[i]->zValue();
        return stacked;
    }

    std::vector<std::unique_ptr<ControlArray<Image>>> arrays;
    std::vector<std::unique_ptr<PictureBox>> areas;
};

TEST_F(StackingBatchTest, KeptCallsStackAsCallsOneByOneAndMoveNothingThatKeepsItsPlace) {
    const struct {
        const char *name;
        QList<std::pair<int, int>> calls; // (index, position)
        bool orderKept;
        bool restacked; // the kept calls were carried out
    } cases[] = {
        {"every one to the back in the order they lie",
         {{4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}},
         true,
         false},
        {"the last ones to the back in the order they lie", {{1, 1}, {0, 1}}, true, false},
        {"the front one to the front", {{4, 0}}, true, false},
        {"the front two to the front in their order", {{3, 0}, {4, 0}}, true, false},
        {"one from the middle to the back", {{2, 1}}, false, true},
        {"one from the middle to the front", {{2, 0}}, false, true},
        {"every one to the back the other way round", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, false, true},
        {"to the front and then to the back", {{0, 0}, {0, 1}}, true, false},
        {"to the back and then to the front", {{4, 1}, {4, 0}}, true, false},
        {"to the back and then to the front from the back", {{0, 1}, {0, 0}}, false, true},
        {"a control without a container between", {{1, 1}, {-1, 0}, {0, 1}}, true, true},
        {"nothing", {}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Stacked oneByOne = run(c.calls, false);
        const Stacked before = run({}, false);
        const Stacked kept = run(c.calls, true);
        EXPECT_EQ(kept.order, oneByOne.order);
        EXPECT_EQ(oneByOne.order == before.order, c.orderKept);
        // Carried out, every call gives what it gives one by one; else nothing moved.
        EXPECT_EQ(kept.z, c.restacked ? oneByOne.z : before.z);
    }
}

TEST_F(StackingBatchTest, AControlUnloadedWhileKeptIsPassedOver) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    for (int i = 0; i < 3; ++i)
        images.Load(i)->ZOrder(0);
    {
        StackingBatch batch(workArea);
        images[0]->ZOrder(0);
        images[1]->ZOrder(0);
        images.Unload(1);
    }
    EXPECT_GT(images[0]->zValue(), images[2]->zValue());
}

TEST_F(StackingBatchTest, APainterIsStackedAmongTheControlsAsOneByOneAndPassedOverOnceDeleted) {
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted while kept" : "kept");
        ControlArray<Image> images(QStringLiteral("Image1"), workArea);
        for (int i = 0; i < 2; ++i)
            images.Load(i)->ZOrder(0);
        auto painter = std::make_unique<LinePainter>(workArea);
        painter->ZOrder(0);
        EXPECT_GT(painter->zValue(), images[1]->zValue());
        {
            StackingBatch batch(workArea);
            painter->ZOrder(1);
            images[0]->ZOrder(0);
            if (deleted)
                painter.reset();
        }
        EXPECT_GT(images[0]->zValue(), images[1]->zValue());
        if (!deleted) {
            EXPECT_LT(painter->zValue(), images[1]->zValue());
        }
    }
}

} // namespace
} // namespace kvcontrolstest
