// Opening palette files: this format read back as it was saved, files that cannot be
// opened, files another palette shows, and palettes of the older format.
#include "design/model/cItemPicture.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/frmExtraResources.h"
#include "design/palettes/tests/PaletteFixture.h"
#include "foundation/modResource.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/dao/Sqlite.h"
#include "platform/pictures/PictureFill.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "testing/MetafileWriter.h"
#include "testing/SavedSchema.h"
#include "testing/StoredPictures.h"
#include "testing/TestFiles.h"
#include "testing/TestPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <csignal>

namespace kvpalettetest {
namespace {

// Builds a 32 by 32 picture of one colour, so a test can tell which stored picture an item shows
// by reading a single pixel, wherever in the picture that pixel lies.
QByteArray pngOf(QColor colour) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, since a buffer has no file name whose extension could tell it.
    image.save(&buffer, "PNG");
    return bytes;
}

// Adds two makers of files to the fixture. One saves a palette in the present format through the
// palette's own SaveAs. The other writes an older palette in plain SQL, as the code here has no
// call that would save one. Both return the path of a closed file in the run folder's palettes
// directory, ready for a second window to open.
class PaletteLoadTest : public PaletteTest {
protected:
    // A saved palette of three devices from rows 1 to 3, the second moved off the grid.
    QString savedPalette(const QString &name) {
        // This window stays in the context's list of palettes until the test ends, even after its
        // sheet is cleared, so each test opens the file in another window from emptyWindow.
        ShownPalette &p = newPalette();
        for (vb::Long row = 1; row <= 3; ++row)
            EXPECT_NE(p.palette.CreateDeviceFromDBRow(row), nullptr);
        // A picture is at most 480 twips wide and high, so after this move the item's centre lies
        // at 1000 to 1240 across and 700 to 940 down. slotOf would still give 1, which is why the
        // test that reads the file back compares Left and Top instead of the slot.
        p.palette.ScreenObjects.Item(2)->Move({1000, 700});
        const QString file = run.path(QStringLiteral("palettes/") + name);
        EXPECT_TRUE(p.palette.SaveAs(file));
        // A palette that shows a file makes LoadPalette refuse that file to another window.
        // Without this the tests that open the returned path would get the message about a shared
        // file.
        p.palette.clear_DesignSheet();
        return file;
    }

    // An older palette: rows of ChassisObjects naming a device database row and a
    // picture of the file's own table.
    QString olderPalette(const QString &name, int declaredVersion) {
        const QString file = run.path(QStringLiteral("palettes/") + name);
        // The last argument lets the connection create the file, which does not exist yet. The
        // connection closes when the function returns, before a palette opens the file.
        const dao::ConnectionPtr db = dao::openConnection(file, false, true);
        // ChassisID is left out of the inserted rows, so SQLite numbers them 1, 2 and 3 and the
        // items load in that order. The first two share picture 7, which lets a test see that one
        // picture serves both. The third has neither manufacturer nor part number, so nothing in
        // the device database can match it.
        db->execute(QStringLiteral(
            "CREATE TABLE ChassisObjects (ChassisID INTEGER PRIMARY KEY, ManufacturerTag TEXT, "
            "partNumber TEXT, LabelTop TEXT, DisplayIcon INTEGER);"
            "CREATE TABLE pictures (PictureID INTEGER PRIMARY KEY, Picture BLOB);"
            "INSERT INTO ChassisObjects (ManufacturerTag, partNumber, LabelTop, DisplayIcon) VALUES "
            "('CRV', 'CRV-H812', 'old hub', 7), ('CRV', 'CRV-H824', 'old router', 7), "
            "('', '', 'old server', 8);"));
        for (const auto &[id, colour] : {std::pair{7, QColor(Qt::red)}, std::pair{8, QColor(Qt::blue)}}) {
            dao::Statement insert(db,
                                  QStringLiteral("INSERT INTO pictures (PictureID, Picture) VALUES (?, ?)"));
            // Parameters are counted from 1, while the result columns read further down are
            // counted from 0.
            insert.bind(1, id).bind(2, pngOf(colour));
            insert.run();
        }
        db->execute(QStringLiteral("PRAGMA user_version = %1").arg(declaredVersion));
        return file;
    }
};

// Covers the whole round trip: name, caption, recent list, places, labels and pictures come back,
// and the sheet counts as unchanged afterwards. The last point matters because loading itself
// creates items and moves them, which must not make the palette ask to be saved when it closes.
TEST_F(PaletteLoadTest, APaletteReadsBackAsItWasSavedAndSavesInPlace) {
    const QString file = savedPalette(QStringLiteral("three.kdp"));
    ShownPalette &p = emptyWindow();
    ASSERT_TRUE(p.palette.LoadPalette(file));
    EXPECT_EQ(p.palette.strFileName(), file);
    EXPECT_EQ(p.surface.caption, QStringLiteral("three.kdp"));
    EXPECT_FALSE(p.palette.booForceSaveAs);
    EXPECT_EQ(kv::settings().strRecentPalettes[0], file);
    ASSERT_EQ(p.palette.ScreenObjects.Count(), 3);
    EXPECT_EQ(slotOf(*p.palette.ScreenObjects.Item(1)), 0);
    EXPECT_EQ(p.palette.ScreenObjects.Item(2)->Left(), 1000) << "a stored place is kept, even off the grid";
    EXPECT_EQ(p.palette.ScreenObjects.Item(2)->Top(), 700);
    // The third device was never moved, so it is in the first cell of the second row: a centre
    // between 960 and 1920 down gives 1 * 2 + 0 = 2.
    EXPECT_EQ(slotOf(*p.palette.ScreenObjects.Item(3)), 2);
    for (const auto &item : p.palette.ScreenObjects) {
        EXPECT_EQ(item->Labels.Count(), 2);
        EXPECT_FALSE(item->ItemPicture()->Picture().isNull());
    }
    // booCheck_Save below relies on this: with no change since the checkpoint it returns false,
    // meaning the close may go on, and puts no question.
    EXPECT_FALSE(p.palette.sheet()->DirtySinceCheckpoint());
    EXPECT_FALSE(p.palette.booCheck_Save(true)) << "an unchanged palette closes without a question";
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: Device palette being loaded.")));
    // The last progress call must be 0, or the shell would go on showing a progress bar after the
    // palette has opened.
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowProgress")).last(), QStringLiteral("ShowProgress: 0"));
}

// Slots are handed out by counting the stored devices, members of aggregates included, and the
// aggregates follow after the devices. Here the member counts as 0, the free device as 1 and the
// aggregate as 2, so slot 0 stays empty although two items are shown.
TEST_F(PaletteLoadTest, DevicesInsideACombinedDeviceUseUpTheirSlot) {
    ShownPalette &p = newPalette();
    kvf::AggregatePtr aggregate = p.palette.KFWAggies().Create();
    kvf::DevicePtr member = p.palette.KFWDevices().CreateFromRowId(1);
    aggregate->AddObject(member);
    // The primary device is stored as the text of its ID, so the ID has to survive saving and
    // loading for the comparison at the end to hold.
    aggregate->SetProperty(QStringLiteral("PrimaryDevice"), QString::number(member->ID()));
    p.palette.KFWDevices().CreateFromRowId(2); // no place stored: it goes by its count
    const QString file = run.path(QStringLiteral("combined.kdp"));
    ASSERT_TRUE(p.palette.SaveAs(file));
    p.palette.clear_DesignSheet();

    ShownPalette &q = emptyWindow();
    ASSERT_TRUE(q.palette.LoadPalette(file));
    // Two items come from three stored objects: the member is shown as part of its aggregate and
    // gets no item of its own.
    ASSERT_EQ(q.palette.ScreenObjects.Count(), 2);
    const cScreenObject &device = *q.palette.ScreenObjects.Item(1);
    const cScreenObject &combined = *q.palette.ScreenObjects.Item(2);
    EXPECT_EQ(device.intType(), sotDevice);
    EXPECT_EQ(slotOf(device), 1) << "the member took slot 0";
    EXPECT_EQ(combined.intType(), sotAggie);
    EXPECT_EQ(slotOf(combined), 2);
    auto *aggie = static_cast<cSurrogateAggie *>(combined.objActual());
    ASSERT_TRUE(aggie->PrimaryDevice());
    EXPECT_EQ(aggie->PrimaryDevice()->ID(), member->ID());
    EXPECT_TRUE(logged(QStringLiteral("skipping device... it's inside an aggregate!")));
}

// Each object carries a different kind of bad value: a picture number without a row, a negative
// place, a number far too large, a word where a number belongs and the ID of a device that does
// not exist. The palette must still open with all four items, since one bad value may not cost the
// user the rest.
TEST_F(PaletteLoadTest, StoredValuesThatMakeNoSenseGiveTheGridAndTheDefaultPicture) {
    ShownPalette &p = newPalette();
    kvf::DevicePtr nowhere = p.palette.KFWDevices().CreateFromRowId(1);
    nowhere->SetMember(QStringLiteral("DisplayIcon"), 4242); // a picture the table lacks
    // A negative place counts as none, so this device falls back to its slot by count, which is 0.
    nowhere->SetProperty(QStringLiteral("ScreenLeft"), QStringLiteral("-50"));
    kvf::DevicePtr far = p.palette.KFWDevices().CreateFromRowId(2);
    // This text is a valid number but far beyond the range of an int, so it passes a test for
    // being numeric and has to be limited before it is used as a place. The item is kept at the
    // edge of the contents rather than sent back to the grid.
    far->SetProperty(QStringLiteral("ScreenLeft"), QStringLiteral("1e30"));
    far->SetProperty(QStringLiteral("ScreenTop"), QStringLiteral("200"));
    kvf::DevicePtr garbage = p.palette.KFWDevices().CreateFromRowId(3);
    // This one cannot be read as a number at all. The device is the third in the count and so
    // lands in slot 2.
    garbage->SetProperty(QStringLiteral("ScreenLeft"), QStringLiteral("left"));
    kvf::AggregatePtr aggregate = p.palette.KFWAggies().Create();
    // The member is a fourth stored device, yet the palette shows four items and not five, since
    // the member has none of its own.
    aggregate->AddObject(p.palette.KFWDevices().CreateFromRowId(1));
    aggregate->SetProperty(QStringLiteral("PrimaryDevice"), QStringLiteral("99999"));
    const QString file = run.path(QStringLiteral("odd.kdp"));
    ASSERT_TRUE(p.palette.SaveAs(file));
    p.palette.clear_DesignSheet();

    ShownPalette &q = emptyWindow();
    ASSERT_TRUE(q.palette.LoadPalette(file));
    ASSERT_EQ(q.palette.ScreenObjects.Count(), 4);
    const cScreenObject &first = *q.palette.ScreenObjects.Item(1);
    EXPECT_EQ(slotOf(first), 0);
    EXPECT_FALSE(first.ItemPicture()->Picture().isNull());
    const cScreenObject &second = *q.palette.ScreenObjects.Item(2);
    EXPECT_LE(second.Left() + second.Width(), q.surface.picContents()->Width()) << "kept inside the contents";
    EXPECT_EQ(slotOf(*q.palette.ScreenObjects.Item(3)), 2);
    auto *aggie = static_cast<cSurrogateAggie *>(q.palette.ScreenObjects.Item(4)->objActual());
    EXPECT_TRUE(aggie->PrimaryDevice()) << "an unknown primary device leaves the first member";
}

// A stored picture that the reader refuses for its time shows the default picture in its
// cell, the device keeping its own; the log names it as a picture of the palette and says
// why in words, not as a signal.
TEST_F(PaletteLoadTest, ARefusedStoredPictureIsLoggedAsThePalettesInWords) {
    const QString file = savedPalette(QStringLiteral("refused.kdp"));
    {
        // The inner block ends the statement and then the connection before the palette opens the
        // file, so the load finds the change committed and no other connection in its way.
        const dao::ConnectionPtr db = dao::openConnection(file, false);
        // There is no WHERE, so the pictures of all three devices are replaced and it makes no
        // difference which of them the reader is given first.
        dao::Statement update(db, QStringLiteral("UPDATE pictures SET Picture = ?"));
        update.bind(1, kvtest::sampleMetafile());
        update.run();
    }
    ShownPalette &p = emptyWindow();
    {
        // The watch stands only around the load, which is where the reader runs in this test.
        kvtest::ReaderWatch reader(SIGXCPU); // the reader's bound on processor time ends it
        ASSERT_TRUE(p.palette.LoadPalette(file));
    }
    ASSERT_EQ(p.palette.ScreenObjects.Count(), 3);
    const pictures::ShownPicture shown = p.palette.ScreenObjects.Item(1)->ItemPicture()->Picture();
    EXPECT_TRUE(shown.isStandIn()) << "the device keeps its picture";
    EXPECT_EQ(shown.image(), frmExtraResources::defaultDevicePicture());
    EXPECT_TRUE(
        logged(QStringLiteral(" of the device palette: Drawing the picture took too long. (the picture "
                              "reader used up its processor time on it)")))
        << log.join(u'\n').toStdString();
    // The same kind of message can name a design sheet. A palette also has a sheet underneath, so
    // the wording has to follow what the user opened.
    EXPECT_FALSE(logged(QStringLiteral("of the design sheet")));
    EXPECT_FALSE(logged(QStringLiteral("signal")));
}

// A metafile of width x height pixels: a filled box over the whole picture.
QByteArray boxMetafile(int width, int height) {
    kvtest::MetafileWriter wmf(width, height);
    wmf.select(wmf.brush(0x2050C0));
    wmf.rectangle(QRect(0, 0, width, height));
    return wmf.bytes();
}

// Tall and wide pictures of either kind sit in their cells in proportion, inside the
// cell's picture area (480 twips square at its centre), and leave their captions inside
// the cell: none runs onto the next row's captions. A place and size stored before
// pictures were fitted is fitted where it stands.
// Every picture fits in its cell in its own proportions, and the cell keeps no more of it
// than the cell shows, however large the picture is.
TEST_F(PaletteLoadTest, EveryPictureFitsInItsCellInProportion) {
    // The natural sizes fit the 480 twip square as follows: 20 x 60 becomes 160 x 480, 90 x 30
    // becomes 480 x 160, 40 x 100 becomes 192 x 480, 96 x 48 becomes 480 x 240 and 1600 x 1200
    // becomes 480 x 360. Small pictures are enlarged just as large ones are reduced.
    const struct {
        const char *what;
        QByteArray bytes;
        double aspect; // width / height
        QSize natural;
    } pictures[] = {
        {"a tall PNG", kvtest::pngOf(QImage(20, 60, QImage::Format_RGB32)), 20.0 / 60, {20, 60}},
        {"a wide PNG", kvtest::pngOf(QImage(90, 30, QImage::Format_RGB32)), 3, {90, 30}},
        {"a tall metafile", boxMetafile(40, 100), 0.4, {40, 100}},
        {"a wide metafile", boxMetafile(96, 48), 2, {96, 48}},
        {"a photograph's size",
         kvtest::pngOf(QImage(1600, 1200, QImage::Format_RGB32)),
         4.0 / 3,
         {1600, 1200}},
    };
    ShownPalette &p = newPalette();
    for (int i = 0; i < int(std::size(pictures)); ++i) {
        // A one-pixel image only reserves a row in the pictures table. The real bytes are written
        // by SQL once the file is saved, because StorePicture takes a QImage and could not be
        // given a metafile. The equal images must each get a row of their own, numbered from 1,
        // for the update below to reach them.
        const int index = p.palette.sheet()->StorePicture(QImage(1, 1, QImage::Format_RGB32));
        // The devices are created without a place, so the first load puts them on the grid in this
        // order and item i + 1 stands in slot i.
        p.palette.KFWDevices().CreateFromRowId(i + 1)->SetMember(QStringLiteral("DisplayIcon"), index);
    }
    const QString file = run.path(QStringLiteral("palettes/shapes.kdp"));
    ASSERT_TRUE(p.palette.SaveAs(file));
    p.palette.clear_DesignSheet();
    {
        const dao::ConnectionPtr db = dao::openConnection(file, false, false);
        for (int i = 0; i < int(std::size(pictures)); ++i) {
            dao::Statement update(db, QStringLiteral("UPDATE pictures SET Picture = ? WHERE PictureID = ?"));
            update.bind(1, pictures[i].bytes).bind(2, i + 1);
            update.run();
        }
    }

    // Checks a loaded palette against the table above and is run twice, for pictures placed by the
    // grid and for pictures placed by stored values. An ASSERT that fails in here leaves the
    // lambda only, so the test itself goes on.
    const auto expectFitted = [&](cDevicePalette &palette) {
        ASSERT_EQ(palette.ScreenObjects.Count(), int(std::size(pictures)));
        for (int i = 0; i < int(std::size(pictures)); ++i) {
            SCOPED_TRACE(pictures[i].what);
            const cScreenObject &item = *palette.ScreenObjects.Item(i + 1);
            const QPointF centre = cDevicePalette::slotCentre(i);
            const QRectF cell(centre - QPointF(480, 480), QSizeF(960, 960));
            const QRectF area(centre - QPointF(240, 240), QSizeF(480, 480));
            const QRectF shown(item.Left(), item.Top(), item.Width(), item.Height());
            // One twip of slack on each side allows for rounding when the fitted size is centred.
            EXPECT_TRUE(area.adjusted(-1, -1, 1, 1).contains(shown))
                << shown.left() << "," << shown.top() << " " << shown.width() << "x" << shown.height();
            // Lying inside the area would also be true of a picture that is far too small, so the
            // longer side has to reach 480 as well.
            EXPECT_NEAR(std::max(shown.width(), shown.height()), 480, 1) << "as large as the area allows";
            EXPECT_NEAR(shown.width() / shown.height(), pictures[i].aspect, 0.01);
            const pictures::ShownPicture picture = item.ItemPicture()->Picture();
            // The natural size must remain that of the stored picture although the image kept for
            // the cell is smaller; the proportions are taken from it when the item is fitted
            // again.
            EXPECT_EQ(picture.naturalSize(), pictures[i].natural);
            // At the fixture's 15 twips per pixel the photograph is shown on 32 x 24 pixels, while
            // its full image has 1,920,000. Keeping it whole for each cell would make a large
            // palette costly in memory.
            const QSize kept = picture.image().size(), most = cDevicePalette::CellPixels();
            EXPECT_TRUE(kept.width() <= most.width() && kept.height() <= most.height())
                << kept.width() << "x" << kept.height() << " kept for a cell";
            for (const auto &label : item.Labels) {
                const controls::Control &caption = *label->Control();
                EXPECT_TRUE(
                    cell.contains(QRectF(caption.Left(), caption.Top(), caption.Width(), caption.Height())))
                    << "a caption stays in its cell: " << caption.Top();
            }
        }
    };
    ShownPalette &q = emptyWindow();
    ASSERT_TRUE(q.palette.LoadPalette(file));
    {
        SCOPED_TRACE("placed on the grid");
        expectFitted(q.palette);
    }

    // The tall metafile's item with a size stored before pictures were fitted: its
    // width kept, and as tall as its whole cell.
    const QPointF centre = cDevicePalette::slotCentre(2);
    // The rectangle is centred on the slot, so fitting it where it stands must give the same 192 x
    // 480 as the grid did, and expectFitted can be used unchanged. Had the stored height been
    // taken as it is, the picture would cover its captions.
    q.palette.ScreenObjects.Item(3)->Move({centre.x() - 240, centre.y() - 480, 480, 960});
    ASSERT_TRUE(q.palette.Save());
    // The file was saved in place and is still shown by this window, so it has to be let go before
    // the next window may open it.
    q.palette.clear_DesignSheet();
    ShownPalette &r = emptyWindow();
    ASSERT_TRUE(r.palette.LoadPalette(file));
    {
        SCOPED_TRACE("placed where stored");
        expectFitted(r.palette);
    }
}

// Drawings that would each keep the reader busy for minutes, as the pictures of a palette:
// the palette opens after its window's second, not ten pictures' time; the drawings not
// tried by then are tried afterwards, each within its own time. Every device keeps its
// drawing, bytes and all, shown by a stand-in and saved as it was.
TEST_F(PaletteLoadTest, RunawayDrawingsKeepThePaletteWaitingNoLongerThanItsWindowsSecond) {
    // The number serves both as the count of devices and as the highest PictureID, since the
    // pictures are stored first and numbered from 1.
    constexpr int kDrawings = 10;
    ShownPalette &p = newPalette();
    for (int i = 0; i < kDrawings; ++i) {
        // As in the test of the fitted pictures, a one-pixel image holds the row until the
        // drawing's bytes are written into it.
        const int index = p.palette.sheet()->StorePicture(QImage(1, 1, QImage::Format_RGB32));
        // The rows go round 1, 2, 3, 1 and so on, so ten devices need only three rows of the
        // device database. Several devices of one kind still keep separate pictures.
        p.palette.KFWDevices().CreateFromRowId(i % 3 + 1)->SetMember(QStringLiteral("DisplayIcon"), index);
    }
    const QString file = run.path(QStringLiteral("palettes/runaway.kdp"));
    ASSERT_TRUE(p.palette.SaveAs(file));
    p.palette.clear_DesignSheet();
    // Reads the bytes back by PictureID, so the list can be compared with the written drawings one
    // by one. A swapped pair would show as well as a changed one.
    const auto storedDrawings = [](const QString &path) {
        QList<QByteArray> drawings;
        dao::Statement q(
            dao::openConnection(path, true),
            QStringLiteral("SELECT Picture FROM pictures WHERE PictureID <= ?1 ORDER BY PictureID"));
        q.bind(1, kDrawings);
        while (q.step())
            drawings.append(q.blob(0));
        return drawings;
    };
    QList<QByteArray> drawings;
    {
        const dao::ConnectionPtr db = dao::openConnection(file, false, false);
        for (int i = 0; i < kDrawings; ++i) {
            drawings.append(kvtest::fanningDrawing(i));
            dao::Statement update(db, QStringLiteral("UPDATE pictures SET Picture = ? WHERE PictureID = ?"));
            update.bind(1, drawings.last()).bind(2, i + 1);
            update.run();
        }
    }

    // The window waits less than one drawing's time: the first is cut short.
    const kvtest::DrawingTime time(200);
    // The times are in force until the end of the test. The window gives up after 100, before the
    // 200 that a single drawing may take, so the first drawing is stopped by the window's limit
    // and not by its own.
    const kvtest::OpenAnswerTime answer(100);
    // The watch must exist before the load, or the reader started while the window waits would not
    // be counted.
    kvtest::ReaderWatch reader;
    ShownPalette &q = emptyWindow();
    ASSERT_TRUE(q.palette.LoadPalette(file));
    EXPECT_EQ(reader.processIds.size(), 1) << "the drawing tried while the window waited";
    // All ten are pending, the first included: being cut short by the window is no verdict on the
    // drawing, so it gets another try with its full time.
    EXPECT_EQ(pictures::PictureFill::pendingInAll(), kDrawings) << "left for later";
    pictures::PictureFill::waitForAll();
    // One attempt during the load and ten afterwards make 11. A total of 10 would mean that the
    // drawing cut short was not tried again.
    EXPECT_EQ(reader.processIds.size(), kDrawings + 1) << "each tried later with its own time";
    EXPECT_TRUE(log.filter(QStringLiteral("drawings were not drawn")).isEmpty())
        << log.join(u'\n').toStdString();
    // A refusal is logged in one of two wordings, so both are counted and together they must come
    // to one for each drawing.
    EXPECT_EQ(log.filter(QStringLiteral("cannot be shown")).size() +
                  log.filter(QStringLiteral("shown as the default picture")).size(),
              kDrawings)
        << "each refused for its own time, in words";
    ASSERT_EQ(q.palette.ScreenObjects.Count(), kDrawings);
    for (int i = 1; i <= kDrawings; ++i) {
        SCOPED_TRACE(i);
        const cScreenObject &item = *q.palette.ScreenObjects.Item(i);
        // The device still names its own picture while the default one is shown in its cell.
        // Storing the number of a default picture here would lose the drawing at the next save.
        EXPECT_EQ(item.objActual()->DisplayIcon(), i);
        EXPECT_TRUE(item.ItemPicture()->Picture().isStandIn());
        EXPECT_EQ(item.ItemPicture()->Picture().image(), frmExtraResources::defaultDevicePicture());
    }
    // The pictures arrive after LoadPalette has returned, so they must not count as changes by the
    // user; otherwise closing the untouched palette would ask to save it.
    EXPECT_FALSE(q.palette.sheet()->DirtySinceCheckpoint()) << "the pictures are part of the open";
    const QString copy = run.path(QStringLiteral("palettes/copy.kdp"));
    ASSERT_TRUE(q.palette.SaveAs(copy));
    EXPECT_EQ(storedDrawings(copy), drawings);
    // Equal bytes in the pictures table are not enough, as the devices might have been pointed
    // elsewhere. This counts the devices that still name one of the ten drawings.
    dao::Statement icons(
        dao::openConnection(copy, true),
        QStringLiteral("SELECT count(*) FROM chassisObjects WHERE DisplayIcon BETWEEN 1 AND ?1"));
    icons.bind(1, kDrawings);
    ASSERT_TRUE(icons.step());
    EXPECT_EQ(icons.int64(0), kDrawings);
}

// Whatever is wrong with the file, the outcome must be the same: one message with the file and the
// error number, no items, and a window that has to be saved under a new name because its caption
// names no file.
TEST_F(PaletteLoadTest, FilesThatCannotBeOpenedLeaveAnEmptyPaletteNamedError) {
    const QString good = savedPalette(QStringLiteral("good.kdp"));
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const QString truncated = run.path(QStringLiteral("truncated.kdp"));
    // The first half keeps the start of the file, so it still looks like a database. The damage
    // shows only when the rest is needed, which makes this a different case from the plain text
    // below.
    kvtest::writeFile(truncated, bytes.left(bytes.size() / 2));
    const QString text = run.path(QStringLiteral("text.kdp"));
    kvtest::writeFile(text, "not a palette at all");
    const QString later = run.path(QStringLiteral("later.kdp"));
    dao::openConnection(later, false, true)
        ->execute(QStringLiteral(
            "PRAGMA application_id = 1263944787; PRAGMA user_version = 9; CREATE TABLE x (y);"));
    const struct {
        const char *name;
        QString file;
        int number;
    } cases[] = {
        {"missing", run.path(QStringLiteral("missing.kdp")), 53},
        {"truncated", truncated, 321},
        {"foreign", text, 321},
        {"later format", later, 321},
        {"device database", kvtest::sampleDeviceDatabase(), 321},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a script of its own, so the count of questions starts at 0 again. The
        // script is declared before the provider that points to it and therefore outlives it.
        kv::ScriptedAnswers script;
        kv::ScopedAnswerProvider scripted(&script);
        ShownPalette &p = emptyWindow();
        EXPECT_FALSE(p.palette.LoadPalette(c.file));
        EXPECT_EQ(p.palette.strFileName(), QStringLiteral("[Error]"));
        EXPECT_EQ(p.surface.caption, QStringLiteral("[Error]"));
        EXPECT_TRUE(p.palette.booForceSaveAs);
        EXPECT_EQ(p.palette.ScreenObjects.Count(), 0);
        ASSERT_EQ(script.asked().size(), 1);
        EXPECT_TRUE(script.last().prompt.startsWith(
            QStringLiteral("Error loading palette %1. Error code %2: ").arg(c.file).arg(c.number)))
            << script.last().prompt.toStdString();
        // The recent list takes a file once it has opened, so a failed one must not have come to
        // the top.
        EXPECT_NE(kv::settings().strRecentPalettes[0], c.file);
    }
    EXPECT_TRUE(QFile(good).size() > 0);
}

// SQL that the tables of a palette file carry runs on nothing: not on a device added, nor
// in the file saved from it, which holds our schema and every value the file held.
TEST_F(PaletteLoadTest, SqlThatThePalettesTablesCarryRunsOnNothingAndEveryValueIsKept) {
    const QString good = savedPalette(QStringLiteral("good.kdp"));
    // The schema of an untouched saved palette is the measure for what each file saved below may
    // contain.
    const std::map<QString, QString> ours = kvtest::schemaOf(good);
    QList<kvtest::CarriedSql> cases = kvtest::sqlOnTheDeviceTable(ours.at(QStringLiteral("chassisObjects")));
    // The three devices in the file satisfy this CHECK, so the changed file is valid as it stands.
    // A fourth device would break it if the rule were still in force. Nothing of it is expected in
    // the saved schema, hence the empty last member.
    cases.append({"a CHECK that refuses a new device",
                  kvtest::fieldRedefined(QStringLiteral("chassisObjects"), QStringLiteral("ExtraData TEXT"),
                                         QStringLiteral("ExtraData TEXT CHECK (ChassisID <= 3)")),
                  {}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = run.path(QStringLiteral("palettes/carrying.kdp"));
        const QString saved = run.path(QStringLiteral("palettes/saved.kdp"));
        // QFile::copy does not write over an existing file, and the names are used again for each
        // case, so what the last turn left has to go first.
        QFile::remove(file);
        QFile::remove(saved);
        ASSERT_TRUE(QFile::copy(good, file));
        kvtest::changeAsAnotherProgram(file, c.sql);
        // Taken after the change and before the load, so the comparison further down shows that
        // neither opening the palette, adding a device nor saving it elsewhere wrote to the file
        // it came from.
        const QByteArray before = kvtest::readFile(file);
        ShownPalette &p = emptyWindow();
        ASSERT_TRUE(p.palette.LoadPalette(file));
        EXPECT_EQ(p.palette.ScreenObjects.Count(), 3);
        EXPECT_NE(p.palette.CreateDeviceFromDBRow(4), nullptr);
        EXPECT_TRUE(p.palette.SaveAs(saved));
        p.palette.clear_DesignSheet();
        EXPECT_EQ(kvtest::readFile(file), before);
        // The expected schema is that of the good palette, with the entries replaced or added that
        // the case says are carried over into the saved file.
        std::map<QString, QString> expected = ours;
        for (const auto &[name, sql] : c.saved)
            expected[name] = sql;
        EXPECT_EQ(kvtest::schemaApartFrom(saved, expected).toStdString(), "");
        EXPECT_EQ(kvtest::rowsLost(file, saved).toStdString(), "");
        // The saved file is opened once more to show that it is complete: three devices from the
        // file and the one added make four. The window is cleared at the end because the next turn
        // uses the same path.
        ShownPalette &reopened = emptyWindow();
        ASSERT_TRUE(reopened.palette.LoadPalette(saved));
        EXPECT_EQ(reopened.palette.ScreenObjects.Count(), 4);
        reopened.palette.clear_DesignSheet();
    }
}

// A file opened as a palette that is none is called no device palette, whatever it is
// named: a database of another program, an older palette whose table a view stands in
// for, a text and the device database.
TEST_F(PaletteLoadTest, AFileThatIsNoPaletteIsCalledSo) {
    const QString other = run.path(QStringLiteral("palettes/people.kdp"));
    dao::openConnection(other, false, true)->execute(QStringLiteral("CREATE TABLE people (name TEXT)"));
    // Version 2 is one that opens, so the view in place of the pictures table is the single reason
    // for this file to be refused.
    const QString viewed = olderPalette(QStringLiteral("viewed.kdp"), 2);
    dao::openConnection(viewed, false)
        ->execute(QStringLiteral("ALTER TABLE pictures RENAME TO picturesKept; CREATE VIEW pictures AS "
                                 "SELECT * FROM picturesKept"));
    const QString text = run.path(QStringLiteral("palettes/notes.kdp"));
    kvtest::writeFile(text, "These are not devices.");
    const QString devices = run.path(QStringLiteral("palettes/template.kdp"));
    // The database is closed at once, so the palette meets a finished file that no connection
    // holds.
    dao::CreateDeviceDatabase(devices).Close();
    const struct {
        QString file;
        QString description;
    } cases[] = {
        {other, QStringLiteral("The file %1 is a database, but not a device palette.")},
        {viewed, QStringLiteral("The file %1 is a database, but not a device palette.")},
        {text, QStringLiteral("The file %1 is not a device palette.")},
        {devices, QStringLiteral("The file %1 is a device database, not a device palette.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        kv::ScriptedAnswers script;
        kv::ScopedAnswerProvider scripted(&script);
        ShownPalette &p = emptyWindow();
        EXPECT_FALSE(p.palette.LoadPalette(c.file));
        ASSERT_EQ(script.asked().size(), 1);
        // The whole text is compared, unlike in the test of files that cannot be opened, because
        // here the description is the point: it has to tell a foreign database, a device database
        // and a file that is no database apart.
        EXPECT_EQ(script.last().prompt.toStdString(),
                  (QStringLiteral("Error loading palette %1. Error code 321: ").arg(c.file) +
                   c.description.arg(c.file))
                      .toStdString());
    }
}

// Whether two names mean the same file is decided by the file they lead to and not by their
// spelling. The file is tried under its own name, through a link in another folder and by a path
// that goes up and down again.
TEST_F(PaletteLoadTest, AFileAnotherPaletteShowsIsRefusedAlsoThroughALink) {
    const QString file = savedPalette(QStringLiteral("shared.kdp"));
    ShownPalette &first = emptyWindow();
    ASSERT_TRUE(first.palette.LoadPalette(file));
    const QString link = run.path(QStringLiteral("elsewhere/link.kdp"));
    ASSERT_TRUE(QFile::link(file, link));
    for (const QString &name :
         {file, link,
          QDir(run.path(QStringLiteral("palettes"))).filePath(QStringLiteral("../palettes/shared.kdp"))}) {
        SCOPED_TRACE(name.toStdString());
        kv::ScriptedAnswers script;
        kv::ScopedAnswerProvider scripted(&script);
        ShownPalette &second = emptyWindow();
        EXPECT_FALSE(second.palette.LoadPalette(name));
        ASSERT_EQ(script.asked().size(), 1);
        // The message carries the name as it was given, not the one it resolves to, so the user
        // recognises what was asked for.
        EXPECT_EQ(script.last().prompt, kv::GetResString(2114, {name}));
        EXPECT_EQ(second.palette.strFileName(), QStringLiteral("[Error]"));
        // The refusal comes before a sheet is made, so the second window holds nothing that could
        // be saved over the first one's file.
        EXPECT_EQ(second.palette.sheet(), nullptr);
    }
    // A name that differs only in case is another file here.
    ShownPalette &third = emptyWindow();
    EXPECT_FALSE(third.palette.LoadPalette(run.path(QStringLiteral("palettes/SHARED.kdp"))));
    // The scripts of the loop are gone by now, so this question reaches the fixture's own answers.
    // The load fails because no such file exists, and the message must therefore be another than
    // the one for a shared file.
    EXPECT_FALSE(answers.asked().isEmpty());
    EXPECT_NE(answers.last().prompt,
              kv::GetResString(2114, {run.path(QStringLiteral("palettes/SHARED.kdp"))}));
}

// This is not treated as a failed open: nothing is asked, and the window keeps the given name
// instead of taking the one for errors. It must be saved under a new name, and it has no sheet.
TEST_F(PaletteLoadTest, ANameWithABracketIsNeverOpened) {
    ShownPalette &p = emptyWindow();
    EXPECT_FALSE(p.palette.LoadPalette(QStringLiteral("/tmp/my[1].kdp")));
    EXPECT_EQ(p.palette.strFileName(), QStringLiteral("/tmp/my[1].kdp"));
    EXPECT_TRUE(p.palette.booForceSaveAs);
    EXPECT_EQ(p.palette.sheet(), nullptr);
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(PaletteLoadTest, AnOlderPaletteBecomesANewSheetThatMustBeSavedUnderANewName) {
    const QString file = olderPalette(QStringLiteral("old.kdp"), 2);
    ShownPalette &p = emptyWindow();
    ASSERT_TRUE(p.palette.LoadPalette(file));
    EXPECT_EQ(p.palette.strFileName(), file);
    EXPECT_TRUE(p.palette.booForceSaveAs);
    ASSERT_EQ(p.palette.ScreenObjects.Count(), 3);
    // Upgraded to the device database; a row without a part number is kept as a black box.
    const auto deviceOf = [&](int k) {
        return static_cast<cSurrogateDevice *>(p.palette.ScreenObjects.Item(k)->objActual())->KFWDevice();
    };
    // The older file stores no ports, so a count above 0 shows that the device was built from the
    // device database by its manufacturer and part number.
    EXPECT_GT(deviceOf(1)->GetAllPortCount(), 0);
    EXPECT_FALSE(deviceOf(1)->BlackBox());
    EXPECT_TRUE(deviceOf(3)->BlackBox());
    EXPECT_EQ(deviceOf(3)->partNumber(), QStringLiteral("INVALID"));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(slotOf(*p.palette.ScreenObjects.Item(k + 1)), k);
    EXPECT_EQ(captionOf(*p.palette.ScreenObjects.Item(1), 1), QStringLiteral("old hub"));
    // The same object is compared, not just the same look: rows that name picture 7 share one
    // picture, so three devices lead to two pictures in the palette.
    EXPECT_EQ(p.palette.ScreenObjects.Item(1)->ItemPicture(), p.palette.ScreenObjects.Item(2)->ItemPicture());
    EXPECT_EQ(p.palette.pictureCount(), 2);
    EXPECT_EQ(p.palette.ScreenObjects.Item(3)->ItemPicture()->Picture().image().pixelColor(5, 5),
              QColor(Qt::blue));
    EXPECT_TRUE(answers.asked().isEmpty());

    // Saving asks for a name, and keeps asking after a Save As.
    const QString converted = run.path(QStringLiteral("converted.kdp"));
    // The surface hands this answer out once, so a second request for a name would get none. The
    // click below answers the question whether to save.
    p.surface.saveAnswer = converted;
    answers.then(kv::UserAnswer::click(0));
    // False means that the close may go on, here because the palette was saved, and above because
    // there was nothing to save.
    EXPECT_FALSE(p.palette.booCheck_Save(true));
    EXPECT_EQ(p.surface.saveRequests.size(), 1);
    // The dialog proposes the older file's name, but the palette is written to the name answered,
    // in the present format.
    EXPECT_EQ(p.surface.saveRequests.last().fileName, file);
    EXPECT_TRUE(QFile::exists(converted));
    EXPECT_TRUE(p.palette.booForceSaveAs);
    p.palette.clear_DesignSheet();
    ShownPalette &reopened = emptyWindow();
    ASSERT_TRUE(reopened.palette.LoadPalette(converted));
    EXPECT_EQ(reopened.palette.ScreenObjects.Count(), 3);
}

// An older palette's pictures are drawn within one picture's time together as it is
// converted; those there was no time for are stored as the older file's own bytes, never as
// the default picture, so that a later open draws them. Drawn pictures are stored as drawn.
TEST_F(PaletteLoadTest, AnOlderPalettesSlowPicturesAreConvertedWithinItsWindowsSecondAndKeptAsTheirBytes) {
    constexpr int kSlow = 10;
    const QString file = olderPalette(QStringLiteral("slow.kdp"), 2);
    QList<QByteArray> slow;
    {
        const dao::ConnectionPtr db = dao::openConnection(file, false);
        for (int i = 0; i < kSlow; ++i) {
            slow.append(kvtest::fanningDrawing(i));
            dao::Statement picture(db,
                                   QStringLiteral("INSERT INTO pictures (PictureID, Picture) VALUES (?, ?)"));
            // Numbers from 100 upwards keep clear of the pictures 7 and 8 that olderPalette has
            // stored.
            picture.bind(1, 100 + i).bind(2, slow.last());
            picture.run();
            dao::Statement device(db,
                                  QStringLiteral("INSERT INTO ChassisObjects (ManufacturerTag, partNumber, "
                                                 "LabelTop, DisplayIcon) VALUES ('CRV', 'CRV-H812', ?, ?)"));
            device.bind(1, QStringLiteral("slow %1").arg(i)).bind(2, 100 + i);
            device.run();
        }
    }
    ShownPalette &p = emptyWindow();
    {
        // The window waits less than one drawing's time: the first is cut short.
        const kvtest::DrawingTime time(200);
        const kvtest::OpenAnswerTime answer(100);
        kvtest::ReaderWatch reader;
        ASSERT_TRUE(p.palette.LoadPalette(file));
        // The red and blue pictures are converted in the same load but start no reader process, so
        // the one counted here belongs to the first slow drawing.
        EXPECT_EQ(reader.processIds.size(), 1) << "the drawing tried while the window waited";
        // This has to happen inside the block, while the shortened times and the watch are still
        // in force.
        pictures::PictureFill::waitForAll();
        EXPECT_EQ(reader.processIds.size(), kSlow + 1) << "each tried later with its own time";
    }
    // The three devices of olderPalette come first and the ten slow ones follow; none is dropped
    // because its picture was not ready.
    ASSERT_EQ(p.palette.ScreenObjects.Count(), 3 + kSlow);
    EXPECT_TRUE(log.filter(QStringLiteral("drawings were not drawn")).isEmpty())
        << log.join(u'\n').toStdString();

    const QString converted = run.path(QStringLiteral("palettes/slow-converted.kdp"));
    ASSERT_TRUE(p.palette.SaveAs(converted));
    // Checks both halves of the rule on the saved file: the slow drawings are there as the older
    // file's bytes, and the picture of the device labelled old hub is there as it was drawn.
    kvtest::expectSlowKeptAndDrawnStored(converted, slow, QStringLiteral("old hub"));
}

// The file has the same tables as one that opens and differs in its declared version alone, so the
// version decides. The message is the general one for a file that cannot be opened, and the reason
// goes to the log.
TEST_F(PaletteLoadTest, AnOlderPaletteThatDeclaresALaterEngineIsRefused) {
    const QString file = olderPalette(QStringLiteral("access.kdp"), 3);
    ShownPalette &p = emptyWindow();
    answers.then(kv::UserAnswer::click(0));
    EXPECT_FALSE(p.palette.LoadPalette(file));
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().prompt, QStringLiteral("Unable to open file %1.").arg(file));
    EXPECT_EQ(p.palette.strFileName(), QStringLiteral("[Error]"));
    EXPECT_EQ(p.palette.ScreenObjects.Count(), 0);
    EXPECT_TRUE(logged(QStringLiteral("DAO reports database version <3.0>")));
}

} // namespace
} // namespace kvpalettetest
