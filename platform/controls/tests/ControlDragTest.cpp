// ControlDragTest.cpp - drags between the program's own controls: the record travels
// with its own data only, and data that merely claim the type are not trusted.
#include "platform/controls/ControlDrag.h"

#include <QMimeData>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace controls;

TEST(ControlDrag, OwnDragsOnly) {
    std::unique_ptr<QMimeData> first(startControlDrag({"frmDvcDatabase", "msDvcDbase", qint64(42)}));
    auto drag = controlDragOf(first.get());
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag->window, "frmDvcDatabase");
    EXPECT_EQ(drag->control, "msDvcDbase");
    EXPECT_EQ(drag->item.toLongLong(), 42);

    QMimeData forged;
    forged.setData(controlDragMimeType, "frmDvcDatabase\nmsDvcDbase\n0123");
    QMimeData text;
    text.setText("42");
    QMimeData wrongShape;
    wrongShape.setData(controlDragMimeType, first->data(controlDragMimeType) + "\nmore");
    for (const QMimeData *data :
         std::initializer_list<const QMimeData *>{&forged, &text, &wrongShape, nullptr})
        EXPECT_FALSE(controlDragOf(data).has_value());

    std::unique_ptr<QMimeData> second(startControlDrag({"frmPalette", "imgDevice", QString("a")}));
    EXPECT_FALSE(controlDragOf(first.get()).has_value()) << "an earlier drag's data are stale";
    EXPECT_EQ(controlDragOf(second.get())->control, "imgDevice");
    endControlDrag();
    EXPECT_FALSE(controlDragOf(second.get()).has_value());
}

} // namespace
