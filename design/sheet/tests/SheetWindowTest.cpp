// Tests of the sheet window: devices by database row and by part number, the automation
// entry points with their failures and the lock, palette drops and copies, titles, the
// parent window, the version-2 cross-reference and the device lookup.
#include "SheetFixture.h"
#include "design/model/ItemLabel.h"
#include "design/model/PicturePixels.h"
#include "design/model/cItemPicture.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/dao/Sqlite.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "testing/MetafileWriter.h"
#include "testing/TestPictures.h"
#include "testing/VbErrors.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <functional>

namespace kvsheettest {

namespace {

QString identifierOf(const cScreenObject &item) {
    return item.objActual()->Member(QStringLiteral("deviceIdentifier")).toString();
}

kvf::DevicePtr frameworkDevice(const cScreenObject &item) {
    return static_cast<cSurrogateDevice *>(item.objActual())->KFWDevice();
}

} // namespace

TEST_F(SheetTest, DevicesByPartNumberAndByRowAreNamedAndPlaced) {
    auto design = newDesign();
    auto top = design->TopSheet();
    for (const char *part : {"CRV-H812", "CRV-H824", "CRV-S1600", "CRV-R200"})
        ASSERT_NE(addDevice(*top, part, 2000, 2000), nullptr);
    // By part number the name counts the window's items, the new one included.
    cScreenObject *fifth = addDevice(*top, "CRV-B2", 3000, 1500);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(identifierOf(*fifth), QStringLiteral("Bridge 5"));
    EXPECT_EQ(fifth->CenterX(), 3000);
    EXPECT_EQ(fifth->CenterY(), 1500);
    EXPECT_TRUE(fifth->Visible());
    EXPECT_EQ(frameworkDevice(*fifth)->ExtraData(), fifth->ID);
    EXPECT_EQ(labels.serialized.last(), fifth->ID + QStringLiteral(": <9>"));
    ASSERT_NE(fifth->ItemPicture(), nullptr);
    EXPECT_FALSE(fifth->ItemPicture()->Picture().isNull());
    // By row it carries the framework ID.
    cScreenObject *byRow = top->AddNewDeviceByRowID(1, 5000, 5000);
    ASSERT_NE(byRow, nullptr);
    const kvf::DevicePtr device = frameworkDevice(*byRow);
    EXPECT_EQ(identifierOf(*byRow), device->Member(QStringLiteral("DeviceCategory")).toString() + u' ' +
                                        QString::number(device->ID()));
    EXPECT_EQ(top->ScreenObjects.Count(), 6);
    EXPECT_EQ(top->ScreenObjects.Item(6).get(), byRow);
    // Pictures of the same database picture are shared through the design's cache.
    cScreenObject *again = top->AddNewDeviceByRowID(1, 7000, 5000);
    EXPECT_EQ(again->ItemPicture(), byRow->ItemPicture());
}

TEST_F(SheetTest, DevicesThatCannotBeMadeShowTheirTextAndLeaveNoItem) {
    auto design = newDesign();
    auto top = design->TopSheet();
    const int imagesBefore = top->DesignForm()->imgDevice->Count();
    struct Case {
        const char *what;
        std::function<cScreenObject *()> add;
        QString prefix;
    } cases[] = {
        {"unknown row", [&] { return top->AddNewDeviceByRowID(999999, 100, 100); },
         QStringLiteral("Error creating device from Database using row <999999> -- Error code ")},
        {"unknown part",
         [&] { return top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("NO-SUCH"), 100, 100); },
         QStringLiteral("Error creating CRV NO-SUCH from the Device Database. Error code ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        const qsizetype before = answers.asked().size();
        EXPECT_EQ(c.add(), nullptr);
        ASSERT_EQ(answers.asked().size(), before + 1);
        EXPECT_TRUE(answers.last().prompt.startsWith(c.prefix)) << answers.last().prompt.toStdString();
        EXPECT_TRUE(logged(c.prefix));
        EXPECT_TRUE(logged(QStringLiteral("unable to create new device...")));
        EXPECT_EQ(top->ScreenObjects.Count(), 0);
        EXPECT_EQ(top->DesignForm()->imgDevice->Count(), imagesBefore);
    }
}

TEST_F(SheetTest, DevicesAddedForAnotherProgramArePaintedAMomentLaterAllAtOnce) {
    auto design = newDesign();
    auto top = design->TopSheet();
    // Fully transparent controls are not painted; their opacity says whether one waits.
    const auto waiting = [](const cScreenObject &item) {
        QList<const controls::Control *> controls{item.Control()};
        for (const std::shared_ptr<ItemLabel> &label : item.Labels)
            controls.append(label->Control());
        int transparent = 0;
        for (const controls::Control *c : controls)
            transparent += c->opacity() == 0 ? 1 : 0;
        EXPECT_TRUE(transparent == 0 || transparent == controls.size());
        return transparent > 0;
    };
    cScreenObject *now = top->AddNewDeviceByRowID(1, 1000, 1000);
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(waiting(*now));
    QList<cScreenObject *> later;
    for (int n = 0; n < 3; ++n) {
        const cSheetWindow::ShowAddedLater scope(*top);
        later.append(n == 2 ? addDevice(*top, "CRV-H812", 3000, 1000)
                            : top->AddNewDeviceByRowID(1, 1000 + 2000 * n, 3000));
        ASSERT_NE(later.last(), nullptr);
    }
    for (cScreenObject *item : later) {
        // Already there for every other purpose.
        EXPECT_TRUE(item->Visible());
        EXPECT_TRUE(waiting(*item));
    }
    // A moment later (the ticker only keeps a wait from lasting for ever).
    QTimer ticker;
    ticker.start(1000);
    for (int turn = 0; turn < 5 && waiting(*later.first()); ++turn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (cScreenObject *item : later)
        EXPECT_FALSE(waiting(*item));

    // And at once when asked, also for an item removed meanwhile.
    {
        const cSheetWindow::ShowAddedLater scope(*top);
        later = {top->AddNewDeviceByRowID(1, 5000, 5000), top->AddNewDeviceByRowID(1, 7000, 5000)};
    }
    top->RemoveObject(later.takeLast(), true);
    top->showAddedNow();
    EXPECT_FALSE(waiting(*later.first()));
}

TEST_F(SheetTest, NothingIsAddedWhileAnAutomationClientHoldsTheLock) {
    auto design = newDesign();
    auto top = design->TopSheet();
    shell.locked = true;
    EXPECT_EQ(top->AddNewDeviceByRowID(1, 100, 100), nullptr);
    EXPECT_EQ(addDevice(*top, "CRV-H812", 100, 100), nullptr);
    EXPECT_EQ(top->ScreenObjects.Count(), 0);
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("Application has been locked by OLE Automation.")));
}

// A device placed from the device database whose picture the design cannot store is placed
// without it, telling nothing of its own, and its record names no picture row: the device
// database's number would name another row of the design, or none.
TEST_F(SheetTest, ADeviceWhosePictureIsNotStoredNamesNoPictureRow) {
    const struct {
        const char *what;
        std::function<cScreenObject *(cSheetWindow &)> add;
    } cases[] = {
        {"by row", [](cSheetWindow &window) { return window.AddNewDeviceByRowID(1, 2000, 2000); }},
        {"by part number",
         [this](cSheetWindow &window) { return addDevice(window, "CRV-H824", 2000, 2000); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<cDesignSheet> design = newDesign();
        const dao::ConnectionPtr working = design->KVDesignSheet()->workingConnection();
        working->execute(QStringLiteral("CREATE TEMP TRIGGER refusePictures BEFORE INSERT ON main.pictures "
                                        "BEGIN SELECT RAISE(ABORT, 'the disk failed'); END"));
        const qsizetype asked = answers.asked().size();
        cScreenObject *item = c.add(*design->TopSheet());
        working->execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.refusePictures"));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->Visible());
        EXPECT_EQ(answers.asked().size(), asked) << "nothing of its own is told";
        const kvf::DevicePtr device = frameworkDevice(*item);
        EXPECT_EQ(device->DisplayIcon(), 0);
        const QString path = run.path(QStringLiteral("unpictured.kds"));
        QFile::remove(path);
        ASSERT_TRUE(design->SaveWithName(path));
        dao::Statement saved(dao::openConnection(path, true),
                             QStringLiteral("SELECT DisplayIcon FROM chassisObjects WHERE ChassisID = ?1"));
        saved.bind(1, qint64(device->ID()));
        ASSERT_TRUE(saved.step());
        EXPECT_EQ(saved.int64(0), 0);
        design->CloseDesignSheet(false);
    }
}

// A device placed from the device database, or dropped from a palette's cell, as SQLite
// rolls back the working transaction after its picture was stored (a full disk under the
// engine's cache, its memory spent): the design forgets the picture whose row went, so that
// the same device placed or dropped again stores its picture anew and names a row of its own
// file holding it, also once another device's picture took the number the rollback freed.
// (A placement keeps a partly dressed device; a drop is taken back whole, its error left for
// the drop's handler to tell.)
TEST_F(SheetTest, ADeviceAfterARollbackNamesARowHoldingItsOwnPicture) {
    const std::shared_ptr<cDesignSheet> palette = newDesign(); // stands for a palette's cells
    QList<cScreenObject *> cells;
    for (int i = 0; i < 2; ++i) {
        cScreenObject *cell = addDevice(*palette->TopSheet(), "CRV-H824", 1000 + 1000 * i, 1000);
        const int row = palette->KVDesignSheet()->StorePictureBytes(kvtest::largePicture(i, 1000));
        cell->setItemPicture(palette->StoredPicture(row, DefaultItemPixels()));
        cells.append(cell);
    }
    const struct {
        const char *how;
        std::function<cScreenObject *(cSheetWindow &, int)> add; // the first device or the second
        const char *rolledBackAt;                                // the write SQLite rolls back
    } cases[] = {
        {"placed from the device database",
         [](cSheetWindow &window, int which) {
             return window.AddNewDeviceByRowID(which == 0 ? 1 : 39, 3000, 3000);
         },
         "INSERT ON main.namedProperties WHEN EXISTS (SELECT 1 FROM main.pictures)"},
        {"dropped from a palette",
         [&cells](cSheetWindow &window, int which) {
             return window.NewDeviceFromPalette(*cells[which], 3000, 3000);
         },
         "INSERT ON main.namedProperties WHEN EXISTS (SELECT 1 FROM main.pictures)"},
    };
    const auto pictureOf = [](cDesignSheet &design, cScreenObject &item) {
        return design.KVDesignSheet()->PictureBytes(frameworkDevice(item)->DisplayIcon());
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        QByteArray own; // the first device's picture, as a design of its own stores it
        {
            const std::shared_ptr<cDesignSheet> control = newDesign();
            own = pictureOf(*control, *c.add(*control->TopSheet(), 0));
            control->CloseDesignSheet(false);
        }
        const std::shared_ptr<cDesignSheet> design = newDesign();
        settle(); // its own edits are committed, as the program waits
        cSheetWindow &window = *design->TopSheet();
        const dao::ConnectionPtr working = design->KVDesignSheet()->workingConnection();
        working->execute(QStringLiteral("CREATE TEMP TRIGGER rolledBack BEFORE %1 "
                                        "BEGIN SELECT RAISE(ROLLBACK, 'disk I/O error'); END")
                             .arg(QLatin1String(c.rolledBackAt)));
        kvtest::errorOf([&] { c.add(window, 0); });
        working->execute(QStringLiteral("DROP TRIGGER temp.rolledBack"));
        cScreenObject *other = c.add(window, 1); // takes the number the rollback freed
        cScreenObject *again = c.add(window, 0);
        ASSERT_NE(other, nullptr);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(pictureOf(*design, *again), own);
        EXPECT_NE(pictureOf(*design, *other), own);

        const QString path = run.path(QStringLiteral("after-a-rollback.kds"));
        QFile::remove(path);
        ASSERT_TRUE(design->SaveWithName(path));
        dao::Statement saved(dao::openConnection(path, true),
                             QStringLiteral("SELECT Picture FROM pictures WHERE PictureID = "
                                            "(SELECT DisplayIcon FROM chassisObjects WHERE ChassisID = ?1)"));
        saved.bind(1, qint64(frameworkDevice(*again)->ID()));
        ASSERT_TRUE(saved.step());
        EXPECT_EQ(saved.blob(0), own);
        design->CloseDesignSheet(false);
    }
}

// A device placed from the device database stores its picture as the device database holds
// it, a drawing too, never a rendering of it: its file has the same bytes.
TEST_F(SheetTest, ADevicePlacedFromTheDeviceDatabaseStoresItsPicturesOwnBytes) {
    kvtest::MetafileWriter tall(24, 48); // a drawing of 1:2
    tall.select(tall.brush(0x2060c0));
    tall.rectangle({0, 0, 24, 48});
    const struct {
        const char *kind;
        vb::Long row;
        QByteArray bytes;
    } cases[] = {
        {"a metafile", 1, tall.bytes()},
        {"an SVG drawing", 39, kvtest::svgDocument("<rect width='500' height='500' fill='teal'/>", 500, 500)},
    };
    const QString devices = run.path(QStringLiteral("drawings.kdt"));
    ASSERT_TRUE(QFile::copy(sampleDeviceDatabase(), devices));
    QFile::setPermissions(devices, QFile::ReadOwner | QFile::WriteOwner);
    {
        const dao::ConnectionPtr db = dao::openConnection(devices, false);
        for (const auto &c : cases) {
            dao::Statement update(
                db, QStringLiteral("UPDATE pictures SET Picture = ?1 WHERE pictureId = "
                                   "(SELECT DisplayIcon FROM chassisObjects WHERE ChassisID = ?2)"));
            update.bind(1, c.bytes).bind(2, qint64(c.row)).run();
        }
    }
    kvf::setDeviceDatabasePath(devices);
    kv::settings().strDeviceDatabasePath = devices;
    const std::shared_ptr<cDesignSheet> design = newDesign();
    QList<cScreenObject *> placed;
    for (const auto &c : cases)
        placed.append(design->TopSheet()->AddNewDeviceByRowID(c.row, 2000 + 3000 * placed.size(), 2000));
    const QString path = run.path(QStringLiteral("drawings.kds"));
    ASSERT_TRUE(design->SaveWithName(path));
    for (int i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(cases[i].kind);
        ASSERT_NE(placed[i], nullptr);
        dao::Statement saved(dao::openConnection(path, true),
                             QStringLiteral("SELECT Picture FROM pictures WHERE PictureID = "
                                            "(SELECT DisplayIcon FROM chassisObjects WHERE ChassisID = ?1)"));
        saved.bind(1, qint64(frameworkDevice(*placed[i])->ID()));
        ASSERT_TRUE(saved.step());
        EXPECT_TRUE(saved.blob(0) == cases[i].bytes) << "stored as the device database holds it";
    }
}

TEST_F(SheetTest, APaletteDeviceDroppedKeepsNoneOfThePaletteIdentifier) {
    auto palette = newDesign();
    cScreenObject *source = addDevice(*palette->TopSheet(), "CRV-H824", 1000, 1000);
    ASSERT_NE(source, nullptr);
    source->objActual()->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("Palette hub"));
    auto design = newDesign();
    auto top = design->TopSheet();
    cScreenObject *dropped = top->NewDeviceFromPalette(*source, 4000, 3000);
    ASSERT_NE(dropped, nullptr);
    const kvf::DevicePtr copy = frameworkDevice(*dropped);
    EXPECT_NE(copy, frameworkDevice(*source));
    EXPECT_EQ(identifierOf(*dropped), QStringLiteral("Hub ") + QString::number(copy->ID()));
    EXPECT_EQ(copy->ExtraData(), dropped->ID);
    EXPECT_EQ(dropped->CenterX(), 4000);
    EXPECT_TRUE(dropped->Visible());
    EXPECT_EQ(identifierOf(*source), QStringLiteral("Palette hub"));
    EXPECT_EQ(dropped->ItemPicture()->Picture().cacheKey(), source->ItemPicture()->Picture().cacheKey());
}

// A palette keeps its pictures no larger than a cell; a device dropped from it stores its
// picture whole, as a palette that kept it whole would have: the same bytes after a save.
// The item takes the picture's own proportions and keeps enough of it for the largest zoom.
TEST_F(SheetTest, APaletteDeviceDroppedStoresItsWholePicture) {
    QImage photograph(640, 320, QImage::Format_RGB32);
    photograph.fill(Qt::darkCyan);
    photograph.setPixelColor(639, 319, Qt::red);
    const QByteArray bytes = kvtest::pngOf(photograph);
    QImage whole;
    ASSERT_TRUE(whole.loadFromData(bytes));
    const QByteArray storedBefore = kvtest::pngOf(whole); // what storing the whole picture wrote

    auto palette = newDesign();
    cScreenObject *source = addDevice(*palette->TopSheet(), "CRV-H824", 1000, 1000);
    source->setItemPicture(
        palette->AddPicture(pictures::ShownPicture::fromData(bytes, {32, 32}, QStringLiteral("P")), {}));
    ASSERT_TRUE(source->ItemPicture()->Picture().isReduced());

    auto design = newDesign();
    cScreenObject *dropped = design->TopSheet()->NewDeviceFromPalette(*source, 4000, 3000);
    ASSERT_NE(dropped, nullptr);
    EXPECT_NEAR(dropped->Width() / dropped->Height(), 2.0, 0.01);
    EXPECT_GE(dropped->ItemPicture()->Picture().image().width(),
              SheetItemPixels(QSizeF(dropped->Width(), dropped->Height())).width() - 1);
    const QString path = run.path(QStringLiteral("dropped.kds"));
    ASSERT_TRUE(design->SaveWithName(path));
    dao::Statement q(dao::openConnection(path, true),
                     QStringLiteral("SELECT Picture FROM pictures WHERE PictureID = ?1"));
    q.bind(1, qint64(dropped->objActual()->DisplayIcon()));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.blob(0), storedBefore);
}

// A picture a design is given whole (a device database's, a file's, a drop's) is stored
// whole and kept as an item of the default size shows it; an item shown larger makes it
// sharper, up to the picture's own size.
TEST_F(SheetTest, APictureGivenWholeIsStoredWholeAndKeptAsItsItemShowsIt) {
    auto design = newDesign();
    QImage photograph(800, 400, QImage::Format_RGB32);
    photograph.fill(Qt::darkCyan);
    const std::shared_ptr<cItemPicture> held = design->AddPicture(photograph, {});
    const QSize kept = held->Picture().image().size(), most = DefaultItemPixels();
    EXPECT_TRUE(kept.width() <= most.width() && kept.height() <= most.height());
    EXPECT_EQ(design->sheet()->PictureByIndex(held->DMIndex.toInt()).image(), photograph) << "stored whole";

    cScreenObject *item = addDevice(*design->TopSheet(), "CRV-H824", 1000, 1000);
    item->setItemPicture(held);
    item->Resize(0);
    EXPECT_NEAR(item->Width() / item->Height(), 2.0, 0.01);
    item->Resize(10);
    const QSize shown = SheetItemPixels(QSizeF(item->Width(), item->Height()));
    EXPECT_GE(held->Picture().image().width(), std::min(800, shown.width() - 1));
    EXPECT_EQ(held->Picture().cacheKey(), photograph.cacheKey()) << "the same picture, sharper";
}

TEST_F(SheetTest, CloneDeviceCopiesCombinedDevicesAndRefusesOtherKinds) {
    auto design = newDesign();
    auto top = design->TopSheet();
    cSurrogateAggie *aggie = top->CreateAggregate(true);
    ASSERT_NE(aggie, nullptr);
    EXPECT_EQ(aggie->objScreenObject->intType(), sotAggie);
    EXPECT_TRUE(identifierOf(*aggie->objScreenObject).endsWith(QStringLiteral(" 1")));
    ItemActual *copy = top->CloneDevice(*aggie, true, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind(), sotAggie);
    EXPECT_NE(static_cast<cSurrogateAggie *>(copy)->KFWDevice(), aggie->KFWDevice());
    EXPECT_EQ(states.st_state, ST_Select); // put back after the copy
    EXPECT_EQ(top->ScreenObjects.Count(), 2);

    auto offpage = top->NewScreenDevice(nullptr, sotOffpage);
    EXPECT_EQ(top->CloneDevice(*offpage->objActual(), true, true), nullptr);
    EXPECT_TRUE(logged(QStringLiteral("don't support cloning of objects with type 8")));
    EXPECT_EQ(top->ScreenObjects.Count(), 3);
}

TEST_F(SheetTest, ItemsMovedToAnotherWindowTakeTheirFrameworkObjectAlong) {
    auto design = newDesign();
    auto top = design->TopSheet();
    auto other = design->NewWindow(0);
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    const kvf::DevicePtr device = frameworkDevice(*hub);
    ItemActual *moved = other->CloneDevice(*hub->objActual(), false, true);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(static_cast<cSurrogateDevice *>(moved)->KFWDevice(), device);
    EXPECT_EQ(device->ExtraData(), moved->objScreenObject->ID);
    EXPECT_TRUE(other->ScreenObjects.Contains(moved->objScreenObject->ID));
}

TEST_F(SheetTest, TitlesOfTheTopSheetShowTheFileNameOnly) {
    auto design = newDesign();
    auto top = design->TopSheet();
    auto closet = design->NewWindow(0);
    const QString path = QStringLiteral("C:\\Designs\\Floor 2\\net.kds");
    for (const auto &[window, shown] : {std::pair{top, QStringLiteral("net.kds")}, std::pair{closet, path}}) {
        SCOPED_TRACE(shown.toStdString());
        window->setTitle(path);
        EXPECT_EQ(window->Title(), shown);
        EXPECT_EQ(window->DesignForm()->windowTitle(), shown);
    }
    // Devices learn the name of their collection.
    cScreenObject *hub = addDevice(*closet, "CRV-H812", 1000, 1000);
    closet->setTitle(QStringLiteral("Closet"));
    EXPECT_EQ(hub->objActual()->Collection(), QStringLiteral("Closet"));
    cScreenObject *topHub = addDevice(*top, "CRV-H812", 1000, 1000);
    top->setTitle(QStringLiteral("x.kds"));
    EXPECT_EQ(topHub->objActual()->Collection(), QStringLiteral("Top Level"));

    // A title read from a file may run to a megabyte: the frame, the navigator and the
    // items show its first 260 characters or fewer, never cut inside a character, and
    // the window keeps it whole.
    sheets.navigator = &navigator;
    design->TopSheet()->CollectionWindows.Add(closet, closet->ID());
    design->Update_Navigator();
    const QString run(259, u'W'), tail(1 << 20, u'x');
    const QString emoji = QString::fromUtf8("\xF0\x9F\x96\xA7"), accented = QStringLiteral("e\u0301");
    const QString thumb = QString::fromUtf8("\xF0\x9F\x91\x8D"),
                  skinTone = QString::fromUtf8("\xF0\x9F\x8F\xBB");
    const struct {
        QString title, shown;
    } cases[] = {
        {run + u'W' + tail, run + u'W'},
        {run + emoji + tail, run},    // a surrogate pair across the cut
        {run + accented + tail, run}, // a letter and its accent across the cut
        {QString(258, u'W') + thumb + skinTone + tail, QString(258, u'W')}, // a skin tone at the cut
        {QString(257, u'W') + emoji + emoji + tail, QString(257, u'W') + emoji},
        {run + u'W', run + u'W'},
        {u'e' + QString(300, QChar(0x0301)),
         (u'e' + QString(300, QChar(0x0301))).left(260)}, // one long character
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.left(8).toStdString());
        closet->setTitle(c.title);
        EXPECT_EQ(closet->Title(), c.title);
        EXPECT_EQ(closet->DisplayTitle(), c.shown);
        EXPECT_EQ(closet->DesignForm()->windowTitle(), c.shown);
        EXPECT_EQ(hub->objActual()->Collection(), c.shown);
        hub->objActual()->notify_position(); // a move names the collection again
        EXPECT_EQ(hub->objActual()->Collection(), c.shown);
        ASSERT_FALSE(navigator.nodes.isEmpty());
        EXPECT_EQ(navigator.nodes.last().section(QStringLiteral(" > "), 1), c.shown);
    }
}

TEST_F(SheetTest, TheTopSheetHasNoParentWhateverWasSet) {
    auto design = newDesign();
    auto top = design->TopSheet();
    auto closet = design->NewWindow(0);
    top->setParentWindow(closet.get());
    closet->setParentWindow(top.get());
    EXPECT_EQ(top->ParentWindow(), nullptr);
    EXPECT_EQ(closet->ParentWindow(), top.get());
}

TEST_F(SheetTest, Ver2CrossReferenceGrowsByTenAndRefusesWildIndexes) {
    auto design = newDesign();
    auto top = design->TopSheet();
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    top->setVer2Xref(0, hub);
    EXPECT_EQ(top->ver2Xref(0), hub);
    EXPECT_EQ(top->ver2Xref(10), nullptr);
    EXPECT_FALSE(logged(QStringLiteral("ver2Xref called with invalid index")));
    EXPECT_EQ(top->ver2Xref(11), nullptr);
    EXPECT_TRUE(logged(QStringLiteral("ver2Xref called with invalid index. index = 11, ubound = 10")));
    for (vb::Integer index : {vb::Integer(-1), vb::Integer(-32768)}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(errorOf([&] { top->setVer2Xref(index, hub); }), vb::Err::Subscript);
        EXPECT_EQ(top->ver2Xref(index), nullptr);
    }
    top->setVer2Xref(32767, hub);
    EXPECT_EQ(top->ver2Xref(32767), hub);
}

TEST_F(SheetTest, FindSheetDevicesByIdentifierIpOrMacButNeverInCombinedDevices) {
    auto design = newDesign();
    auto top = design->TopSheet();
    cSurrogateAggie *aggie = top->CreateAggregate(true);
    aggie->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("core"));
    cScreenObject *first = addDevice(*top, "CRV-H812", 1000, 1000);
    cScreenObject *second = addDevice(*top, "CRV-R200", 3000, 1000);
    second->objActual()->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("core"));
    const kvf::DevicePtr router = frameworkDevice(*second);
    ASSERT_GT(router->GetCountOfEveryPort(), 1);
    router->AnyPort(1)->setText(QStringLiteral("IP"), QStringLiteral("10.0.0.1"));
    router->AnyPort(0)->setText(QStringLiteral("Mac"), QStringLiteral("00:A0:C9:14:C8:29"));
    struct Case {
        const char *id, *mac, *ip;
        cScreenObject *expected;
    } cases[] = {
        {"", "", "", nullptr},
        {"CORE", "", "", second}, // the combined device of that name is never
                                  // searched
        {"Hub 2", "", "", first},
        {"", "", "10.0.0.1", second},
        {"", "00:a0:c9:14:c8:29", "", second},
        {"", "", "10.0.0.2", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.mac + "/" + c.ip);
        EXPECT_EQ(top->GetDeviceOnSheet(QLatin1String(c.id), QLatin1String(c.mac), QLatin1String(c.ip)),
                  c.expected);
        EXPECT_EQ(top->IsDeviceOnSheet(QLatin1String(c.id), QLatin1String(c.mac), QLatin1String(c.ip)),
                  c.expected != nullptr);
    }
    EXPECT_TRUE(logged(QStringLiteral("not searching for attributes in aggies yet")));
}

TEST_F(SheetTest, SheetSizeIsUnzoomedAtEveryZoom) {
    auto design = newDesign();
    auto top = design->TopSheet();
    frmChild &form = *top->DesignForm();
    top->setSheetWidth(9000);
    top->setSheetHeight(6000);
    EXPECT_EQ(top->KFWDevice->GetProperty(QStringLiteral("SheetWidth")), QStringLiteral("9000"));
    form.setSngZoomFactor(2);
    EXPECT_EQ(top->SheetWidth(), 9000);
    EXPECT_EQ(form.ViewWidth(), 18000);
    top->setSheetHeight(7000);
    EXPECT_EQ(top->SheetHeight(), 7000);
    EXPECT_EQ(form.ViewHeight(), 14000);
    EXPECT_EQ(top->KFWDevice->GetProperty(QStringLiteral("SheetHeight")), QStringLiteral("7000"));
    form.booBackgroundLoaded = true; // a background fixes the size
    top->setSheetWidth(100);
    EXPECT_EQ(top->SheetWidth(), 9000);
}

} // namespace kvsheettest
