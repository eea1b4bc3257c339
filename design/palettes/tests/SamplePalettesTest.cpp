// The sample palettes: every device of their categories, read back as a palette.
#include "design/palettes/SamplePalettes.h"
#include "design/palettes/tests/PaletteFixture.h"
#include "platform/dao/Database.h"

namespace kvpalettetest {
namespace {

// Checks the sample palettes against the database they are made from: the devices of a palette's
// categories are counted by direct queries, the palette is written to the run folder, loaded into
// an emptied window and compared item by item with that count.
class SamplePalettesTest : public PaletteTest {};

TEST_F(SamplePalettesTest, EachHoldsEveryDeviceOfItsCategories) {
    for (const SamplePalette &sample : samplePalettes()) {
        SCOPED_TRACE(sample.fileName.toStdString());
        int expected = 0;
        {
            // The inner block ends the life of db before writeSamplePalette is given the same
            // database path.
            dao::Database db = dao::OpenDatabase(kvtest::sampleDeviceDatabase(), false, true);
            for (const QString &category : sample.categories)
                expected += db.OpenRecordset(QStringLiteral("SELECT ChassisID FROM chassisObjects WHERE "
                                                            "DeviceCategory = ?"),
                                             dao::dbOpenSnapshot, {category})
                                .RecordCount();
        }
        // With a count of 0 the comparisons below would pass on an empty palette.
        ASSERT_GT(expected, 0);
        const QString path = run.path(sample.fileName);
        EXPECT_EQ(writeSamplePalette(context, kvtest::sampleDeviceDatabase(), sample.categories, path),
                  expected);
        ShownPalette &p = emptyWindow();
        ASSERT_TRUE(p.palette.LoadPalette(path));
        ASSERT_EQ(p.palette.ScreenObjects.Count(), expected);
        // Items count from 1 and slots from 0: with expected at 3, Item(1) to Item(3) must lie in
        // slots 0 to 2.
        for (int k = 0; k < expected; ++k) {
            const cScreenObject &item = *p.palette.ScreenObjects.Item(k + 1);
            EXPECT_EQ(slotOf(item), k);
            EXPECT_TRUE(sample.categories.contains(
                item.objActual()->Member(QStringLiteral("DeviceCategory")).toString()));
        }
        p.palette.clear_DesignSheet();
    }
}

} // namespace
} // namespace kvpalettetest
