// MediaRowsTest.cpp - the row and column keys after the user moved a column and sorted
// the rows, and the removal of a media's row, which the design's media deletion asks for
// by name before the segment leaves the window.
#include "design/views/tests/SpreadsheetFixture.h"

namespace kvsheettest {
namespace {

class MediaRowsTest : public SpreadsheetTest {
protected:
    // Three media on the top sheet, named by their caption.
    void buildMedia() {
        hubA = deviceOn(*top, "CRV-H824", QStringLiteral("hub A"), 3000, 1500);
        hubB = deviceOn(*top, "CRV-H812", QStringLiteral("hub B"), 6000, 1500);
        for (const char *name : {"first", "second", "third"}) {
            cMediaSegment *segment = connect(*hubA, *hubB);
            ASSERT_NE(segment, nullptr);
            segment->Parent->kfwMedia()->setCaption(QLatin1String(name));
        }
        ASSERT_EQ(top->Medias.Count(), 3);
    }
    SheetSegment &segment(int position) { return *top->Medias.Item(position); }
    // The caption of the segment each data row's key names, in row order.
    QStringList captionsByKey() {
        QStringList captions;
        const controls::GridModel &g = gridModel(MediaGrid);
        for (int r = 1; r < g.rows(); ++r)
            captions.append(segment(int(g.rowKey(r))).MetaMedia()->kfwMedia()->Caption());
        return captions;
    }
    QStringList captionsShown() {
        QStringList captions;
        const controls::GridModel &g = gridModel(MediaGrid);
        for (int r = 1; r < g.rows(); ++r)
            captions.append(g.text(r, 2));
        return captions;
    }
};

TEST_F(MediaRowsTest, KeysStillNameTheirFieldsAndItemsAfterAColumnMoveAndASort) {
    buildMedia();
    top->NewLabel();
    deviceOn(*top, "CRV-H812", QStringLiteral("another"), 9000, 1500);
    showSpreadsheet(*top);
    controls::GridModel &g = gridModel(DeviceGrid);
    g.moveColumn(5, 1); // "Serial Number" to the front
    EXPECT_EQ(g.text(0, 1), QStringLiteral("Serial Number"));
    EXPECT_EQ(g.columnKey(1), 5);
    EXPECT_EQ(g.text(0, 2), QStringLiteral("Identifier"));
    EXPECT_EQ(g.columnKey(2), 1);
    for (int c = 1; c < g.columns(); ++c)
        EXPECT_EQ(g.text(0, c), gridModel(DeviceGrid).text(0, c)) << c;

    g.sort(2, controls::SortTextDescending);
    const QStringList expected = {QStringLiteral("hub B"), QStringLiteral("hub A"),
                                  QStringLiteral("another")};
    const qint64 positions[] = {2, 1, 4};
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g.text(r, 2), expected[r - 1]);
        EXPECT_EQ(g.rowKey(r), positions[r - 1]);
        EXPECT_EQ(
            top->ScreenObjects.Item(g.rowKey(r))->objActual()->Member(QStringLiteral("deviceIdentifier")),
            expected[r - 1]);
    }
    // Sorting by the row number restores the order of filling.
    g.sort(0, controls::SortGenericAscending);
    EXPECT_EQ(g.text(1, 2), QStringLiteral("hub A"));
    EXPECT_EQ(g.rowKey(3), 4);
}

TEST_F(MediaRowsTest, RemovingFromASortedGridTakesTheRightRowAndKeepsTheOthersPointingAtTheirSegments) {
    buildMedia();
    showSpreadsheet(*top);
    controls::GridModel &g = gridModel(MediaGrid);
    g.sort(2, controls::SortTextDescending); // third, second, first
    EXPECT_EQ(captionsShown(), (QStringList{"third", "second", "first"}));

    ASSERT_TRUE(grid->RemoveMediaRow(segment(1)));
    EXPECT_EQ(captionsShown(), (QStringList{"third", "second"}));
    // The design then takes the segment out of the window; the keys match what is left.
    top->Medias.Remove(1);
    EXPECT_EQ(captionsByKey(), (QStringList{"third", "second"}));

    ASSERT_TRUE(grid->RemoveMediaRow(segment(2)));
    top->Medias.Remove(2);
    EXPECT_EQ(captionsByKey(), (QStringList{"second"}));

    // The last row takes the header with it.
    ASSERT_TRUE(grid->RemoveMediaRow(segment(1)));
    EXPECT_EQ(g.rows(), 0);
}

TEST_F(MediaRowsTest, ASegmentNotOnTheWindowOrWithoutARowIsRefusedAndLogged) {
    buildMedia();
    showSpreadsheet(*top);
    const std::shared_ptr<SheetSegment> kept = top->Medias.Item(3);
    top->Medias.Remove(3);
    log.clear();
    EXPECT_FALSE(grid->RemoveMediaRow(*kept));
    EXPECT_TRUE(logged(QStringLiteral("frmGrid:RemoveMediaRow err#0 >")));
    EXPECT_EQ(gridModel(MediaGrid).rows(), 4);

    // A segment of the window whose row is not there (added after the fill).
    top->Medias.Add(kept, kept->ID());
    gridModel(MediaGrid).removeRow(3);
    log.clear();
    kv::resetLogMemory(); // the log writes a line again only after others
    EXPECT_FALSE(grid->RemoveMediaRow(*kept));
    EXPECT_TRUE(logged(QStringLiteral("frmGrid:RemoveMediaRow err#0 >")));
    EXPECT_EQ(gridModel(MediaGrid).rows(), 3);
}

} // namespace
} // namespace kvsheettest
