// PopulateTest.cpp - a design saved, closed and opened again: its windows, items, stacking
// order and window settings come back as they were, and what the file holds is written
// again unchanged; damaged screen-layer properties are read as the nearest sound thing.
#include "design/sheet/tests/SheetFixture.h"

#include "design/model/PicturePixels.h"
#include "design/model/cItemPicture.h"
#include "design/model/cLabel.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cOffpage.h"
#include "design/model/cPropertyName.h"
#include "design/model/cShape.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/frmExtraResources.h"
#include "design/sheet/FormWindows.h"
#include "design/sheet/frmChild.h"
#include "platform/common/Media.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/Shape.h"
#include "platform/dao/Sqlite.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/SvgDocuments.h"

#include <QFile>
#include <QRegularExpression>
#include <map>
#include <sqlite3.h>

using namespace kvsheettest;

namespace {

// The named properties of a sheet file, one "table/id/name=value" line each, in order;
// back references (ExtraData) name screen items and are left out.
QStringList storedProperties(const QString &path) {
    // The dump is a list of plain lines, so two files are compared by joining and comparing text.
    // The file is opened read-only, so taking a dump cannot alter what a later dump of the same
    // file shows.
    QStringList lines;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it is closed on this path
        // too; closing a null handle does nothing. The marker line returned next keeps a file that
        // cannot be opened distinct from one that holds no properties.
        sqlite3_close(db);
        return {QStringLiteral("unreadable")};
    }
    sqlite3_stmt *st = nullptr;
    // Table and property names are lowered, so a difference in case alone does not count as a
    // change, and the order is fixed by the query rather than by when the rows were written. If
    // the statement cannot be prepared, SQLite leaves st null, which the loop below tests before
    // it steps.
    sqlite3_prepare_v2(db,
                       "SELECT lower(ObjectTable), ObjectID, lower(Name), Value FROM namedProperties "
                       "ORDER BY 1, 2, 3",
                       -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        // The bytes SQLite returns are valid only until the next step, so they are copied into a
        // QString here. A NULL column gives a null pointer, which fromUtf8 turns into an empty
        // string; such a property reads as "name=" with nothing after it.
        const auto text = [st](int column) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)));
        };
        // All four places are filled in a single call. With chained arg calls, a value that itself
        // contains "%1" or similar, as label texts may, would have its own text replaced by the
        // next argument.
        lines.append(QStringLiteral("%1/%2/%3=%4").arg(text(0), text(1), text(2), text(3)));
    }
    sqlite3_finalize(st);
    // The number of pictures goes last, after the sorted properties. It makes a comparison of two
    // dumps notice a picture stored twice or dropped even when no named property differs. The
    // statement pointer is reused, so the first statement has to be finalized before this.
    sqlite3_prepare_v2(db, "SELECT count(*) FROM pictures", -1, &st, nullptr);
    if (st && sqlite3_step(st) == SQLITE_ROW)
        lines.append(QStringLiteral("pictures=%1").arg(sqlite3_column_int(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return lines;
}

// What a window shows, by the framework record of each item: kind, geometry, picture,
// place in the stacking, visibility.
struct ShownItem {
    vb::Long kind;
    QRectF geometry;
    // The number the item's picture is stored under (DMIndex), or an invalid QVariant for an item
    // without a picture.
    QVariant picture;
    // Counted from 1 in the order of the window's ScreenObjects; a higher place is nearer the
    // front.
    int place;
    bool visible;
    bool operator==(const ShownItem &) const = default;
};
using ShownWindow = std::map<QString, ShownItem>; // "table/id" -> item

// Builds a snapshot that outlives the window. Items are keyed by their framework record, since the
// record's table and ID come back from the file while the screen objects are made anew. An item
// without a record falls back on its own ID. Two items with the same key would leave one entry,
// the later one, so comparing sizes matters as well as comparing entries.
ShownWindow shownItems(const cSheetWindow &window) {
    ShownWindow shown;
    int place = 0;
    for (const std::shared_ptr<cScreenObject> &item : window.ScreenObjects) {
        ++place;
        const auto record = item->objActual()->frameworkRecord();
        const QString key =
            record ? QStringLiteral("%1/%2").arg(record->tableName()).arg(record->ID()) : item->ID;
        shown[key] = {item->intType(), item->Control()->geometry(),
                      item->ItemPicture() ? item->ItemPicture()->DMIndex : QVariant(), place,
                      item->Visible()};
    }
    return shown;
}

// The fixture holds one current design, which the helpers save, close and replace by a freshly
// opened one. The snapshot methods describe whatever design is current, so the same call before
// and after reopen gives two comparable maps.
class PopulateTest : public SheetTest {
protected:
    // Real labels and free texts.
    PopulateTest() {
        // The catalogue is a member of this class, so it is destroyed before the SheetTest part of
        // the fixture. That is why the destructor sets model.labels and model.newFreeText again
        // instead of leaving them as they are during the test.
        catalogue.install(model);
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
    }
    ~PopulateTest() override {
        // Collections count from 1. The loop takes the first design each time and reads Count
        // afresh, so it depends on Unload taking the design out of DesignSheets. It covers designs
        // a test left open, also after a failed assertion.
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        // The fixture's own reference is dropped while the catalogue is still installed, so
        // whatever the design does on its way out finds the model as it was during the test.
        design.reset();
        model.labels = &labels;
        model.newFreeText = nullptr;
    }
    cPropertyName catalogue;

    // A nested window under parent with its collection item at x, y.
    std::shared_ptr<cSheetWindow> addCollection(cSheetWindow &parent, const QString &title, float x,
                                                float y) {
        // The nested window and the item that represents it on the parent are made separately and
        // then joined. The window has to be listed in the parent's CollectionWindows under its ID,
        // which the tests use later to look it up.
        std::shared_ptr<cSheetWindow> window = design->NewWindow(1);
        window->setParentWindow(&parent);
        parent.CollectionWindows.Add(window, window->ID());
        std::shared_ptr<cScreenObject> item = parent.NewScreenDevice(nullptr, sotCollection);
        auto *surrogate = static_cast<cSurrogateColl *>(item->objActual());
        // Window and item share one framework device. The links run both ways: the record holds
        // the item's ID and the window's form, and the window points to the item. The deletion
        // test relies on this when it gets from the window to its item.
        surrogate->setKFWDevice(window->KFWDevice);
        window->KFWDevice->setExtraData(item->ID);
        window->KFWDevice->setAssociatedForm(window->DesignForm());
        window->AssociatedScreenObject = item.get();
        item->setItemPicture(design->AddPicture(QImage(32, 32, QImage::Format_RGB32), {}));
        item->Move({x, y, 480.0, 320.0});
        // The title is given to the item's record and to the window. After opening, the window's
        // title has to come from what was stored, which is what the check on "Rack 3" looks at.
        surrogate->setDeviceIdentifier(title);
        window->setTitle(title);
        item->setVisible(true);
        return window;
    }

    cScreenObject *addText(cSheetWindow &window, const QString &caption, float x, float y) {
        std::shared_ptr<cScreenObject> item = window.NewLabel();
        auto *text = static_cast<cLabel *>(item->objActual());
        text->setCaption(caption);
        item->Move({x, y, 1200.0, 300.0});
        item->setVisible(true);
        // Saving comes last, after caption, position and visibility are set. The pointer returned
        // is not an owning one: the item belongs to the window, so it must not be used once the
        // design has been closed.
        text->Save();
        return item.get();
    }

    // Saves the design at path, closes it and opens it again through Populate.
    void reopen(const QString &path) {
        // The ASSERT macros leave this helper, not the calling test, which carries on after a
        // failure here. After a call, screen item pointers taken earlier belong to the closed
        // design. Tests therefore keep IDs, or shared window pointers from which they read the ID,
        // and look the new objects up.
        if (design->strFileName() != path)
            ASSERT_TRUE(design->SaveWithName(path));
        else
            ASSERT_TRUE(design->Save());
        design->KVDesignSheet()->Checkpoint();
        ASSERT_TRUE(design->Unload());
        openPopulated(path);
    }

    // Opens the file as a new design, as the shell opens one.
    void openPopulated(const QString &path) {
        // The order follows the states of a design: it needs an ID and its file read in before
        // Populate can build windows from the records. It is listed in DesignSheets last, so a
        // design whose Populate fails is not listed here. The counter gives each opened design a
        // new ID, which is also its key in the collection.
        design = std::make_shared<cDesignSheet>(sheets);
        design->setID(QString::number(++sheets.designNumber));
        ASSERT_TRUE(design->init_DesignSheet(path));
        design->setStrFileName(path);
        ASSERT_TRUE(design->Populate(0));
        sheets.DesignSheets.Add(design, design->ID());
    }

    // Each window's media segments: "media: end > end | nodes | labels", sorted; ends
    // named by their framework record (an offpage connector by the window it leads to).
    std::map<QString, QStringList> shownMedia() const {
        // The media segments are described as text, because the segment objects themselves do not
        // survive closing the design. The node string and the serialised labels are part of the
        // line, so a lost bend or label shows up as a difference.
        std::map<QString, QStringList> all;
        for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows) {
            QStringList lines;
            const auto name = [](const cScreenObject *item) -> QString {
                if (!item)
                    return QStringLiteral("?");
                if (item->intType() == sotOffpage) {
                    // A connector whose window is not linked gives "offpage->" with nothing behind
                    // it, which differs from the text of a linked one and so fails the comparison.
                    const auto *offpage = dynamic_cast<const cOffpage *>(item->objActualPtr().get());
                    return QStringLiteral("offpage->") +
                           (offpage && offpage->AssociatedSheet ? offpage->AssociatedSheet->ID() : QString());
                }
                // No null check here: an end that is not an offpage connector is expected to have
                // a framework record.
                const auto record = item->objActual()->frameworkRecord();
                return QStringLiteral("%1/%2").arg(record->tableName()).arg(record->ID());
            };
            for (cMediaSegment *segment : window->mediaSegments())
                lines.append(QStringLiteral("%1: %2 > %3 | %4 | %5")
                                 .arg(segment->Parent ? segment->Parent->ID : QStringLiteral("?"),
                                      name(segment->ObjTerminus1()), name(segment->ObjTerminus2()),
                                      segment->NodeString(), segment->SerialString()));
            // Sorting takes the order in which the window lists its segments out of the
            // comparison; that order may differ after opening without anything being lost.
            lines.sort();
            all[window->ID()] = lines;
        }
        return all;
    }

    // One snapshot for each window, keyed by window ID. Everything in it is held by value, so it
    // can be compared after the design it was taken from has been unloaded.
    std::map<QString, ShownWindow> shownWindows() const {
        std::map<QString, ShownWindow> all;
        for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows)
            all[window->ID()] = shownItems(*window);
        return all;
    }

    // The design under test. Opening assigns a new object here, so a test must read design again
    // after reopen and not keep the old pointer for the new state.
    std::shared_ptr<cDesignSheet> design;
};

} // namespace

// Three windows are built, Lab on the top sheet and Rack inside Lab, and the design is then
// reopened twice. The first time is compared field by field, so that a failure names the window,
// item and value. The second is compared as a whole, which suffices once the first has held.
TEST_F(PopulateTest, ADesignComesBackAsItWasSaved) {
    design = newDesign();
    std::shared_ptr<cSheetWindow> top = design->TopSheet();
    cScreenObject *router = addDevice(*top, "CRV-H824", 2000, 2000);
    addDevice(*top, "CRV-H812", 5000, 2000);
    cSurrogateAggie *combined = top->CreateAggregate(true);
    ASSERT_NE(combined, nullptr);
    combined->objScreenObject->Move({8000.0, 3000.0, 720.0, 480.0});
    combined->objScreenObject->setItemPicture(design->AddPicture(QImage(24, 24, QImage::Format_RGB32), {}));
    combined->setPrimaryDevice(
        std::static_pointer_cast<kvf::FrameworkDevice>(router->objActual()->frameworkRecord()));
    std::shared_ptr<cSheetWindow> lab = addCollection(*top, QStringLiteral("Lab"), 3000, 6000);
    std::shared_ptr<cSheetWindow> rack = addCollection(*lab, QStringLiteral("Rack 3"), 1000, 1000);
    addDevice(*lab, "CRV-H824", 4000, 3000);
    addDevice(*rack, "CRV-H812", 1500, 1500);
    cScreenObject *switch2 = addDevice(*top, "CRV-H824", 2000, 5000);
    cScreenObject *inRack = addDevice(*rack, "CRV-H824", 3000, 3000);
    // Media on one window with bends and labels, and across two levels of windows.
    const std::shared_ptr<cMetaMedia> local = design->Connect(freePortOf(router), freePortOf(switch2), 2, 0);
    ASSERT_TRUE(local);
    // The segments of a media are found by a text key, not by position. This media stays on one
    // window, and its segment with key "1" is given bends and a label so that both strings in
    // shownMedia have something to lose.
    cMediaSegment *bent = local->ChildMedias.Item(QStringLiteral("1")).get();
    bent->setNodeString(QStringLiteral("2240,3500,4000,3500,"));
    bent->Redraw(false);
    catalogue.SerializeLabels(*bent, QStringLiteral("2:<0>[Arial; S=8 CENTER D=0 B=16777215 F=0]~"));
    // This media starts on the top sheet and ends two windows down, in Rack, so it has to pass
    // through offpage connectors and is stored as more than one segment.
    ASSERT_TRUE(design->Connect(freePortOf(router), freePortOf(inRack), 2, 0));
    // The number is kept because the media object is replaced when the design is opened again.
    const qint64 localId = local->kfwMedia()->ID();
    addText(*top, QStringLiteral("Floor 2"), 500, 500);
    addText(*rack, QStringLiteral("Top of rack"), 600, 700);
    kv::settings().defaultDeviceLabel = QStringLiteral("2:<0>%N<1>[Arial; S=9 CENTER D=2 B=16777215 F=0]~");
    catalogue.SerializeLabels(*router, kv::settings().defaultDeviceLabel);

    // Every window setting, on a nested window.
    lab->SheetSize(30000, 21000);
    lab->shtPrtHeaderLeft = QStringLiteral("Lab plan");
    lab->shtPrtPageBorder = 2;
    // The two settings above are plain members; this call passes the change on. WriteMapInfo below
    // has the same part for SaveMapInfo.
    lab->NotifyPrintSettings();
    lab->DesignForm()->lblScale->setCaption(QStringLiteral("10 m"));
    lab->DesignForm()->lblScale->setWidth(2880);
    lab->intScaleUnits = 0;
    lab->UsePtToPtforMediaLength = true;
    lab->setBooScaleLoaded(true);
    lab->setStrSheetNotes(QStringLiteral("ask facilities"));
    lab->setBooShowAsWired(true);
    lab->SaveMapInfo = QStringLiteral("map of floor 2");
    lab->WriteMapInfo();

    // A stacking order that is not the order of creation: the first device in front.
    const std::shared_ptr<cScreenObject> front = top->ScreenObjects.Item(router->ID);
    // The local shared pointer keeps the item alive between Remove and Add. Add puts it at the end
    // of the collection, and the end is the front of the stacking. Reorder has to follow, so that
    // the new order takes effect before the snapshot and the save.
    top->ScreenObjects.Remove(router->ID);
    top->ScreenObjects.Add(front, router->ID);
    top->Reorder(false);

    const std::map<QString, ShownWindow> before = shownWindows();
    const std::map<QString, QStringList> mediaBefore = shownMedia();
    // Makes sure the media across windows really has a segment in Rack. Without it, the later
    // comparison could hold with nothing on either side.
    ASSERT_EQ(mediaBefore.at(rack->ID()).size(), 1);
    const QString first = run.path(QStringLiteral("round.kds"));
    reopen(first);
    const QStringList storedFirst = storedProperties(first);

    EXPECT_EQ(design->SheetWindows.Count(), 3);
    const std::map<QString, ShownWindow> after = shownWindows();
    for (const auto &[id, items] : before) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(after.count(id));
        // Equal size here, together with finding every earlier key below, means the window has
        // exactly the same items: none lost and none added.
        EXPECT_EQ(after.at(id).size(), items.size());
        for (const auto &[key, item] : items) {
            SCOPED_TRACE(key.toStdString());
            ASSERT_TRUE(after.at(id).count(key));
            const ShownItem &back = after.at(id).at(key);
            EXPECT_EQ(back.kind, item.kind);
            EXPECT_EQ(back.geometry, item.geometry);
            EXPECT_EQ(back.place, item.place);
            EXPECT_EQ(back.visible, item.visible);
            // Texts are left out of the picture comparison. For the others the numbers are
            // compared as text, so a number that comes back from the file in another variant type
            // still counts as the same. The whole comparison at the end can use == because both of
            // its sides were read from a file.
            if (item.kind != sotText) {
                EXPECT_EQ(back.picture.toString().toStdString(), item.picture.toString().toStdString());
            }
        }
    }
    for (const auto &[id, lines] : mediaBefore) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(shownMedia().at(id).join(u'\n').toStdString(), lines.join(u'\n').toStdString());
    }
    EXPECT_EQ(design->MetaMedias.Count(), 2);
    const kvf::MediaPtr localMedia = design->KFWMedias->FindByID(localId);
    // Compares pointers: the framework record must lead to the very object that MetaMedias holds
    // under the record's ID, not to a second one made for the same media.
    EXPECT_EQ(design->GetMediaObject(localMedia),
              design->MetaMedias.Item(QString::number(localMedia->ID())).get());
    // lab and rack are windows of the closed design, kept alive by the test's shared pointers and
    // used here just for their IDs. The new windows are looked up by those IDs, which shows that
    // window IDs survive the round trip.
    std::shared_ptr<cSheetWindow> lab2 = design->SheetWindows.Item(lab->ID());
    std::shared_ptr<cSheetWindow> rack2 = design->SheetWindows.Item(rack->ID());
    EXPECT_EQ(lab2->ParentWindow(), design->TopSheet().get());
    EXPECT_EQ(rack2->ParentWindow(), lab2.get());
    EXPECT_TRUE(lab2->CollectionWindows.Contains(rack->ID()));
    EXPECT_EQ(rack2->Title(), QStringLiteral("Rack 3"));
    EXPECT_FLOAT_EQ(lab2->SheetWidth(), 30000);
    EXPECT_FLOAT_EQ(lab2->SheetHeight(), 21000);
    EXPECT_EQ(lab2->shtPrtHeaderLeft, QStringLiteral("Lab plan"));
    EXPECT_EQ(lab2->shtPrtPageBorder, 2);
    EXPECT_TRUE(lab2->booScaleLoaded());
    EXPECT_EQ(lab2->DesignForm()->lblScale->Caption(), QStringLiteral("10 m"));
    EXPECT_TRUE(lab2->UsePtToPtforMediaLength);
    EXPECT_EQ(lab2->strSheetNotes(), QStringLiteral("ask facilities"));
    // The test set the notes text but never showed this image on the new form, so it must have
    // been made visible while the stored notes were read.
    EXPECT_TRUE(lab2->DesignForm()->imgNotes->Visible());
    EXPECT_TRUE(lab2->booShowAsWired());
    // SaveMapInfo is a plain member, so it is fetched from the record explicitly before it is
    // compared.
    lab2->ReadMapInfo();
    EXPECT_EQ(lab2->SaveMapInfo, QStringLiteral("map of floor 2"));
    // A window whose page settings were never stored keeps the defaults.
    EXPECT_EQ(design->TopSheet()->shtPrtHeaderFontname, kv::settings().PrintLayoutDefaults.Font);
    // Opening must not count as an edit. This stands after the checks above, so it also covers
    // ReadMapInfo.
    EXPECT_FALSE(design->KVDesignSheet()->DirtySinceCheckpoint());

    // Saved again, the file holds the same properties.
    const QString second = run.path(QStringLiteral("round2.kds"));
    // The path differs from the current file name, so reopen goes through SaveWithName. The dump
    // of this second file is compared with that of the first: a value that is read in one form and
    // written in another would show here even if the windows look right.
    reopen(second);
    EXPECT_EQ(storedProperties(second).join(u'\n').toStdString(), storedFirst.join(u'\n').toStdString());
    for (const QString &line : log)
        if (line.contains(QLatin1String("read_")))
            ADD_FAILURE() << line.toStdString();
    EXPECT_EQ(shownWindows(), after);
    EXPECT_EQ(shownMedia(), mediaBefore);
}

TEST_F(PopulateTest, TheStoredStackingOrderHolds) {
    design = newDesign();
    std::shared_ptr<cSheetWindow> top = design->TopSheet();
    cScreenObject *a = addDevice(*top, "CRV-H824", 1000, 1000);
    cScreenObject *b = addDevice(*top, "CRV-H812", 2000, 1000);
    cScreenObject *c = addDevice(*top, "CRV-H812", 3000, 1000);
    cScreenObject *d = addDevice(*top, "CRV-H824", 4000, 1000);
    const struct {
        cScreenObject *item;
        const char *z;
    } stored[] = {{a, "3"}, {b, "1"}, {c, "2"}, {d, ""}}; // d has no place
    const QString path = run.path(QStringLiteral("order.kds"));
    ASSERT_TRUE(design->SaveWithName(path));
    QList<qint64> ids;
    // The places are written straight into the records after the design has been saved. Calling
    // reopen instead would save through the design, so the sheet itself is saved below. The IDs
    // are collected in the order a, b, c, d, before closing makes the items unusable.
    for (const auto &s : stored) {
        const auto record = s.item->objActual()->frameworkRecord();
        record->SetProperty(QStringLiteral("ZIndex"), QLatin1String(s.z));
        ids.append(record->ID());
    }
    ASSERT_TRUE(design->KVDesignSheet()->SaveSheet()); // the places as stored, not as shown
    design->KVDesignSheet()->Checkpoint();
    design->Unload();
    openPopulated(path);
    // With the places a=3, b=1, c=2 and none for d, the order from back to front is b, c, a, d. In
    // terms of ids that is 1, 2, 0, 3.
    QList<qint64> order;
    for (const std::shared_ptr<cScreenObject> &item : design->TopSheet()->ScreenObjects)
        order.append(item->objActual()->frameworkRecord()->ID());
    // 1, 2, 3, then the one without a place in front of them.
    EXPECT_EQ(order, (QList<qint64>{ids[1], ids[2], ids[0], ids[3]}));
    // Opening also gives d a place in its record: it is the fourth item, so its empty ZIndex has
    // become "4".
    EXPECT_EQ(design->TopSheet()->ScreenObjects.Item(4)->objActual()->frameworkRecord()->GetProperty(
                  QStringLiteral("ZIndex")),
              QStringLiteral("4"));
}

TEST_F(PopulateTest, ShapesAndFreePicturesComeBackWithTheirHandlesAndStacking) {
    design = newDesign();
    std::shared_ptr<cSheetWindow> top = design->TopSheet();
    frmChild &form = *top->DesignForm();
    controls::Line *line = form.NewLine();
    line->setLine(QLineF(100, 100, 400, 300));
    controls::Shape *oval = form.NewShape();
    oval->setShape(controls::Shape::vbShapeOval);
    oval->Move(1000, 1000, 600, 300);
    // Both controls go through the steps that make a drawn control part of the sheet. Handles are
    // loaded first, then the control is put into the shape collection, where the code below finds
    // it under the key made from the control.
    for (controls::Control *control :
         {static_cast<controls::Control *>(line), static_cast<controls::Control *>(oval)}) {
        control->setVisible(true);
        form.Load_Handles(*control);
        form.AddToShapeCollection(*control);
    }
    // The line on top: the oval first in the collection.
    const QString lineKey = cShape::keyOf(*line), ovalKey = cShape::keyOf(*oval);
    std::shared_ptr<cShape> lineShape = top->ShapesCollection.Item(lineKey);
    // Removing and adding again moves the line behind the oval in the collection, which puts it on
    // top. The oval was created second, so creation order and stacking order now differ and the
    // test can tell which of them was stored.
    top->ShapesCollection.Remove(lineKey);
    top->ShapesCollection.Add(lineShape, lineKey);
    for (const std::shared_ptr<cShape> &shape : top->ShapesCollection)
        shape->Save();
    // The order of the shapes is stored separately from the shapes, so this runs after they have
    // been saved and after the line was moved.
    top->storeShapeZOrder();

    std::shared_ptr<cScreenObject> picture = top->NewPicture();
    picture->setItemPicture(design->AddPicture(QImage(40, 20, QImage::Format_RGB32), {}));
    picture->Move({3000.0, 2000.0, 600.0, 300.0});
    picture->setVisible(true);
    picture->objActual()->Save();

    reopen(run.path(QStringLiteral("shapes.kds")));
    std::shared_ptr<cSheetWindow> again = design->TopSheet();
    frmChild &shown = *again->DesignForm();
    ASSERT_EQ(again->ShapesCollection.Count(), 2);
    const std::shared_ptr<cShape> first = again->ShapesCollection.Item(1),
                                  second = again->ShapesCollection.Item(2);
    // The oval has to come first although it was created after the line: the collection follows
    // the stored stacking, not the order of creation.
    EXPECT_EQ(first->mytype(), QStringLiteral("Shape"));
    EXPECT_EQ(second->mytype(), QStringLiteral("Line"));
    // The keys are worked out again from the new controls. An ID still naming a control of the
    // closed form would no longer match.
    EXPECT_EQ(first->ID, cShape::keyOf(*first->myShape()));
    EXPECT_EQ(second->ID, cShape::keyOf(*second->myShape()));
    EXPECT_EQ(first->myShape()->geometry(), QRectF(1000, 1000, 600, 300));
    EXPECT_EQ(static_cast<controls::Line *>(second->myShape())->line(), QLineF(100, 100, 400, 300));
    // Each has its own handles, hidden until the draw tool shows them.
    EXPECT_EQ(shown.shapeHandlesOf(*first->myShape()).size(), 4);
    EXPECT_EQ(shown.shapeHandlesOf(*second->myShape()).size(), 2);
    for (controls::Image *handle : shown.shapeHandlesOf(*second->myShape())) {
        EXPECT_FALSE(handle->isVisible());
        // The tag is what ties a handle to its shape, so it has to carry the ID the shape has now.
        EXPECT_EQ(handle->Tag(), second->ID);
    }
    // Shapes lie behind the items.
    EXPECT_LT(first->myShape()->zValue(), second->myShape()->zValue());

    cScreenObject *restoredPicture = nullptr;
    for (const std::shared_ptr<cScreenObject> &item : again->ScreenObjects)
        if (item->intType() == sotPicture)
            restoredPicture = item.get();
    ASSERT_NE(restoredPicture, nullptr);
    EXPECT_TRUE(restoredPicture->Visible());
    EXPECT_EQ(restoredPicture->Control()->geometry(), QRectF(3000, 2000, 600, 300));
    // The picture's own size in pixels is kept apart from the item's size on the sheet: 40 by 20
    // here, while the item measures 600 by 300.
    EXPECT_EQ(restoredPicture->ItemPicture()->Picture().image().size(), QSize(40, 20));
    // Together with the comparison above this fixes the whole order from back to front: oval,
    // line, picture item.
    EXPECT_LT(second->myShape()->zValue(), restoredPicture->Control()->zValue());

    // Reading wrote nothing; saving again writes nothing either.
    EXPECT_FALSE(design->KVDesignSheet()->DirtySinceCheckpoint());
    // These calls repeat the saving done before the file was written. The sheet stays unchanged
    // only if writing a value equal to the stored one does not count as a change, so the check
    // below covers both the values and that rule.
    for (const std::shared_ptr<cShape> &shape : again->ShapesCollection)
        shape->Save();
    restoredPicture->objActual()->Save();
    again->storeShapeZOrder();
    EXPECT_FALSE(design->KVDesignSheet()->DirtySinceCheckpoint());
}

TEST_F(PopulateTest, AShapeRecordThatCannotBeShownStaysInTheFileAndLeavesNothingLoaded) {
    design = newDesign();
    auto drawing = design->KFWDrawies->Create();
    drawing->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("1"));
    drawing->SetProperty(QStringLiteral("Type"), QStringLiteral("2"));
    // A width that is no number makes the restoring of this shape fail partway with error 13,
    // after the record has been found and its type has been recognised.
    drawing->SetProperty(QStringLiteral("Width"), QStringLiteral("wide"));
    const qint64 id = drawing->ID();
    reopen(run.path(QStringLiteral("badshape.kds")));
    std::shared_ptr<cSheetWindow> top = design->TopSheet();
    EXPECT_EQ(top->ShapesCollection.Count(), 0);
    EXPECT_TRUE(logged(QStringLiteral("error restoring shape... 13: Type mismatch")));
    // A count of 1 means that a control or handle loaded for the failed shape was taken away
    // again. Something left behind would raise one of these two counts.
    EXPECT_EQ(top->DesignForm()->shpShape->Count(), 1);    // the template only
    EXPECT_EQ(top->DesignForm()->ShapeHandle->Count(), 1); // likewise
    // A failure to show a record must not delete it: the drawing is still found by its ID in the
    // reopened sheet.
    EXPECT_NE(design->KFWDrawies->FindByID(id), nullptr);
}

TEST_F(PopulateTest, DamagedScreenLayersAreReadAsTheNearestSoundThing) {
    design = newDesign();
    std::shared_ptr<cSheetWindow> top = design->TopSheet();
    std::shared_ptr<cSheetWindow> lab = addCollection(*top, QStringLiteral("Lab"), 3000, 6000);
    cScreenObject *lost = addDevice(*lab, "CRV-H824", 1000, 1000);
    cScreenObject *plain = addDevice(*top, "CRV-H812", 2000, 1000);
    cScreenObject *plain2 = addDevice(*top, "CRV-H812", 4000, 1000);
    const QString path = run.path(QStringLiteral("damaged.kds"));
    // The design is saved first, and the damage is then done to the records directly. SaveSheet
    // further down writes the records as they are, without the design's own save in between.
    ASSERT_TRUE(design->SaveWithName(path));
    // A device on a window that does not exist, a window whose parent does not exist,
    // two devices without a picture, a drawing object of an unknown type.
    lost->objActual()->frameworkRecord()->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("77"));
    lab->KFWDevice->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("not a window"));
    // Both devices lose their picture number, so that the test can see how a second item without a
    // picture is treated, not just the first.
    for (cScreenObject *item : {plain, plain2})
        std::static_pointer_cast<kvf::FrameworkDevice>(item->objActual()->frameworkRecord())
            ->SetMember(QStringLiteral("DisplayIcon"), 0);
    auto drawing = design->KFWDrawies->Create();
    drawing->SetProperty(QStringLiteral("Type"), QStringLiteral("6"));
    drawing->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("1"));
    const qint64 lostId = lost->objActual()->frameworkRecord()->ID();
    ASSERT_TRUE(design->KVDesignSheet()->SaveSheet());
    design->KVDesignSheet()->Checkpoint();
    design->Unload();

    openPopulated(path);
    std::shared_ptr<cSheetWindow> top2 = design->TopSheet();
    // Lab is still opened although its parent could not be found. It hangs under the top sheet
    // instead, as the lost device does with its unknown window 77.
    std::shared_ptr<cSheetWindow> lab2 = design->SheetWindows.Item(lab->ID());
    EXPECT_EQ(lab2->ParentWindow(), top2.get());
    EXPECT_TRUE(logged(QStringLiteral("unable to find parent collection, resetting to top level")));
    EXPECT_TRUE(
        logged(QStringLiteral("device was saved on non-existing sheet <77> creating on top-level sheet")));
    EXPECT_TRUE(logged(QStringLiteral("restoring an unexpected type of shape object... type <6>")));
    bool lostShown = false;
    for (const std::shared_ptr<cScreenObject> &item : top2->ScreenObjects)
        if (item->objActual()->frameworkRecord()->ID() == lostId && item->intType() == sotDevice)
            lostShown = true;
    EXPECT_TRUE(lostShown);
    // The default picture is stored once, whatever number of items lack one.
    int defaults = 0;
    // Equal cache keys mean that two images share the same data, so no pixels need comparing. The
    // lost device has a picture of its own, so the two plain devices are the ones expected here.
    for (const std::shared_ptr<cScreenObject> &item : top2->ScreenObjects)
        if (item->ItemPicture() &&
            item->ItemPicture()->Picture().cacheKey() == frmExtraResources::defaultDevicePicture().cacheKey())
            ++defaults;
    EXPECT_EQ(defaults, 2);
    // Counts the same items again, but leaves out those whose DisplayIcon is still 0. Getting 2
    // here as well shows that the default picture was entered in the records and not just shown.
    const auto defaultPictures = [&] {
        int n = 0;
        for (const std::shared_ptr<cScreenObject> &item : top2->ScreenObjects)
            if (item->objActual()->DisplayIcon() != 0 &&
                item->ItemPicture()->Picture().cacheKey() ==
                    frmExtraResources::defaultDevicePicture().cacheKey())
                ++n;
        return n;
    };
    EXPECT_EQ(defaultPictures(), 2); // both name the one stored copy
}

// Devices that share a drawing which would keep the reader busy for minutes: the design
// opens after one picture's time, not one for each device, and says so once; every device
// keeps the drawing, shown by a stand-in, for the next open.
TEST_F(PopulateTest, DevicesSharingARunawayDrawingCostTheOpenOnePicturesTime) {
    constexpr int kDevices = 20;
    design = newDesign();
    std::shared_ptr<cSheetWindow> top = design->TopSheet();
    vb::Long icon = 0;
    // The devices stand in rows of five: number 7 gets column 2 and row 1, so x is 500 + 2 * 1200
    // = 2900 and y is 500 + 1200 = 1700. icon keeps the number of the last one; as the devices are
    // of one type they share it, which the count at the end of the test confirms.
    for (int i = 0; i < kDevices; ++i)
        icon =
            addDevice(*top, "CRV-H812", 500 + i % 5 * 1200, 500 + i / 5 * 1200)->objActual()->DisplayIcon();
    ASSERT_NE(icon, 0);
    const QString path = run.path(QStringLiteral("runaway.kds"));
    ASSERT_TRUE(design->SaveWithName(path));
    design->KVDesignSheet()->Checkpoint();
    ASSERT_TRUE(design->Unload());
    {
        // The picture is replaced in the closed file through a separate connection. The block ends
        // the statement and the connection before the design is opened again.
        const dao::ConnectionPtr db = dao::openConnection(path, false, false);
        dao::Statement update(db, QStringLiteral("UPDATE pictures SET Picture = ? WHERE PictureID = ?"));
        update.bind(1, kvtest::fanningDrawing()).bind(2, qint64(icon));
        update.run();
    }

    // Both objects have to exist before the file is opened, since the limit and the watch concern
    // the reading done during the open.
    const kvtest::DrawingTime time(500);
    kvtest::ReaderWatch reader;
    openPopulated(path);
    // One process for twenty devices: the outcome for the shared picture is remembered after the
    // first, and the other nineteen use it without starting a reader.
    EXPECT_EQ(reader.processIds.size(), 1) << "the drawing waited once";
    EXPECT_EQ(log.filter(QStringLiteral("shown as the default picture")).size(), 1)
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("drawings were not drawn")).isEmpty());
    int keeping = 0;
    // A device counts only if it still names the original picture number and shows a substitute.
    // Had the open written the default picture's number into the record, the drawing would be lost
    // at the next save.
    for (const std::shared_ptr<cScreenObject> &item : design->TopSheet()->ScreenObjects)
        if (item->intType() == sotDevice && item->objActual()->DisplayIcon() == icon &&
            item->ItemPicture()->Picture().isStandIn())
            ++keeping;
    EXPECT_EQ(keeping, kDevices);
}

// A design of large pictures keeps of each no more than its items show at the largest zoom,
// in their own proportions; an item shown larger makes its picture sharper. What the open
// keeps is bounded together: pictures past the bound show the default picture this time,
// and their stored pictures stay as they are.
TEST_F(PopulateTest, LargePicturesKeepWhatTheirItemsShowWithinTheOpensBound) {
    constexpr int kPictures = 30;
    design = newDesign();
    std::shared_ptr<cSheetWindow> top = design->TopSheet();
    for (int i = 0; i < kPictures; ++i) {
        QImage picture(600, 300, QImage::Format_RGB32);
        // Thirty hues, 12 degrees apart, run from 0 to 348, so no two pictures are equal and none
        // can share the storage or the pixels of another.
        picture.fill(QColor::fromHsv(i * 12, 255, 255));
        cScreenObject *item = addDevice(*top, "CRV-H812", 500 + i % 6 * 1500, 500 + i / 6 * 1500);
        item->setItemPicture(design->AddPicture(picture, {}));
        item->Resize(0); // the default size, in the picture's proportions
    }
    const QString path = run.path(QStringLiteral("large.kds"));
    ASSERT_TRUE(design->SaveWithName(path));
    ASSERT_TRUE(design->Unload());
    // Reads the picture bytes straight from the file, past the design. It is called once before
    // the reopening and once after the last save, so the two lists show whether anything was
    // rewritten.
    const auto storedPictures = [&] {
        QList<QByteArray> all;
        dao::Statement q(dao::openConnection(path, true), QStringLiteral("SELECT Picture FROM pictures"));
        while (q.step())
            all.append(q.blob(0));
        return all;
    };
    const QList<QByteArray> stored = storedPictures();

    openPopulated(path);
    const QList<cScreenObject *> devices = [&] {
        QList<cScreenObject *> all;
        for (const std::shared_ptr<cScreenObject> &item : design->TopSheet()->ScreenObjects)
            if (item->intType() == sotDevice)
                all.append(item.get());
        return all;
    }();
    ASSERT_EQ(devices.size(), kPictures);
    for (cScreenObject *item : devices) {
        SCOPED_TRACE(item->ID.toStdString());
        const pictures::ShownPicture picture = item->ItemPicture()->Picture();
        // The natural size stays that of the stored picture although fewer pixels are kept. The
        // item's proportions depend on it: 600 by 300 gives the ratio of 2 checked below.
        EXPECT_EQ(picture.naturalSize(), QSize(600, 300));
        const QSize shown = SheetItemPixels(QSizeF(item->Width(), item->Height()));
        // The kept width may differ from the computed one by a pixel either way, which leaves room
        // for rounding.
        EXPECT_LE(picture.image().width(), shown.width() + 1);
        EXPECT_GE(picture.image().width(), shown.width() - 1) << "enough for the largest zoom";
        EXPECT_NEAR(item->Width() / item->Height(), 2.0, 0.01) << "its own proportions";
    }
    // At the largest zoom each picture has pixels enough, and none is read again.
    QList<qint64> kept;
    // A cache key changes when an image is replaced or altered, so equal keys after zooming show
    // that the same pixels are still in use.
    for (cScreenObject *item : devices)
        kept.append(item->ItemPicture()->Picture().image().cacheKey());
    design->TopSheet()->DesignForm()->setSngZoomFactor(2);
    for (int i = 0; i < kPictures; ++i) {
        SCOPED_TRACE(i);
        const pictures::ShownPicture picture = devices[i]->ItemPicture()->Picture();
        EXPECT_EQ(picture.image().cacheKey(), kept[i]);
        EXPECT_GE(picture.image().width(), int(devices[i]->Width() / win::TwipsPerPixelX()) - 1);
    }
    // The zoom goes back first, so that what follows is the effect of the item's new size alone.
    design->TopSheet()->DesignForm()->setSngZoomFactor(1);
    cScreenObject *grown = devices.first();
    grown->Resize(4);
    // The picture is expected to follow the item's new size, but never beyond its own 600 pixels,
    // hence the smaller of the two.
    EXPECT_GE(grown->ItemPicture()->Picture().image().width(),
              std::min(600, SheetItemPixels(QSizeF(grown->Width(), grown->Height())).width() - 1));
    ASSERT_TRUE(design->Unload());

    // The bound of a few pictures: the rest show the default picture and keep their own.
    {
        // The bound, 256 << 10 = 262144, is in force for this one open and ends with the block.
        // The log is cleared so that the message count below concerns this open alone.
        const kvtest::OpenPixelBound bound(256 << 10);
        log.clear();
        openPopulated(path);
    }
    int shown = 0, refused = 0;
    for (const std::shared_ptr<cScreenObject> &item : design->TopSheet()->ScreenObjects) {
        if (item->intType() != sotDevice)
            continue;
        // Comparing images with == compares their contents, so a device is counted as refused when
        // it looks like the default picture, whatever object holds it. The conditional below picks
        // which counter goes up.
        const bool standIn =
            item->ItemPicture()->Picture().image() == frmExtraResources::defaultDevicePicture();
        (standIn ? refused : shown) += 1;
        // A refused device must still name its stored picture; with 0 the next save would lose the
        // link to it.
        EXPECT_NE(item->objActual()->DisplayIcon(), 0);
    }
    // Both counts have to be above zero, or the bound has not split the pictures and the test
    // shows nothing about either side.
    EXPECT_GT(shown, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(shown + refused, kPictures);
    // The message is expected once for the design, with the number of refused pictures in it, and
    // not once for each picture.
    EXPECT_EQ(
        log.filter(QStringLiteral("Design %1: %2 pictures were not shown").arg(path).arg(refused)).size(), 1)
        << log.join(u'\n').toStdString();
    // Saving while many devices show the default picture is the critical case: the lists must
    // match in number, order and bytes, so the default may neither replace a stored picture nor be
    // added to them.
    ASSERT_TRUE(design->SaveWithName(path));
    EXPECT_EQ(storedPictures(), stored) << "every stored picture is kept as it was";
}

TEST_F(PopulateTest, APaletteIsNoDesign) {
    const QString path = run.path(QStringLiteral("palette.kdp"));
    {
        // The file is made through the framework alone and closed again, so it is a sound sheet
        // file that was never a design.
        kvf::SheetPtr palette = framework.NewSheet();
        ASSERT_TRUE(palette->SaveSheetAs(path));
        palette->CloseSheet(false);
    }
    // openPopulated is not used, because it requires Populate to succeed. The answer has to be
    // queued before Populate, which puts the question while it runs.
    design = std::make_shared<cDesignSheet>(sheets);
    ASSERT_TRUE(design->init_DesignSheet(path));
    answers.then(kv::UserAnswer::click(0));
    EXPECT_FALSE(design->Populate(0));
    EXPECT_EQ(answers.last().prompt, kv::GetResString(2983));
    // The design was not added to DesignSheets here, so the test closes it itself instead of
    // leaving it to the loop in the destructor.
    design->Unload();
}

namespace {

// The records of a sheet file's table (named properties "name=value" of each, joined).
QStringList recordsOf(const QString &path, const char *table) {
    // The pattern is anchored at the start and ends with a slash, so a name matches whole. Callers
    // may add a record ID: "collectionObjects/2" finds record 2 but not 20. Case is ignored
    // because storedProperties lowers the table names while callers write them in mixed case.
    return storedProperties(path).filter(QRegularExpression(QStringLiteral("^%1/").arg(QLatin1String(table)),
                                                            QRegularExpression::CaseInsensitiveOption));
}

} // namespace

TEST_F(PopulateTest, DeletingANestedCollectionLeavesNothingOfItInTheFile) {
    design = newDesign();
    std::shared_ptr<cSheetWindow> top = design->TopSheet();
    cScreenObject *outside = addDevice(*top, "CRV-H824", 2000, 2000);
    std::shared_ptr<cSheetWindow> lab = addCollection(*top, QStringLiteral("Lab"), 3000, 6000);
    std::shared_ptr<cSheetWindow> rack = addCollection(*lab, QStringLiteral("Rack"), 1000, 1000);
    cScreenObject *inLab = addDevice(*lab, "CRV-H824", 4000, 3000);
    cScreenObject *inRack = addDevice(*rack, "CRV-H812", 1500, 1500);
    addText(*lab, QStringLiteral("lab note"), 500, 500);
    addText(*rack, QStringLiteral("rack note"), 500, 500);
    ASSERT_TRUE(design->Connect(freePortOf(outside), freePortOf(inRack), 2, 0)); // through connectors
    ASSERT_TRUE(design->Connect(freePortOf(inLab), freePortOf(inRack), 2, 0));
    const QString path = run.path(QStringLiteral("deleted.kds"));
    ASSERT_TRUE(design->SaveWithName(path));
    // Connectors must be in the file before the deletion, otherwise finding none afterwards would
    // prove nothing.
    ASSERT_FALSE(recordsOf(path, "OffpageIcons").isEmpty());

    // The item is looked up first and removed last: DeleteCollection works on the surrogate that
    // is reached through it, so the item has to live until that call is done.
    cScreenObject *labItem = lab->AssociatedScreenObject;
    top->DeleteCollection(*static_cast<cSurrogateColl *>(labItem->objActual()));
    top->RemoveObject(labItem, true);
    // Three windows are down to one, so deleting Lab took Rack with it.
    EXPECT_EQ(design->SheetWindows.Count(), 1);
    EXPECT_FALSE(top->CollectionWindows.Contains(lab->ID()));
    // Both media are gone, also the one that began at the device outside: losing one end is
    // enough.
    EXPECT_EQ(design->MetaMedias.Count(), 0);
    for (const std::shared_ptr<cScreenObject> &item : top->ScreenObjects)
        EXPECT_NE(item->intType(), sotOffpage);
    EXPECT_EQ(top->ScreenObjects.Count(), 1); // the outside device alone
    EXPECT_GE(undo.purges, 1);

    ASSERT_TRUE(design->SaveWithName(path));
    for (const char *table :
         {"OffpageIcons", "ChildMedias", "DrawingObjects", "mediaObjects", "aggregateObjects"})
        EXPECT_EQ(recordsOf(path, table).join(u'\n').toStdString(), std::string()) << table;
    // Lab and Rack are records 2 and 3, following the top sheet's 1 in order of creation. The top
    // sheet may keep records of its own in this table, so these two are checked by ID instead of
    // expecting the table to be empty.
    EXPECT_TRUE(recordsOf(path, "collectionObjects/2").isEmpty());
    EXPECT_TRUE(recordsOf(path, "collectionObjects/3").isEmpty());
    EXPECT_EQ(design->KFWDevices->Count(), 1);
}

TEST_F(PopulateTest, ClonesOfTextsAndPictures) {
    design = newDesign();
    std::shared_ptr<cSheetWindow> top = design->TopSheet();
    cScreenObject *text = addText(*top, QStringLiteral("copy me"), 500, 500);
    auto *source = static_cast<cLabel *>(text->objActual());
    source->setAlignment(0);
    source->setForeColor(255);
    source->Save();
    cScreenObject *copy = top->CloneScreenObject(*text, 4000, 4000, false);
    ASSERT_NE(copy, nullptr);
    auto *cloned = static_cast<cLabel *>(copy->objActual());
    EXPECT_EQ(cloned->Caption(), QStringLiteral("copy me"));
    EXPECT_EQ(cloned->Alignment(), 0);
    EXPECT_EQ(cloned->ForeColor(), 255);
    EXPECT_NE(cloned->KFWDevice(), source->KFWDevice()); // a record of its own
    // The position given to CloneScreenObject is the centre of the copy: the text is 1200 wide, so
    // its left edge comes to 3400.
    EXPECT_FLOAT_EQ(copy->Left() + copy->Width() / 2, 4000);

    cScreenObject *device = addDevice(*top, "CRV-H824", 2000, 2000);
    cScreenObject *twin = top->CloneScreenObject(*device, 6000, 2000, false);
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin->objActual()->frameworkRecord(), device->objActual()->frameworkRecord());
    EXPECT_TRUE(twin->Visible());
}

TEST_F(PopulateTest, ACombinedDeviceComesBackWholeWithItsMembersInside) {
    struct Case {
        const char *name;
        bool inCollection;
    } cases[] = {{"on the top sheet", false}, {"inside a collection", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        design = newDesign();
        std::shared_ptr<cSheetWindow> top = design->TopSheet();
        cSheetWindow *window = top.get();
        // The returned shared pointer is dropped at once; the plain pointer stays good because the
        // design's SheetWindows holds the window as well.
        if (c.inCollection)
            window = addCollection(*top, QStringLiteral("Lab"), 3000, 6000).get();
        cScreenObject *first = addDevice(*window, "CRV-H824", 2000, 2000);
        cScreenObject *second = addDevice(*window, "CRV-H812", 5000, 2000);
        ASSERT_TRUE(design->Connect(freePortOf(first), freePortOf(second), 2, 0)); // runs inside
        addDevice(*window, "CRV-H824", 2000, 6000);                                // stays outside
        // What Create Combined Device does once its dialog is accepted.
        window->intAddToSelectedItems(nullptr, true);
        window->intAddToSelectedItems(first, false, true);
        window->intAddToSelectedItems(second, false, true);
        // Filled in as the dialog would return it, with the two members listed and index 0
        // choosing the first of them.
        AggOptsAnswer answer;
        answer.booResult = true;
        answer.Text1 = QStringLiteral("Combined Device -- 3");
        answer.List1 = {{QStringLiteral("first"), 1}, {QStringLiteral("second"), 2}};
        answer.ListIndex = 0;
        window->CreateAggieFromSelected(answer);
        const QString windowId = window->ID(); // the window itself goes with the design
        const std::map<QString, ShownWindow> before = shownWindows();
        // Two items are left on the window: the combined device and the device outside. The two
        // members are no longer shown there by themselves.
        ASSERT_EQ(before.at(windowId).size(), 2);

        // The second round saves what the first one opened, so a member that was restored wrongly
        // but still looked right would come out in the second file.
        for (const char *name : {"combined.kds", "combined again.kds"}) {
            SCOPED_TRACE(name);
            reopen(run.path(QLatin1String(name)));
            const std::map<QString, ShownWindow> after = shownWindows();
            ASSERT_TRUE(after.count(windowId));
            // Key and kind are put into one text, so a failure shows the whole list. No sorting is
            // needed, as a std::map is walked in key order on both sides.
            QStringList kinds;
            for (const auto &[key, item] : after.at(windowId))
                kinds << QStringLiteral("%1 %2").arg(key).arg(item.kind);
            QStringList expected;
            for (const auto &[key, item] : before.at(windowId))
                expected << QStringLiteral("%1 %2").arg(key).arg(item.kind);
            EXPECT_EQ(kinds.join(u','), expected.join(u','));
            EXPECT_EQ(design->MetaMedias.Count(), 0) << "the media runs inside the combined device";
        }
        // The next case starts with a design of its own, so this one is closed and released first.
        ASSERT_TRUE(design->Unload());
        design.reset();
    }
}

// An opened design's windows come shown in the state of the window that was active before
// them (a maximised one passing its state to the last of them alone, as the area does), the
// last one read active and in front, each at the place the area gave it.
TEST_F(PopulateTest, OpenedWindowsTakeTheStateOfTheWindowActiveBeforeThem) {
    design = newDesign();
    std::shared_ptr<cSheetWindow> lab = addCollection(*design->TopSheet(), QStringLiteral("Lab"), 3000, 3000);
    addCollection(*lab, QStringLiteral("Rack"), 1000, 1000);
    const QString path = run.path(QStringLiteral("windows.kds"));
    ASSERT_TRUE(design->SaveWithName(path));
    ASSERT_TRUE(design->Unload());
    settle();

    struct Case {
        const char *name;
        int before; // the state of another design's window, active before the open; -1 none
        const char *shown;
    };
    // An entry reads ID=state@x,y,size, with state 0 normal, 1 minimised and 2 maximised:
    // "2=0@360,0,640x480" is window 2, normal, at 360,0. The stacking runs from back to front. In
    // the maximised case window 3 alone fills the area of 1000 by 800, and the other design's
    // window is back to normal. Minimised windows sit at the bottom edge: 776 + 24 = 800.
    const Case cases[] = {
        {"no window before", -1,
         "1=0@0,0,640x480 2=0@360,0,640x480 3=0@0,320,640x480 active=Rack stacked=windows.kds,Lab,Rack"},
        {"a normal window before", 0,
         "1=0@360,0,640x480 2=0@0,320,640x480 3=0@360,320,640x480 other=0@0,0,640x480 active=Rack "
         "stacked=other,windows.kds,Lab,Rack"},
        {"a minimised window before", 1,
         "1=1@196,776,196x24 2=1@392,776,196x24 3=1@588,776,196x24 other=1@0,776,196x24 active=Rack "
         "stacked=Lab,windows.kds,other,Rack"},
        {"a maximised window before", 2,
         "1=0@360,0,640x480 2=0@0,320,640x480 3=2@0,0,1000x800 other=0@0,0,640x480 active=Rack "
         "stacked=other,windows.kds,Lab,Rack"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<cDesignSheet> other;
        if (c.before >= 0) {
            other = newDesign();
            // The other window has to be in its state before the file is opened, since that is the
            // state the new windows take over.
            showFormInState(other->TopSheet()->DesignForm()->formWindow(), c.before);
        }
        openPopulated(path);
        QStringList shown;
        const auto describe = [](QWidget *window) {
            // A hidden window puts the word "hidden" after its state, which none of the expected
            // texts contain, so visibility is checked along with the geometry.
            return QStringLiteral("%1%2@%3,%4,%5x%6")
                .arg(formWindowState(window))
                .arg(window->isVisible() ? "" : "hidden")
                .arg(window->x())
                .arg(window->y())
                .arg(window->width())
                .arg(window->height());
        };
        for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows)
            shown.append(window->ID() + QLatin1Char('=') + describe(window->DesignForm()->formWindow()));
        if (other)
            shown.append(QStringLiteral("other=") + describe(other->TopSheet()->DesignForm()->formWindow()));
        // The other design's window by that name: its title is the program's own text.
        const auto name = [&](const QMdiSubWindow *sub) {
            if (!sub)
                return QStringLiteral("none");
            return other && sub->widget() == other->TopSheet()->DesignForm() ? QStringLiteral("other")
                                                                             : sub->widget()->windowTitle();
        };
        shown.append(QStringLiteral("active=") + name(area.activeSubWindow()));
        QStringList stacking;
        // Qt keeps sibling widgets in stacking order, and raising one moves it to the end of the
        // children. The cast skips children of the viewport that are not subwindows.
        for (QObject *child : area.viewport()->children())
            if (auto *sub = qobject_cast<QMdiSubWindow *>(child); sub && sub->isVisible())
                stacking.append(name(sub));
        shown.append(QStringLiteral("stacked=") + stacking.join(u','));
        EXPECT_EQ(shown.join(u' ').toStdString(), c.shown);
        ASSERT_TRUE(design->Unload());
        if (other) {
            ASSERT_TRUE(other->Unload());
        }
        settle();
    }
}
