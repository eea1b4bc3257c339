// SheetDropsTest.cpp - drags of the program's own windows dropped on a drawing form: a
// device from the device database tree through the view, the sources that are only
// handed on, drops on items, the picture questions, and items moved between windows.
#include "design/canvas/SheetDrops.h"
#include "design/canvas/tests/DropTestItems.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/ItemActual.h"
#include "design/model/cItemPicture.h"
#include "design/model/cPropertyName.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/controls/ControlDrag.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "platform/framework/SheetRecords.h"

#include <QDropEvent>
#include <QMimeData>

namespace {

using namespace kvcanvastest;
using controls::ControlDrag;

// One object plays all three neighbours of the drop code and writes every recorded call into one
// list. The tests compare the whole list, so they also check the order of calls across the
// interfaces, such as objDropped before a binding.
class RecordingDropNeighbours : public DeviceReplacer, public ProtocolBinding, public DragSources {
public:
    // Filled by the overrides below and emptied by the tests between cases.
    QStringList calls;
    // The device given out for any palette drag. It is not owned here, so the test must keep the
    // device alive; while it is null there is no palette device.
    cScreenObject *palette = nullptr;
    // The picture given out for any picture drag. SetUp gives it a default and some tests replace
    // it to tell one drop from the next.
    QImage picture;

    void dvc_morph_choice(frmChild &, const DroppedDevice &d, cScreenObject &target, vb::Single x,
                          vb::Single y) override {
        // A drop without a palette device leaves that place in the text empty, which is why the
        // expected strings have two spaces after "palette". The row is written even when the drag
        // has none, and then reads 0.
        calls.append(QStringLiteral("dvc_morph_choice: %1 row %2 palette %3 on %4 at %5, %6")
                         .arg(d.source.control)
                         .arg(d.rowId)
                         .arg(d.paletteDevice ? d.paletteDevice->ID : QString())
                         .arg(target.ID)
                         .arg(x)
                         .arg(y));
    }
    void agg_morph_choice(frmChild &, const DroppedDevice &d, cScreenObject &target, vb::Single,
                          vb::Single) override {
        // The drop point is left out of this entry, so the tests of combined devices check who was
        // asked and about which item, but not where.
        calls.append(QStringLiteral("agg_morph_choice: %1 on %2").arg(d.source.control, target.ID));
    }
    bool BindProtocolToDevice(const std::shared_ptr<kvf::FrameworkRecord> &device, vb::Integer id,
                              bool fromDrop) override {
        // A missing record is written as 0 instead of being dereferenced. Combined devices in
        // these tests have none, and their expected entry begins with that 0.
        calls.append(QStringLiteral("BindProtocolToDevice: %1 %2 %3")
                         .arg(device ? device->ID() : 0)
                         .arg(id)
                         .arg(fromDrop ? "true" : "false"));
        // Reports success, so the drop code under test goes on along its path for a binding that
        // worked.
        return true;
    }
    bool BindProtocolToSelection(const QList<cScreenObject *> &items, vb::Integer id,
                                 bool fromDrop) override {
        // The IDs are joined in the order the caller passed them, so the expected text fixes that
        // order as well as the choice of items.
        QStringList ids;
        for (cScreenObject *item : items)
            ids.append(item->ID);
        calls.append(QStringLiteral("BindProtocolToSelection: %1 %2 %3")
                         .arg(ids.join(u','))
                         .arg(id)
                         .arg(fromDrop ? "true" : "false"));
        return true;
    }
    cScreenObject *paletteDevice(const ControlDrag &) override { return palette; }
    // A fixed number that reappears in each expected binding entry, showing that the id asked for
    // here is the one handed on to the binding.
    vb::Integer protocolSelection(const ControlDrag &) override { return 42; }
    void protocolDropped(const ControlDrag &) override { calls.append(QStringLiteral("objDropped")); }
    QImage droppedPicture(const ControlDrag &) override { return picture; }
};

// A drag from the device database tree. The row is the item the drag carries, and the drop code
// makes the device from it.
const ControlDrag treeDrag(qlonglong row) {
    return {QStringLiteral("frmDvcDatabase"), QStringLiteral("msDvcDbase"), row};
}
// The drag names its source by form and control, and this one carries no item: the drop code has
// to ask the DragSources neighbour for the protocol. The picture and palette drags below work the
// same way.
const ControlDrag protocolDrag{QStringLiteral("frmProtPal"), QStringLiteral("cTVWProtocols"), {}};
const ControlDrag pictureDrag{QStringLiteral("frmPicChoice"), QStringLiteral("imgPicture"), {}};
const ControlDrag paletteDrag{QStringLiteral("frmPalette"), QStringLiteral("imgDevice"), {}};
// A source that the drop code does not recognise. It does carry an item, so it is the form and
// control names that decide.
const ControlDrag unknownDrag{QStringLiteral("frmSomething"), QStringLiteral("lstOther"), 1};

class SheetDropsTest : public GestureTest {
protected:
    void SetUp() override {
        // The recording neighbours are put in place before the base SetUp, which makes the form;
        // the arranger is a member of the form and can only be replaced afterwards.
        canvas.replacer = &drops;
        canvas.protocols = &drops;
        canvas.dragSources = &drops;
        GestureTest::SetUp();
        // The drops' calls of the arranger, recorded.
        form->Arranger = std::make_unique<fakes::RecordingArranger>(calls);
        sheetDrops = SheetDrops::of(*form);
        ASSERT_NE(sheetDrops, nullptr);
        drops.picture = QImage(40, 20, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so it is filled before use. The size of 40 by 20 is
        // what later tests recognise the picture by.
        drops.picture.fill(Qt::red);
        // Making the form has already produced calls. Clearing them lets a test compare the
        // complete list with what its own drop did.
        shell.calls.clear();
        states.calls.clear();
    }
    void TearDown() override {
        // A drag in progress is state kept outside the fixture. Tests start drags and do not end
        // them, so it is ended here, before the next test could see it.
        controls::endControlDrag();
        GestureTest::TearDown();
    }

    QStringList statusTexts() const {
        QStringList texts;
        // The prefix "ShowStatusMessage: " is 19 characters long; mid(19) leaves the bare text, so
        // the tests can compare complete lists of messages in order.
        for (const QString &call : shell.callsTo(QStringLiteral("ShowStatusMessage: ")))
            texts.append(call.mid(19));
        return texts;
    }

    // A drop on the view at a pixel; the point it stands for on the drawing area.
    QPointF dropAtPixel(QMimeData *data, QPoint pixel, frmChild *on = nullptr) {
        frmChild &target = on ? *on : *form;
        controls::TwipsView *view = target.vsViewPort1->view();
        // As a drag arrives: it enters (the view becomes the drop target when it takes
        // the data), then drops.
        QDragEnterEvent enter(pixel, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // Events go to the viewport, the widget inside the view that receives drag events. The
        // drop below is sent whether or not the entering drag was accepted, so a refusal has to
        // hold at the drop as well.
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QDropEvent drop(QPointF(pixel), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &drop);
        // Worked out from the pixel and not from the twips a test began with. A pixel is 15 twips,
        // so the two can differ, and positions have to be compared with this value.
        return target.picWorkarea->mapFromScene(view->toTwips(pixel));
    }
    // A drag of a control of the program dropped at a pixel.
    QPointF dropDrag(const ControlDrag &drag, QPoint pixel) {
        // The caller owns the data returned by startControlDrag. Deleting it does not end the
        // drag, which stays in progress until endControlDrag.
        const std::unique_ptr<QMimeData> data(controls::startControlDrag(drag));
        return dropAtPixel(data.get(), pixel);
    }
    QPoint pixelOf(QPointF areaTwips) const {
        // The way back from dropAtPixel: area to scene to whole pixels. The rounding loses up to a
        // fraction of a pixel, so tests use the point that the drop returns.
        return form->vsViewPort1->view()->toPixels(form->picWorkarea->mapToScene(areaTwips));
    }

    RecordingDropNeighbours drops;
    SheetDrops *sheetDrops = nullptr;
};

TEST_F(SheetDropsTest, ADeviceDraggedFromTheDatabaseTreeLandsCentredAtTheDropPoint) {
    const struct {
        const char *name;
        bool snap;
        // Points chosen off the whole pixels and off the grid: 3337 / 15 is about 222.5. A device
        // that was not snapped, or snapped when it should not be, therefore shows up.
        QPointF at;
    } cases[] = {{"free", false, {3337, 2222}}, {"snapped to the grid", true, {7411, 5123}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kv::settings().snapGrid = c.snap;
        shell.calls.clear();
        labels.serialized.clear();
        const qsizetype before = top->ScreenObjects.Count();
        const QPointF at = dropDrag(treeDrag(1), pixelOf(c.at));
        ASSERT_EQ(top->ScreenObjects.Count(), before + 1) << log.join(u'\n').toStdString();
        // Collections count from 1 and a new item goes to the end, so the item at before + 1 is
        // the dropped one.
        cScreenObject *item = top->ScreenObjects.Item(before + 1).get();
        if (c.snap) {
            // The grid size is kept in pixels and the item's centre in twips, hence the factor of
            // 15.
            const double grid = kv::settings().gridSize * 15.0;
            EXPECT_EQ(std::fmod(item->CenterX(), grid), 0);
            EXPECT_EQ(std::fmod(item->CenterY(), grid), 0);
            // Snapping must go to the nearest grid line, and the nearest is at most half a step
            // from the drop point. The two checks above alone would accept any grid line on the
            // sheet.
            EXPECT_LE(std::abs(item->CenterX() - at.x()), grid / 2);
        } else {
            EXPECT_NEAR(item->CenterX(), at.x(), 1);
            EXPECT_NEAR(item->CenterY(), at.y(), 1);
        }
        EXPECT_TRUE(item->Visible());
        ASSERT_NE(item->ItemPicture(), nullptr);
        EXPECT_FALSE(item->ItemPicture()->Picture().isNull());
        // The list was emptied for this case, so a second writing of the labels would fail here as
        // well as a missing one.
        EXPECT_EQ(labels.serialized, QStringList{item->ID + QStringLiteral(": <9>")});
        EXPECT_TRUE(labels.refreshed.contains(item->ID));
        EXPECT_EQ(top->objActiveItem(), item);
        EXPECT_TRUE(top->booCheckSelected(item));
        // Both messages must appear, in this order and with nothing between them. The first alone
        // is the mark of a drop that made no device.
        EXPECT_EQ(statusTexts(),
                  (QStringList{QStringLiteral("Creating new device from the device database."),
                               QStringLiteral("New device created from the device database.")}));
        EXPECT_EQ(states.st_state, ST_Select);
        EXPECT_TRUE(calls.contains(QStringLiteral("Arranger.UpdateSelect")));
    }
}

TEST_F(SheetDropsTest, ADroppedDeviceIsThereAsItWasAfterSaveAndReopen) {
    cPropertyName catalogue; // real labels, stored with the device
    catalogue.install(model);
    const QPointF at = dropDrag(treeDrag(1), pixelOf({4000, 3000}));
    ASSERT_EQ(top->ScreenObjects.Count(), 1);
    cScreenObject *dropped = top->ScreenObjects.Item(1).get();
    // Everything to compare is copied out as values first. Reopening replaces the sheet and its
    // items, so the dropped pointer must not be used after it.
    const QRectF geometry = dropped->Control()->geometry();
    const QString labelString = dropped->SerialString();
    const QString identifier = dropped->objActual()->Member(QStringLiteral("deviceIdentifier")).toString();
    // Guards the comparison after reopening: two empty label strings would be equal too and prove
    // nothing.
    EXPECT_FALSE(labelString.isEmpty());
    const QString path = run.path(QStringLiteral("dropped.kds"));
    reopen(path);
    ASSERT_EQ(top->ScreenObjects.Count(), 1);
    cScreenObject *reopened = top->ScreenObjects.Item(1).get();
    EXPECT_EQ(reopened->Control()->geometry(), geometry);
    EXPECT_NEAR(reopened->CenterX(), at.x(), 1);
    EXPECT_EQ(reopened->SerialString(), labelString);
    EXPECT_EQ(reopened->objActual()->Member(QStringLiteral("deviceIdentifier")).toString(), identifier);
    ASSERT_NE(reopened->ItemPicture(), nullptr);
    EXPECT_FALSE(reopened->ItemPicture()->Picture().isNull());
    // The catalogue is local to this test, so the sheets go while it still exists, and only then
    // does the model get the fixture's labels back.
    while (sheets.DesignSheets.Count() > 0)
        sheets.DesignSheets.Item(1)->Unload();
    model.labels = &labels;
    model.newFreeText = nullptr;
}

TEST_F(SheetDropsTest, DropsThatAreNotThisProgramsDragsAreRefused) {
    // Takes ownership of the data, drops it on an empty part of the sheet and tells whether an
    // item was added.
    const auto dropped = [&](QMimeData *data) {
        const qsizetype before = top->ScreenObjects.Count();
        dropAtPixel(data, pixelOf({3000, 3000}));
        delete data;
        return top->ScreenObjects.Count() != before;
    };
    // Correct data whose drag is ended before the drop: the right form, control and token are not
    // enough once the drag is over.
    QMimeData *stale = controls::startControlDrag(treeDrag(1));
    controls::endControlDrag();
    EXPECT_FALSE(dropped(stale)) << "a drag that has ended";
    auto *forged = new QMimeData;
    // The same type and layout as a real drag, source form, control and token on a line each, but
    // with a token that no drag was given.
    forged->setData(controls::controlDragMimeType, "frmDvcDatabase\nmsDvcDbase\n1234");
    // Without a drag in progress the data would be refused for that reason alone. With one, the
    // refusal has to come from the token that does not match.
    delete controls::startControlDrag(treeDrag(1)); // another drag is in progress
    EXPECT_FALSE(dropped(forged)) << "a guessed token";
    auto *text = new QMimeData;
    text->setText(QStringLiteral("1"));
    EXPECT_FALSE(dropped(text)) << "plain text";
    // The grey ground around the sheet is no place for a device.
    const qsizetype before = top->ScreenObjects.Count();
    // This drag is a valid one, and only its place is wrong: -300 twips is 20 pixels left of and
    // above the sheet's corner.
    dropDrag(treeDrag(1), pixelOf({-300, -300}));
    EXPECT_EQ(top->ScreenObjects.Count(), before) << "beside the sheet";
}

TEST_F(SheetDropsTest, ARowTheDatabaseCannotMakeLeavesTheSheetAsItWas) {
    // A row that is too large, a negative one, and an item that is no number at all. They go
    // straight to the drop method, since the view and its data format play no part in this.
    for (const ControlDrag &drag :
         {treeDrag(999999), treeDrag(-3),
          ControlDrag{QStringLiteral("frmDvcDatabase"), QStringLiteral("msDvcDbase"), QStringLiteral("x")}}) {
        SCOPED_TRACE(drag.item.toString().toStdString());
        shell.calls.clear();
        sheetDrops->picWorkarea_DragDrop(drag, 3000, 3000);
        EXPECT_EQ(top->ScreenObjects.Count(), 0);
        // The first message comes before the row is looked up, so it appears; the message of
        // success must not follow it.
        EXPECT_EQ(statusTexts(),
                  QStringList{QStringLiteral("Creating new device from the device database.")});
        // The state must return to selecting on the failing path too, or the form would stay in
        // the middle of an insertion.
        EXPECT_EQ(states.st_state, ST_Select);
    }
}

TEST_F(SheetDropsTest, NothingIsMadeWhileDrawingOrValidating) {
    for (vb::Integer state : {vb::Integer(ST_Draw), vb::Integer(ST_Validation)}) {
        SCOPED_TRACE(state);
        // Set directly, as if the user were busy with that tool when the drop came. The drop must
        // be turned away before its first status message.
        states.st_state = state;
        shell.calls.clear();
        sheetDrops->picWorkarea_DragDrop(treeDrag(1), 3000, 3000);
        EXPECT_EQ(top->ScreenObjects.Count(), 0);
        EXPECT_TRUE(statusTexts().isEmpty());
        // The menus are refreshed exactly once even when the drop makes nothing, so the early way
        // out still passes through this closing step.
        EXPECT_EQ(shell.callsTo(QStringLiteral("RefreshMenuState")).size(), 1);
    }
}

TEST_F(SheetDropsTest, OtherSourcesOnTheEmptyArea) {
    cScreenObject *paletteItem = device(9000, 9000);
    // The palette device is an item already on the sheet at 9000, 9000. The drop must add another
    // item at the drop point and not move this one.
    drops.palette = paletteItem;
    const struct {
        const char *name;
        ControlDrag drag;
        QStringList status;
        QStringList calls;
        // How many items the drop adds. A protocol is only reported as dropped and binds nothing
        // here, as there is no device under the pointer.
        int newItems;
    } cases[] = {
        {"the protocol palette", protocolDrag, {}, {"objDropped"}, 0},
        {"an unknown control", unknownDrag, {}, {}, 0},
        {"a palette device", paletteDrag, {"New device created from device palette."}, {}, 1},
        {"the suggestion list",
         {QStringLiteral("frmSuggest"), QStringLiteral("lstResults"), 1},
         {"Creating new device.", "New device created from the device suggestion wizard."},
         {},
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shell.calls.clear();
        drops.calls.clear();
        const qsizetype before = top->ScreenObjects.Count();
        sheetDrops->picWorkarea_DragDrop(c.drag, 4000, 5000);
        EXPECT_EQ(statusTexts(), c.status);
        EXPECT_EQ(drops.calls, c.calls);
        ASSERT_EQ(top->ScreenObjects.Count(), before + c.newItems);
        if (c.newItems) {
            cScreenObject *item = top->ScreenObjects.Item(top->ScreenObjects.Count()).get();
            // The drop method is called with twips directly, with no pixels in between, so the
            // centre must match exactly.
            EXPECT_EQ(item->CenterX(), 4000);
            EXPECT_EQ(item->CenterY(), 5000);
            EXPECT_EQ(top->objActiveItem(), item);
        }
        // On the empty area even an unknown source stays silent; the beep belongs to drops on an
        // item that cannot take them.
        EXPECT_EQ(beeps, 0);
    }
}

TEST_F(SheetDropsTest, ADroppedPictureMakesAFreePictureWhenTheUserAgreesAndTheAnswerIsKept) {
    // The model makes free pictures through this hook, so it has to be set before the drop. It is
    // cleared again at the end of the test.
    model.newFreePicture = [this](cScreenObject &, controls::PictureBox &) {
        return std::make_shared<FakeFreePicture>(form->NewImage());
    };
    const struct {
        const char *name;
        kv::UserAnswer answer;
        bool made;
        // What is stored is the button's message box value, 7 for No and 6 for Yes, and 0 means
        // that the user is to be asked. Only an answer with the box ticked is stored, so the plain
        // No and Yes leave 0.
        vb::Integer remembered;
    } cases[] = {
        {"No", kv::UserAnswer::click(1), false, 0},
        {"Yes", kv::UserAnswer::click(0), true, 0},
        {"No, never ask again", kv::UserAnswer::click(1, true), false, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Queues the answer before the drop that will ask for it. Button 0 is Yes and button 1 is
        // No, and the second argument ticks the box for not asking again.
        answers.then(c.answer);
        const qsizetype before = top->ScreenObjects.Count();
        sheetDrops->picWorkarea_DragDrop(pictureDrag, 3000, 3000);
        EXPECT_EQ(answers.last().prompt.toStdString(), "Do you want to add a freeform picture on this sheet?")
            << log.join(u'\n').toStdString();
        EXPECT_EQ(top->ScreenObjects.Count(), before + (c.made ? 1 : 0));
        EXPECT_EQ(canvas.intNewFreePictureAnswer, c.remembered);
    }
    // Only the Yes case made an item, so the single picture on the sheet is the first one.
    cScreenObject *picture = top->ScreenObjects.Item(1).get();
    EXPECT_EQ(picture->intType(), sotPicture);
    EXPECT_EQ(picture->CenterX(), 3000);
    EXPECT_EQ(picture->ItemPicture()->Picture().image().size(), drops.picture.size());
    // Remembered No: no question, no picture.
    const qsizetype asked = answers.asked().size();
    sheetDrops->picWorkarea_DragDrop(pictureDrag, 3000, 3000);
    EXPECT_EQ(answers.asked().size(), asked);
    EXPECT_EQ(top->ScreenObjects.Count(), 1);
    model.newFreePicture = nullptr;
}

TEST_F(SheetDropsTest, DropsOnADevice) {
    cScreenObject *target = device(3000, 3000);
    cScreenObject *paletteDevice = device(9000, 9000);
    const int index = target->Control()->Index();
    // The drop comes with a point inside the device, 10, 20, and must be handed on as a point on
    // the area, so the device's corner is added in the expected texts.
    const vb::Single left = target->Left(), top_ = target->Top();
    const struct {
        const char *name;
        ControlDrag drag;
        QStringList calls;
        int beeps;
        int newItems;
    } cases[] = {
        {"the database tree",
         treeDrag(7),
         {QStringLiteral("dvc_morph_choice: msDvcDbase row 7 palette  on %1 at %2, %3")
              .arg(target->ID)
              .arg(left + 10)
              .arg(top_ + 20)},
         0,
         0},
        {"the suggestion list",
         {QStringLiteral("frmSuggest"), QStringLiteral("lstResults"), 9},
         {QStringLiteral("dvc_morph_choice: lstResults row 9 palette  on %1 at %2, %3")
              .arg(target->ID)
              .arg(left + 10)
              .arg(top_ + 20)},
         0,
         0},
        {"a palette device",
         paletteDrag,
         {QStringLiteral("dvc_morph_choice: imgDevice row 0 palette %1 on %2 at %3, %4")
              .arg(paletteDevice->ID, target->ID)
              .arg(left + 10)
              .arg(top_ + 20)},
         0,
         0},
        {"an unknown control: a beep and a drop at the point", unknownDrag, {}, 1, 0},
    };
    // Set only now, after the table is built, but each drop asks for the palette device afresh, so
    // all the cases see it.
    drops.palette = paletteDevice;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        drops.calls.clear();
        beeps = 0;
        const qsizetype before = top->ScreenObjects.Count();
        // The target is found by the index of its control, not by the point, which only says where
        // inside the item the drop fell.
        sheetDrops->imgDevice_DragDrop(index, c.drag, 10, 20);
        EXPECT_EQ(drops.calls, c.calls);
        EXPECT_EQ(beeps, c.beeps);
        // Choosing a replacement is left to the neighbour, so no case here adds an item. The
        // unknown source goes on to the area and makes nothing there either.
        EXPECT_EQ(top->ScreenObjects.Count(), before + c.newItems);
    }
}

TEST_F(SheetDropsTest, WhatAnItemCannotTakeBeepsAndLandsOnTheAreaAtThePoint) {
    // Makes an item of the given kind without a framework device, and gives it a picture and a
    // place so that it can be dropped on. The window holds the item, so the plain pointer stays
    // valid after the local share is gone.
    const auto iconOf = [&](vb::Long kind) {
        std::shared_ptr<cScreenObject> icon = top->NewScreenDevice(nullptr, kind);
        icon->setItemPicture(design->AddPicture(QImage(32, 32, QImage::Format_RGB32), {}));
        icon->Move({5000.0, 1500.0, 480.0, 480.0});
        icon->setVisible(true);
        return icon.get();
    };
    cScreenObject *collection = iconOf(sotCollection);
    cScreenObject *offpage = iconOf(sotOffpage);
    const struct {
        const char *name;
        cScreenObject *target;
        ControlDrag drag;
    } cases[] = {
        {"a database device on a collection", collection, treeDrag(1)},
        {"a database device on an offpage connector", offpage, treeDrag(1)},
        {"an unknown control on a device", device(9000, 6000), unknownDrag},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        beeps = 0;
        const qsizetype before = top->ScreenObjects.Count();
        // The drop goes on to the area at the same spot: an item at 5000, 1500 with a drop at 100,
        // 50 inside it gives 5100, 1550, and the new device is centred there.
        const QPointF at(c.target->Left() + 100, c.target->Top() + 50);
        sheetDrops->imgDevice_DragDrop(c.target->Control()->Index(), c.drag, 100, 50);
        EXPECT_EQ(beeps, 1);
        EXPECT_TRUE(drops.calls.isEmpty());
        // Only the database drags can make a device on the area. The unknown one beeps and ends
        // there, so nothing is looked for.
        if (c.drag.control == QLatin1String("msDvcDbase")) {
            ASSERT_EQ(top->ScreenObjects.Count(), before + 1);
            cScreenObject *made = top->ScreenObjects.Item(before + 1).get();
            EXPECT_EQ(made->CenterX(), at.x());
            EXPECT_EQ(made->CenterY(), at.y());
            // Takes the new device away again, so that the next case meets the sheet with the two
            // icons as before.
            top->RemoveObject(made, true);
        }
        EXPECT_EQ(states.st_state, ST_Select);
    }
}

TEST_F(SheetDropsTest, ACombinedDeviceFromAPaletteDroppedOnADeviceIsANewItemThere) {
    cScreenObject *target = device(3000, 3000);
    // A combined device has its own kind, sotAggie, and is made here without a framework device.
    // That kind is what sets it apart from an ordinary palette device, which would be offered as a
    // replacement.
    const std::shared_ptr<cScreenObject> combined = top->NewScreenDevice(nullptr, sotAggie);
    drops.palette = combined.get();
    sheetDrops->imgDevice_DragDrop(target->Control()->Index(), paletteDrag, 10, 20);
    // Not a replacement: the palette's device is dropped at the point as a new item.
    EXPECT_TRUE(drops.calls.isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("dragged from some foreign land")));
    EXPECT_EQ(states.st_state, ST_Select);
}

TEST_F(SheetDropsTest, AProtocolDroppedOnADeviceBindsItOrTheSelectionItBelongsTo) {
    cScreenObject *a = device(3000, 3000);
    cScreenObject *b = device(6000, 3000);
    cScreenObject *c = device(9000, 3000);
    const auto recordId = [](cScreenObject *item) { return item->objActual()->frameworkRecord()->ID(); };
    // a and b selected: a drop on b binds both.
    top->intAddToSelectedItems(a, true);
    top->intAddToSelectedItems(b, false);
    sheetDrops->imgDevice_DragDrop(b->Control()->Index(), protocolDrag, 5, 5);
    // One call for the whole selection, with both IDs. The item under the pointer only has to
    // belong to the selection, it does not decide which items are bound.
    EXPECT_EQ(drops.calls,
              QStringList{QStringLiteral("BindProtocolToSelection: %1,%2 42 false").arg(a->ID, b->ID)});
    // A drop on c, outside the selection: c alone, made the only selected item.
    drops.calls.clear();
    labels.refreshed.clear();
    sheetDrops->imgDevice_DragDrop(c->Control()->Index(), protocolDrag, 5, 5);
    // Outside the selection another route is taken: the palette is told of the drop first, then
    // the one device is bound by its record and not by its item.
    EXPECT_EQ(drops.calls,
              (QStringList{QStringLiteral("objDropped"),
                           QStringLiteral("BindProtocolToDevice: %1 42 false").arg(recordId(c))}));
    EXPECT_EQ(selectedIds(), QStringList{c->ID});
    EXPECT_EQ(top->objActiveItem(), c);
    EXPECT_EQ(labels.refreshed, QStringList{c->ID});
}

TEST_F(SheetDropsTest, APictureOnOneOfThreeNamesakesAsksThisOneOrAll) {
    std::shared_ptr<cSheetWindow> second = design->NewWindow(0);
    cScreenObject *a = device(3000, 3000);
    cScreenObject *b = device(6000, 3000);
    // The third device of that name is on another window, so All has to reach through the whole
    // design and not only through the sheet that took the drop.
    cScreenObject *elsewhere = addDevice(*second, "CRV-H824", 3000, 3000);
    ASSERT_NE(elsewhere, nullptr);
    const std::shared_ptr<cItemPicture> original = a->ItemPicture();
    const struct {
        const char *name;
        int button; // 0 This One, 1 All, 2 Cancel
        QList<cScreenObject *> changed;
    } cases[] = {
        {"Cancel", 2, {}},
        {"This One", 0, {a}},
        {"All", 1, {a, b, elsewhere}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All three start each round from the same picture, so a change made in one round cannot
        // count for the next.
        for (cScreenObject *item : {a, b, elsewhere})
            item->setItemPicture(original);
        // The width tells the rounds apart: 42 for Cancel, 40 for This One, 41 for All. A picture
        // left over from an earlier round therefore does not match.
        drops.picture = QImage(40 + c.button, 20, QImage::Format_RGB32); // a picture of its own each time
        drops.picture.fill(Qt::blue);
        answers.then(kv::UserAnswer::click(c.button));
        shell.calls.clear();
        sheetDrops->imgDevice_DragDrop(a->Control()->Index(), pictureDrag, 5, 5);
        EXPECT_EQ(answers.last().buttons, (QStringList{"This One", "All", "Cancel"}));
        EXPECT_TRUE(answers.last().prompt.startsWith(
                        QStringLiteral("Do you want to update this picture, or all of the 3 ")) ||
                    answers.last().prompt.contains(QStringLiteral("CRV")));
        // Each item is checked both ways: it must show the new picture if it is listed as changed
        // and must not show it otherwise.
        for (cScreenObject *item : {a, b, elsewhere})
            EXPECT_EQ(item->ItemPicture()->Picture().image().size() == drops.picture.size(),
                      c.changed.contains(item))
                << item->ID.toStdString();
        EXPECT_EQ(statusTexts().contains(QStringLiteral("Picture has been updated.")), !c.changed.isEmpty());
        EXPECT_EQ(states.st_state, ST_Select);
    }
}

TEST_F(SheetDropsTest, APictureOnAnItemWithoutNamesakesAsksOnceAndKeepsATickedAnswer) {
    cScreenObject *item = device(3000, 3000);
    const std::shared_ptr<cItemPicture> original = item->ItemPicture();
    const int index = item->Control()->Index();
    // Without namesakes the question has only Yes and No, so button 1 is No here, whereas with
    // namesakes it is All.
    answers.then(kv::UserAnswer::click(1, true)); // No, and never ask again
    sheetDrops->imgDevice_DragDrop(index, pictureDrag, 5, 5);
    EXPECT_EQ(answers.last().prompt, QStringLiteral("Do you want to update this picture?"));
    EXPECT_EQ(canvas.intUpdatePictureAnswer, 7);
    // Compares the picture objects themselves, so even an equal copy put in place of the original
    // would fail.
    EXPECT_EQ(item->ItemPicture(), original);
    const qsizetype asked = answers.asked().size();
    sheetDrops->imgDevice_DragDrop(index, pictureDrag, 5, 5);
    EXPECT_EQ(answers.asked().size(), asked);
    EXPECT_EQ(item->ItemPicture(), original);
    // A remembered Yes changes it without asking.
    canvas.intUpdatePictureAnswer = 6;
    sheetDrops->imgDevice_DragDrop(index, pictureDrag, 5, 5);
    EXPECT_EQ(answers.asked().size(), asked);
    EXPECT_EQ(item->ItemPicture()->Picture().image().size(), drops.picture.size());
    EXPECT_EQ(top->objActiveItem(), item);
}

} // namespace

namespace {

TEST_F(SheetDropsTest, ItemsMovedToAWindowAtTwiceTheZoomDoubleTheirPlaceAndSize) {
    std::shared_ptr<cSheetWindow> second = design->NewWindow(0);
    // The zoom is set before the drop, since the moved items are scaled by the ratio of the two
    // windows, here 2 to 1.
    second->DesignForm()->setSngZoomFactor(2);
    cScreenObject *a = device(2000, 2000);
    cScreenObject *b = device(5000, 3000);
    cScreenObject *stays = device(8000, 3000);
    // Geometry, records and IDs are all taken before the move. Afterwards the items are gone from
    // the first window, and a and b must not be used.
    const QRectF aBefore = a->Control()->geometry(), bBefore = b->Control()->geometry();
    const auto recordOf = [](cScreenObject &item) { return item.objActual()->frameworkRecord(); };
    const auto aRecord = recordOf(*a), bRecord = recordOf(*b);
    const QString aId = a->ID, bId = b->ID;
    top->intAddToSelectedItems(a, true);
    top->intAddToSelectedItems(b, false);
    shell.calls.clear();
    // Called on the window that receives the items, with the window they come from as the
    // argument; what moves is the selection of that window.
    SheetDrops::of(*second->DesignForm())->DropItems(*top);
    ASSERT_EQ(second->ScreenObjects.Count(), 2);
    EXPECT_EQ(second->SelectedItems.Count(), 2);
    const struct {
        const char *name;
        QRectF before;
        std::shared_ptr<kvf::FrameworkRecord> record;
        QString oldId;
    } moved[] = {{"a", aBefore, aRecord, aId}, {"b", bBefore, bRecord, bId}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(moved[i].name);
        // The moved items arrive in the order of the selection, a and then b, so item i + 1
        // belongs to row i of the table.
        cScreenObject *item = second->ScreenObjects.Item(i + 1).get();
        // Place and size are both doubled, so the gaps between the moved items grow in step with
        // the items.
        const QRectF expected(moved[i].before.topLeft() * 2, moved[i].before.size() * 2);
        EXPECT_NEAR(item->Control()->geometry().left(), expected.left(), 1);
        EXPECT_NEAR(item->Control()->geometry().top(), expected.top(), 1);
        EXPECT_NEAR(item->Control()->geometry().width(), expected.width(), 1);
        EXPECT_NEAR(item->Control()->geometry().height(), expected.height(), 1);
        EXPECT_TRUE(item->Visible());
        // The same framework device, now shown here only.
        EXPECT_EQ(recordOf(*item), moved[i].record);
        // The design must find the new item from the record. A link left on the old item would
        // lead to one that is no longer on any sheet.
        EXPECT_EQ(design->GetScreenObject(moved[i].record), item);
        EXPECT_FALSE(top->ScreenObjects.Contains(moved[i].oldId));
    }
    EXPECT_EQ(top->ScreenObjects.Count(), 1);
    EXPECT_EQ(top->ScreenObjects.Item(1).get(), stays);
    EXPECT_EQ(top->SelectedItems.Count(), 0);
    EXPECT_EQ(statusTexts(), (QStringList{"Moving selected items.", "Selected items moved."}));
    // The closing 0 clears the progress display, so it has to be the last of the calls.
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowProgress")),
              (QStringList{"ShowProgress: 66", "ShowProgress: 100", "ShowProgress: 0"}));
}

} // namespace

namespace {

TEST_F(SheetDropsTest, ADeviceMovedIntoACollectionKeepsItsMediaDrawnFromWhereItIsNow) {
    std::shared_ptr<cSheetWindow> inside = addCollection(*design, *top, 6000, 6000);
    cScreenObject *moving = device(2000, 2000);
    cScreenObject *stays = device(8000, 2000);
    cMediaSegment *segment = connect(*moving, *stays);
    ASSERT_NE(segment, nullptr);
    // The common object behind all segments of the connection is fetched before the move, because
    // the move may replace the segments but the checks still need to reach the new ones.
    auto *meta = dynamic_cast<cMetaMedia *>(segment->MetaMedia());
    ASSERT_NE(meta, nullptr);
    const auto movingRecord = moving->objActual()->frameworkRecord();
    top->intAddToSelectedItems(moving, true);
    SheetDrops::of(*inside->DesignForm())->DropItems(*top);
    // The device, and the offpage connector its media leaves the window by.
    cScreenObject *arrived = nullptr;
    // The inner window holds the connector as well as the device, so the arrival is picked by its
    // kind and not by its position.
    for (const std::shared_ptr<cScreenObject> &item : inside->ScreenObjects)
        if (item->intType() == sotDevice)
            arrived = item.get();
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(arrived->objActual()->frameworkRecord(), movingRecord);
    for (const std::shared_ptr<cScreenObject> &item : top->ScreenObjects)
        EXPECT_TRUE(item->intType() != sotDevice || item->objActual()->frameworkRecord() != movingRecord);
    // Every segment of the media now ends at items that are shown: on the top sheet at the
    // collection item and the device that stayed, inside at the device that arrived.
    ASSERT_GE(meta->ChildMedias.Count(), 1);
    // Gathers the ends of all segments without regard to their order or number, as the connection
    // now runs in pieces on two windows.
    QSet<cScreenObject *> ends;
    for (const std::shared_ptr<cMediaSegment> &piece : meta->ChildMedias) {
        for (cScreenObject *end : {piece->ObjTerminus1(), piece->ObjTerminus2()}) {
            ASSERT_NE(end, nullptr);
            ends.insert(end);
        }
    }
    EXPECT_TRUE(ends.contains(arrived));
    EXPECT_TRUE(ends.contains(stays));
    EXPECT_TRUE(ends.contains(inside->AssociatedScreenObject));
}

} // namespace

namespace {

TEST_F(SheetDropsTest, DropsOnACombinedDeviceAndOnACollection) {
    // Made without a framework device, which is why a protocol bound to it is recorded with the
    // record id 0.
    const std::shared_ptr<cScreenObject> combined = top->NewScreenDevice(nullptr, sotAggie);
    combined->setItemPicture(design->AddPicture(QImage(32, 32, QImage::Format_RGB32), {}));
    combined->Move({2000.0, 2000.0, 480.0, 480.0});
    combined->setVisible(true);
    std::shared_ptr<cSheetWindow> inside = addCollection(*design, *top, 6000, 6000);
    // The device inside the collection. A protocol dropped on the collection's item on the top
    // sheet must reach this member, although it is on another window and not selected.
    cScreenObject *member = addDevice(*inside, "CRV-H824", 1000, 1000);
    cScreenObject *collection = inside->AssociatedScreenObject;
    cScreenObject *paletteDevice = device(9000, 2000);
    drops.palette = paletteDevice;
    // Neither a target nor a source in any case. It is made active before every drop, so a drop
    // that disturbs the selection is noticed.
    cScreenObject *selected = device(9000, 5000);
    const struct {
        const char *name;
        cScreenObject *target;
        ControlDrag drag;
        QStringList calls;
        int beeps;
    } cases[] = {
        {"the database tree on the combined device",
         combined.get(),
         treeDrag(3),
         {QStringLiteral("agg_morph_choice: msDvcDbase on ") + combined->ID},
         0},
        {"a palette device on the combined device",
         combined.get(),
         paletteDrag,
         {QStringLiteral("agg_morph_choice: imgDevice on ") + combined->ID},
         0},
        {"a protocol on the combined device", combined.get(), protocolDrag,
         QStringList{QStringLiteral("objDropped"), QStringLiteral("BindProtocolToDevice: 0 42 false")}, 0},
        {"the suggestion list on the combined device",
         combined.get(),
         {QStringLiteral("frmSuggest"), QStringLiteral("lstResults"), 1},
         {},
         1},
        {"a protocol on the collection",
         collection,
         protocolDrag,
         {QStringLiteral("objDropped"),
          QStringLiteral("BindProtocolToSelection: %1 42 false").arg(member->ID)},
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        top->setObjActiveItem(selected);
        drops.calls.clear();
        labels.refreshed.clear();
        beeps = 0;
        sheetDrops->imgDevice_DragDrop(c.target->Control()->Index(), c.drag, 10, 10);
        EXPECT_EQ(drops.calls, c.calls);
        EXPECT_EQ(beeps, c.beeps);
        // Unless the drop went on to the area, the selection stays as it was; a combined
        // device's labels follow a binding.
        if (c.beeps == 0) {
            // The first entry, or an empty string when nothing is selected, so a lost selection
            // fails the comparison instead of reading beyond the list.
            EXPECT_EQ(selectedIds().value(0), selected->ID);
        }
        if (c.drag.control == QLatin1String("cTVWProtocols") && c.target == combined.get()) {
            // Exactly one refresh, and of the combined device only: the active item was not bound
            // and its labels stay as they are.
            EXPECT_EQ(labels.refreshed, QStringList{combined->ID});
        }
    }
}

} // namespace

namespace {

TEST_F(SheetDropsTest, ADroppedDeviceTakesTheFloorPlanLocationOfItsCentre) {
    // Room 3000/2000 lies around the drop point (pixels 200, 133), Hall beside it.
    form->floorPlan->Create_Location(QStringLiteral("Hall"), 0, 0, 0, 150, 100);
    // The name contains a slash and must come back whole as the device's location.
    form->floorPlan->Create_Location(QStringLiteral("Room 3000/2000"), 0, 190, 120, 210, 140);
    const struct {
        bool mapped;
        vb::Single x, y;
        const char *location;
    } cases[] = {
        {false, 3000, 2000, ""}, {true, 3000, 2000, "Room 3000/2000"}, {true, 6000, 6000, "unknown"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        form->UseMapLocations = c.mapped;
        sheetDrops->picWorkarea_DragDrop(treeDrag(1), c.x, c.y);
        // The three drops add up on the one sheet, so the last item is the one of this case.
        cScreenObject *item = top->ScreenObjects.Item(top->ScreenObjects.Count()).get();
        EXPECT_EQ(item->objActual()->Member(QStringLiteral("MapLocation")).toString(),
                  QLatin1String(c.location));
    }
}

} // namespace

namespace {

TEST_F(SheetDropsTest, AMoveThatFailsHalfWayLeavesNoDeviceShownTwice) {
    std::shared_ptr<cSheetWindow> second = design->NewWindow(0);
    // Needed so that the picture can be made on the first window at all. It is taken away again
    // before the move.
    model.newFreePicture = [this](cScreenObject &, controls::PictureBox &) {
        return std::make_shared<FakeFreePicture>(form->NewImage());
    };
    cScreenObject *moving = device(2000, 2000);
    const auto record = moving->objActual()->frameworkRecord();
    const std::shared_ptr<cScreenObject> picture = top->NewPicture();
    picture->Move({5000.0, 2000.0, 600.0, 300.0});
    // The picture cannot be made on the other window: the move fails after the device.
    model.newFreePicture = nullptr;
    // The order of selection matters: the device is moved first and succeeds, then the picture
    // fails. The other way round nothing would have been moved at the time of the failure.
    top->intAddToSelectedItems(moving, true);
    top->intAddToSelectedItems(picture.get(), false);
    SheetDrops::of(*second->DesignForm())->DropItems(*top);
    // The failure is reported to the user in a message box, so the error is handled inside
    // DropItems and does not reach the test.
    EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("KV999")))
        << answers.last().prompt.toStdString();
    // Counts the items in all windows that show this record. Two would mean that the device was
    // left behind on the first window, and none that it was lost.
    int shown = 0;
    for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows)
        for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects)
            if (item->intType() == sotDevice && item->objActual()->frameworkRecord() == record)
                ++shown;
    EXPECT_EQ(shown, 1);
    // The device has arrived and is the only item there. The picture that could not be made is
    // still on the first window, so each item is settled by itself.
    EXPECT_EQ(second->ScreenObjects.Count(), 1);
    EXPECT_TRUE(top->ScreenObjects.Contains(picture->ID));
    // The progress display must be cleared on the failing path too, or it would stay at the value
    // of the half-finished move.
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowProgress")).last(), QStringLiteral("ShowProgress: 0"));
}

} // namespace
