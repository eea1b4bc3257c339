// A device palette without a window: items from device database rows and copies, the
// grid they sit on, shared pictures, saving and the question before closing.
#include "design/model/cItemPicture.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/frmExtraResources.h"
#include "design/palettes/tests/PaletteFixture.h"
#include "foundation/modResource.h"
#include "platform/pictures/PictureOpen.h"
#include "platform/pictures/tests/ReaderFixtures.h"

#include <QFile>

namespace kvpalettetest {
namespace {

// Drives cDevicePalette through creating, copying, removing, saving and closing, and reads the
// outcome back from its ScreenObjects, its sheet and the calls its fixture recorded. Each test
// makes palettes of its own with newPalette(), which hands back the palette together with the
// surface that shows it. Items come mostly from CreateDeviceFromDBRow, and slotOf turns an item's
// place into a slot number counted from 0. An answer to a message box has to be queued before the
// call that asks, because the box is answered inside that call.
class DevicePaletteTest : public PaletteTest {};

TEST_F(DevicePaletteTest, RowsFillTheGridTwoToARowWithTheirCaptions) {
    cDevicePalette &palette = newPalette().palette;
    EXPECT_TRUE(palette.booForceSaveAs);
    for (vb::Long row = 1; row <= 3; ++row)
        ASSERT_NE(palette.CreateDeviceFromDBRow(row), nullptr) << row;
    // Three items at two to a row take slots 0 and 1 in the first row and slot 2 in the second,
    // hence the two rows of 960 in the height expected below.
    ASSERT_EQ(palette.ScreenObjects.Count(), 3);
    // Slots count from 0 but ScreenObjects counts from 1, so slot k is compared with item k + 1.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const cScreenObject &item = *palette.ScreenObjects.Item(k + 1);
        EXPECT_EQ(slotOf(item), k);
        EXPECT_EQ(item.Parent(), &palette);
        EXPECT_EQ(item.Control()->Tag(), item.ID);
        ASSERT_EQ(item.Labels.Count(), 2);
        EXPECT_EQ(captionOf(item, 1), cDevicePalette::upperCaption(item));
        EXPECT_EQ(captionOf(item, 2), cDevicePalette::lowerCaption(item));
        // Two empty strings would also pass the comparison with upperCaption, so the label has to
        // hold some text as well.
        EXPECT_FALSE(captionOf(item, 1).isEmpty());
        EXPECT_TRUE(item.Visible());
    }
    // The contents grow a row for every two items; the grid follows.
    EXPECT_DOUBLE_EQ(shown.back()->surface.contentsHeight(), 2 * 960 + 15);
    EXPECT_GE(shown.back()->surface.gridLineCount(), 3);
}

TEST_F(DevicePaletteTest, CaptionsFallBackToTheManufacturerTagAndTheNickname) {
    cDevicePalette &palette = newPalette().palette;
    cSurrogateDevice *device = palette.CreateDeviceFromDBRow(1);
    ASSERT_NE(device, nullptr);
    cScreenObject &item = *device->objScreenObject;
    // Both identifiers are emptied to force the second choice: ManufacturerTag for the upper label
    // and NickName for the lower. The labels are read after refreshCaptions, which writes the
    // captions anew from the members.
    device->SetMember(QStringLiteral("deviceIdentifier"), QString());
    device->SetMember(QStringLiteral("AlternateIdentifier"), QString());
    device->SetMember(QStringLiteral("NickName"), QStringLiteral("Lobby hub"));
    cDevicePalette::refreshCaptions(item);
    EXPECT_EQ(captionOf(item, 1), device->Member(QStringLiteral("ManufacturerTag")).toString());
    EXPECT_EQ(captionOf(item, 2), QStringLiteral("Lobby hub"));
    // NickName still holds "Lobby hub" here, so the lower label changing to "north" shows that
    // AlternateIdentifier goes before it.
    device->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("HUB-7"));
    device->SetMember(QStringLiteral("AlternateIdentifier"), QStringLiteral("north"));
    cDevicePalette::refreshCaptions(item);
    EXPECT_EQ(captionOf(item, 1), QStringLiteral("HUB-7"));
    EXPECT_EQ(captionOf(item, 2), QStringLiteral("north"));
}

TEST_F(DevicePaletteTest, ANewItemTakesTheFirstSlotThatADeletedItemLeft) {
    cDevicePalette &palette = newPalette().palette;
    // The row number runs 1, 2, 3, 1, 2, 3, so six items come from three rows and fill slots 0 to
    // 5.
    for (int k = 0; k < 6; ++k)
        ASSERT_NE(palette.CreateDeviceFromDBRow(1 + k % 3), nullptr);
    // This is a plain pointer taken out of the collection's smart pointer. Nothing may read it
    // after removeDevice, which takes the item off the palette.
    cScreenObject *third = palette.ScreenObjects.Item(3).get();
    ASSERT_EQ(slotOf(*third), 2);
    palette.removeDevice(*third);
    EXPECT_EQ(palette.ScreenObjects.Count(), 5);
    cSurrogateDevice *next = palette.CreateDeviceFromDBRow(2);
    ASSERT_NE(next, nullptr);
    // Five items are left in slots 0, 1, 3, 4 and 5. A slot worked out from the count would be 5,
    // already taken, so the gap at 2 has to be searched for.
    EXPECT_EQ(slotOf(*next->objScreenObject), 2);
    // With every slot taken the next one goes below the last.
    EXPECT_EQ(slotOf(*palette.CreateDeviceFromDBRow(2)->objScreenObject), 6);
}

TEST_F(DevicePaletteTest, ItemsOfOnePictureShareOneRecordAndOneStoredPicture) {
    cDevicePalette &palette = newPalette().palette;
    // Both devices come from the same row, so they bring the same picture.
    cSurrogateDevice *a = palette.CreateDeviceFromDBRow(1);
    cSurrogateDevice *b = palette.CreateDeviceFromDBRow(1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->objScreenObject->ItemPicture(), b->objScreenObject->ItemPicture());
    EXPECT_EQ(palette.pictureCount(), 1);
    EXPECT_EQ(a->DisplayIcon(), b->DisplayIcon());
    // Two equal icons could both be 0, so the shared one must also be a real value.
    EXPECT_NE(a->DisplayIcon(), 0);
}

// A picture a palette is given whole (a device database's, a drop's) is stored whole and
// kept no larger than a cell, found again by the handle it came with; one past its open's
// memory is stored all the same and shows the default picture, never taken for it.
TEST_F(DevicePaletteTest, APictureGivenWholeIsStoredWholeAndKeptAtACellsSize) {
    cDevicePalette &palette = newPalette().palette;
    QImage photograph(800, 600, QImage::Format_RGB32);
    photograph.fill(Qt::darkCyan);
    const std::shared_ptr<cItemPicture> held = palette.AddPicture(photograph, {});
    // The record answers for two sizes: image() is the reduced picture that is drawn, while
    // naturalSize() and whole() still speak of the 800 by 600 original.
    const QSize kept = held->Picture().image().size(), cell = cDevicePalette::CellPixels();
    EXPECT_TRUE(kept.width() <= cell.width() && kept.height() <= cell.height());
    EXPECT_EQ(held->Picture().naturalSize(), QSize(800, 600));
    EXPECT_EQ(held->Picture().whole(), photograph);
    EXPECT_EQ(palette.sheet()->PictureByIndex(held->DMIndex.toInt()).image(), photograph) << "stored whole";
    PictureKey key;
    // The key is built from the original image's cache key alone, not from the reduced picture or
    // its index on the sheet.
    key.GDIRef = photograph.cacheKey();
    EXPECT_EQ(palette.FindPicture(key), held);

    std::shared_ptr<cItemPicture> past;
    {
        // The bound is set before the open begins, and both end with this block. At 800 by 600 the
        // picture has 480,000 pixels, far past a bound of 1.
        const kvtest::OpenPixelBound bound(1);
        const pictures::PictureOpen open;
        // A deep copy has a cache key of its own, so this picture does not arrive under the handle
        // of the record already held.
        past = palette.AddPicture(QImage(photograph).copy(), {});
        EXPECT_EQ(open.refusedForMemory(), 1);
    }
    EXPECT_EQ(palette.sheet()->PictureByIndex(past->DMIndex.toInt()).image(), photograph)
        << "stored all the same";
    // The contents equal the default picture's while the cache key below differs. That difference
    // keeps a record that merely shows the default from being found as the default itself.
    EXPECT_EQ(past->Picture().image(), frmExtraResources::defaultDevicePicture());
    EXPECT_NE(past->Picture().cacheKey(), frmExtraResources::defaultDevicePicture().cacheKey());
}

TEST_F(DevicePaletteTest, ARowThatGivesNoDeviceLeavesNoItemBehind) {
    cDevicePalette &palette = newPalette().palette;
    // The error box comes up inside CreateDeviceFromDBRow, so its answer has to be waiting
    // already.
    answers.then(kv::UserAnswer::click(0));
    EXPECT_EQ(palette.CreateDeviceFromDBRow(987654), nullptr);
    EXPECT_EQ(palette.ScreenObjects.Count(), 0);
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.last().prompt.startsWith(
        QStringLiteral("Error creating device from Database using row 987654 -- Error code")));
    // The slot stays free for the next one.
    EXPECT_EQ(slotOf(*palette.CreateDeviceFromDBRow(1)->objScreenObject), 0);
}

TEST_F(DevicePaletteTest, CopiesOfDevicesAndCombinedDevicesKeepTheirPictureAndPrimaryDevice) {
    cDevicePalette &source = newPalette().palette;
    cDevicePalette &target = newPalette().palette;
    cSurrogateDevice *hub = source.CreateDeviceFromDBRow(1);
    ASSERT_NE(hub, nullptr);
    cSurrogateDevice *copy = target.CloneDevice(*hub);
    ASSERT_NE(copy, nullptr);
    // The copy has a device object of its own; what it shares with the original is the part number
    // and, by cache key, the picture.
    EXPECT_NE(copy->KFWDevice(), hub->KFWDevice());
    EXPECT_EQ(copy->Member(QStringLiteral("partNumber")), hub->Member(QStringLiteral("partNumber")));
    EXPECT_EQ(copy->objScreenObject->ItemPicture()->Picture().cacheKey(),
              hub->objScreenObject->ItemPicture()->Picture().cacheKey());
    // The target palette is still empty, so the copy goes to its first slot.
    EXPECT_EQ(slotOf(*copy->objScreenObject), 0);

    // A combined device of two devices, the second its primary.
    kvf::AggregatePtr aggregate = source.KFWAggies().Create();
    kvf::DevicePtr first = source.KFWDevices().CreateFromRowId(2);
    kvf::DevicePtr second = source.KFWDevices().CreateFromRowId(3);
    aggregate->AddObject(first);
    aggregate->AddObject(second);
    cScreenObject *combined = source.NewScreenObject(sotAggie);
    // The cast is unchecked and relies on NewScreenObject having been asked for sotAggie just
    // above.
    auto *aggie = static_cast<cSurrogateAggie *>(combined->objActual());
    aggie->setKFWDevice(aggregate);
    // Choosing the second device means the copy has to carry the choice over and cannot simply
    // take the first one it holds.
    aggie->setPrimaryDevice(second);
    cSurrogateAggie *copied = target.CloneAggie(*aggie, QPointF(480, 480)); // where the first device is
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->KFWDevice()->Objects(1).ObjectCount(), 2);
    ASSERT_TRUE(copied->PrimaryDevice());
    EXPECT_EQ(copied->PrimaryDevice()->Member(QStringLiteral("partNumber")),
              second->Member(QStringLiteral("partNumber")));
    EXPECT_EQ(slotOf(*copied->objScreenObject), 0) << "a place given wins over the next free slot";
    // The state is back as it was after the copy.
    EXPECT_EQ(model.states.st_state, 0);
}

TEST_F(DevicePaletteTest, SaveAsThenSaveInPlaceMovesTheFileToTheFrontOfTheRecentPalettes) {
    ShownPalette &shownPalette = newPalette();
    cDevicePalette &palette = shownPalette.palette;
    ASSERT_NE(palette.CreateDeviceFromDBRow(1), nullptr);
    const QString file = run.path(QStringLiteral("palettes/mine.kdp"));
    ASSERT_TRUE(palette.SaveAs(file));
    EXPECT_EQ(palette.strFileName(), file);
    // The caption is the file's name without its folder, while strFileName and the recent list
    // keep the whole path.
    EXPECT_EQ(shownPalette.surface.caption, QStringLiteral("mine.kdp"));
    EXPECT_EQ(kv::settings().strRecentPalettes[0], file);
    EXPECT_TRUE(palette.booForceSaveAs) << "only loading a current file saves in place";
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: Device palette has been saved.")));
    // Another name is put at the front so that the save has something to move: the list starts
    // with /else.kdp and must end as the saved file followed by /else.kdp.
    kv::settings().strRecentPalettes[0] = QStringLiteral("/else.kdp");
    ASSERT_TRUE(palette.Save());
    EXPECT_EQ(kv::settings().strRecentPalettes[0], file);
    EXPECT_EQ(kv::settings().strRecentPalettes[1], QStringLiteral("/else.kdp"));
    EXPECT_TRUE(states.calls.contains(QStringLiteral("SetState: ST_SavingPalette")));
}

TEST_F(DevicePaletteTest, ASaveThatFailsSaysSoAndKeepsThePaletteChanged) {
    cDevicePalette &palette = newPalette().palette;
    ASSERT_NE(palette.CreateDeviceFromDBRow(1), nullptr);
    // A file where the folder should be: nothing can be written below it.
    QFile blocker(run.path(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(palette.SaveAs(run.path(QStringLiteral("blocked")) + QStringLiteral("/p.kdp")));
    EXPECT_TRUE(
        shell.calls.contains(QStringLiteral("ShowStatusMessage: Device palette has not been saved.")));
    // The path that failed is not taken over as the palette's name, and the sheet stays dirty, so
    // a later close still has a change to ask about.
    EXPECT_EQ(palette.strFileName(), kv::GetResString(2121));
    EXPECT_TRUE(palette.sheet()->DirtySinceCheckpoint());
}

// One row of the table below: what is done to the palette, what the user answers, and what must
// come of it.
struct CloseCase {
    const char *name;
    bool change;              // an item added after the palette was made
    std::vector<int> buttons; // the answers: Yes 0, No 1, Cancel 2
    // No value leaves the surface's answer as it is, an empty string is a dialog that gives no
    // name, and any other text stands for a full path made in the loop.
    std::optional<QString> saveAs;
    // The value booCheck_Save must return: true means the close is not to go on.
    bool cancelled;
    bool saved;
};

TEST_F(DevicePaletteTest, TheQuestionBeforeClosing) {
    const QString target = QStringLiteral("closing.kdp");
    const CloseCase cases[] = {
        {"unchanged", false, {}, {}, false, false},
        {"no", true, {1}, {}, false, false},
        {"cancel", true, {2}, {}, true, false},
        {"yes, then cancel the file dialog", true, {0}, {}, true, false},
        {"yes, then an empty name", true, {0}, QString(), true, false},
        {"yes, then a name", true, {0}, target, false, true},
    };
    for (const CloseCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own script, so the number of questions asked is counted per case and
        // not over the whole table.
        kv::ScriptedAnswers script;
        kv::ScopedAnswerProvider scripted(&script);
        for (int b : c.buttons)
            script.then(kv::UserAnswer::click(b));
        ShownPalette &p = newPalette();
        if (c.change) {
            ASSERT_NE(p.palette.CreateDeviceFromDBRow(1), nullptr);
        }
        // The folder is named after the case, as in "no/closing.kdp", so a file that one case
        // saves cannot pass for another's.
        const QString file = run.path(QStringLiteral("%1/%2").arg(c.name, target));
        if (c.saveAs)
            p.surface.saveAnswer = c.saveAs->isEmpty() ? QString() : file;
        EXPECT_EQ(p.palette.booCheck_Save(true), c.cancelled);
        EXPECT_EQ(script.asked().size(), c.buttons.size());
        // The unchanged palette asks nothing, so there is no last question to look at in that
        // case.
        if (!c.buttons.empty()) {
            EXPECT_EQ(script.last().prompt, kv::GetResString(2106, {QStringLiteral("[Empty]")}));
        }
        EXPECT_EQ(QFile::exists(file), c.saved);
        EXPECT_TRUE(p.palette.sheet()) << "DontClear keeps the palette";
        if (c.cancelled) {
            EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: Close has been cancelled.")));
        }
    }
}

TEST_F(DevicePaletteTest, NotCancelledWithoutDontClearThePaletteIsClosed) {
    ShownPalette &p = newPalette();
    ASSERT_NE(p.palette.CreateDeviceFromDBRow(1), nullptr);
    // Button 1 is No: the change is given up and the close goes on, which booCheck_Save reports as
    // false.
    answers.then(kv::UserAnswer::click(1));
    EXPECT_FALSE(p.palette.booCheck_Save());
    EXPECT_EQ(p.palette.sheet(), nullptr);
    EXPECT_EQ(p.palette.ScreenObjects.Count(), 0);
    EXPECT_EQ(p.palette.strFileName(), QStringLiteral("[Empty]"));
    EXPECT_EQ(p.surface.caption, QStringLiteral("[Empty]"));
    EXPECT_FALSE(p.palette.booCheck_Save()) << "without a sheet there is nothing to ask";
}

TEST_F(DevicePaletteTest, ASaveThatFailsAfterYesCancelsTheClose) {
    ShownPalette &p = newPalette();
    ASSERT_NE(p.palette.CreateDeviceFromDBRow(1), nullptr);
    QFile blocker(run.path(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The dialog gives a path below a plain file, so the save chosen with Yes has to fail.
    p.surface.saveAnswer = run.path(QStringLiteral("blocked")) + QStringLiteral("/p.kdp");
    answers.then(kv::UserAnswer::click(0));
    // The call does not ask to keep the palette, yet it must survive: clearing it after a failed
    // save would lose the change.
    EXPECT_TRUE(p.palette.booCheck_Save());
    EXPECT_TRUE(p.palette.sheet());
    EXPECT_TRUE(p.palette.sheet()->DirtySinceCheckpoint());
}

} // namespace
} // namespace kvpalettetest
