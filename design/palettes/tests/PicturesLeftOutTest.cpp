// Tests of pictures an open did not draw. Whatever stands in for a picture (a palette's or a
// design's open left it for later, or had no memory left for it, or an older palette's
// conversion had no time for it), every route that hands an item's picture on stores the
// picture's own bytes, never the default picture's: a drop onto another design and onto the
// item's own, a paste, a paste after the source closed, a device added to a combined device,
// and a drop onto a palette. A palette of many large stored pictures shows them all. The
// pictures a window's open left for later are drawn while the window answers, and a save, a
// drop or a close meanwhile loses nothing; a save gives an item made while its picture stood
// in that picture's proportions where they are known without drawing it.
#include "design/canvas/ClipboardCommands.h"
#include "design/canvas/CollectionCommands.h"
#include "design/canvas/DeviceMorphCommands.h"
#include "design/model/PicturePixels.h"
#include "design/model/cItemPicture.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/frmExtraResources.h"
#include "design/palettes/tests/DesignAndPaletteFixture.h"
#include "platform/dao/Sqlite.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureFill.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "testing/FullDisk.h"
#include "testing/MetafileWriter.h"

#include <QBuffer>
#include <QSet>
#include <QTimer>
#include <QtEndian>
#include <functional>

namespace {

using namespace kvcanvastest;
using kvpalettetest::ShownPalette;

// A photograph's bytes as another program wrote them: a JPEG, which no picture stored as
// PNG from its pixels could be taken for.
QByteArray photograph(int hue, QSize size = {120, 80}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 200, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A BMP file whose header claims width x height pixels of 24 bits, with a few bytes of them:
// one that no window decodes, whatever size it asks for.
QByteArray bmpClaiming(qint32 width, qint32 height) {
    QByteArray file(54, '\0');
    file[0] = 'B';
    file[1] = 'M';
    const QByteArray pixels(64, '\x80');
    qToLittleEndian(quint32(file.size() + pixels.size()), file.data() + 2);
    qToLittleEndian(quint32(file.size()), file.data() + 10); // where the pixels start
    qToLittleEndian(quint32(40), file.data() + 14);          // the size of the information
    qToLittleEndian(width, file.data() + 18);
    qToLittleEndian(height, file.data() + 22);
    qToLittleEndian(quint16(1), file.data() + 26); // planes
    qToLittleEndian(quint16(24), file.data() + 28);
    return file + pixels;
}

// The stored bytes of the picture an item of a saved file names.
QByteArray storedPictureOf(const QString &file, qint64 chassisId) {
    dao::Statement q(dao::openConnection(file, true),
                     QStringLiteral("SELECT p.Picture FROM chassisObjects c JOIN pictures p "
                                    "ON p.PictureID = c.DisplayIcon WHERE c.ChassisID = ?1"));
    q.bind(1, chassisId);
    return q.step() ? q.blob(0) : QByteArray();
}

class PicturesLeftOutTest : public kvpalettetest::DesignAndPaletteTest {
protected:
    void TearDown() override {
        held.reset(); // the pictures drawn later arrive while their windows stand
        DesignAndPaletteTest::TearDown();
    }

    // Where a picture that stands in comes from: an item whose picture its open left out,
    // and the bytes the picture was stored as.
    struct Source {
        cScreenObject *item = nullptr;
        QByteArray bytes;
        std::shared_ptr<cDesignSheet> design; // the item's design, for a design's item
    };

    // A palette file of one device showing a photograph (or the picture given), opened again.
    Source paletteItem(const QByteArray &bytes = photograph(40)) {
        ShownPalette &made = newPalette();
        EXPECT_TRUE(made.palette.init_DesignSheet());
        const int index = made.palette.sheet()->StorePictureBytes(bytes);
        made.palette.KFWDevices().CreateFromRowId(1)->SetMember(QStringLiteral("DisplayIcon"), index);
        const QString file = run.path(QStringLiteral("palettes/photo%1.kdp").arg(++m_files));
        EXPECT_TRUE(made.palette.SaveAs(file));
        made.palette.clear_DesignSheet();
        ShownPalette &shown = newPalette();
        EXPECT_TRUE(shown.palette.LoadPalette(file));
        return {shown.palette.ScreenObjects.Item(1).get(), bytes, nullptr};
    }

    // An older palette of one device whose drawing runs away, converted.
    Source convertedPaletteItem() {
        const QString file = run.path(QStringLiteral("palettes/older%1.kdp").arg(++m_files));
        const QByteArray runaway = kvtest::fanningDrawing(m_files);
        {
            const dao::ConnectionPtr db = dao::openConnection(file, false, true);
            db->execute(QStringLiteral(
                "CREATE TABLE ChassisObjects (ChassisID INTEGER PRIMARY KEY, ManufacturerTag TEXT, "
                "partNumber TEXT, LabelTop TEXT, DisplayIcon INTEGER);"
                "CREATE TABLE pictures (PictureID INTEGER PRIMARY KEY, Picture BLOB);"
                "INSERT INTO ChassisObjects (ManufacturerTag, partNumber, LabelTop, DisplayIcon) VALUES "
                "('CRV', 'CRV-H812', 'old hub', 7); PRAGMA user_version = 2"));
            dao::Statement insert(db,
                                  QStringLiteral("INSERT INTO pictures (PictureID, Picture) VALUES (7, ?)"));
            insert.bind(1, runaway);
            insert.run();
        }
        ShownPalette &shown = newPalette();
        EXPECT_TRUE(shown.palette.LoadPalette(file));
        return {shown.palette.ScreenObjects.Item(1).get(), runaway, nullptr};
    }

    // A design file of one device showing a photograph, opened again.
    Source designItem(const QByteArray &bytes = photograph(200)) {
        const std::shared_ptr<cDesignSheet> made = newDesign();
        cScreenObject *item = addDevice(*made->TopSheet(), "CRV-H824", 3000, 3000);
        const int index = made->KVDesignSheet()->StorePictureBytes(bytes);
        item->objActual()->SetMember(QStringLiteral("DisplayIcon"), index);
        const QString file = run.path(QStringLiteral("photo%1.kds").arg(++m_files));
        EXPECT_TRUE(made->SaveWithName(file));
        made->KVDesignSheet()->Checkpoint();
        EXPECT_TRUE(made->Unload());
        settle();
        const std::shared_ptr<cDesignSheet> opened = openSaved(file);
        for (const std::shared_ptr<cScreenObject> &shown : opened->TopSheet()->ScreenObjects)
            if (shown->intType() == sotDevice)
                return {shown.get(), bytes, opened};
        ADD_FAILURE() << "the device is not shown";
        return {};
    }

    // A combined device of two devices on the fixture's design.
    cScreenObject *combinedDevice() {
        top->intAddToSelectedItems(device(6000, 6000), true);
        top->intAddToSelectedItems(device(7500, 6000), false);
        dialogs.aggOpts = {true, QStringLiteral("Pair"), {{QStringLiteral("a"), 1}}, 0};
        form->CallCommand(QStringLiteral("miMarqueeCreateCollection_Click"), 1);
        return top->objActiveItem();
    }
    static qint64 chassisIdOf(const cScreenObject *item) {
        const auto record = item->objActual() ? item->objActual()->frameworkRecord() : nullptr;
        return record ? record->ID() : -1;
    }
    // The last device of a window.
    static cScreenObject *lastDevice(cSheetWindow &window) {
        cScreenObject *last = nullptr;
        for (const std::shared_ptr<cScreenObject> &item : window.ScreenObjects)
            if (item->intType() == sotDevice)
                last = item.get();
        return last;
    }
    // A copy of the item onto the clipboard, from its own window.
    void copy(cScreenObject &item, cSheetWindow &window) {
        window.intAddToSelectedItems(nullptr, true);
        window.intAddToSelectedItems(&item, false);
        window.DesignForm()->CallCommand(QStringLiteral("miEditCopy_Click"));
    }
    // The item's design when it lies on one; else a design it is dropped on first.
    cSheetWindow &onADesign(Source &source) {
        if (source.design)
            return *source.design->TopSheet();
        const std::shared_ptr<cDesignSheet> first = newDesign();
        source.item = first->TopSheet()->NewDeviceFromPalette(*source.item, 2000, 2000);
        source.design = first;
        return *first->TopSheet();
    }
    // The bytes the target design or palette stores for the item, once saved.
    QByteArray savedOnThisDesign(cScreenObject *item) {
        const QString file = run.path(QStringLiteral("target%1.kds").arg(++m_files));
        EXPECT_TRUE(design->SaveWithName(file));
        return item ? storedPictureOf(file, chassisIdOf(item)) : QByteArray();
    }

    std::optional<kvtest::HeldLaterPictures> held;
    int m_files = 0; // the files made so far, which name the next
};

TEST_F(PicturesLeftOutTest, EveryRouteStoresThePictureAStandInStandsFor) {
    const kvtest::DrawingTime time(200); // the runaway drawing's
    const struct Kind {
        const char *name;
        std::function<Source()> make;
    } kinds[] = {
        {"a palette's open left it for later",
         [this] {
             const kvtest::OpenAnswerTime none(0);
             return paletteItem();
         }},
        {"a palette's open had no memory left for it",
         [this] {
             const kvtest::OpenPixelBound none(1);
             return paletteItem();
         }},
        {"an older palette's conversion had no time for it", [this] { return convertedPaletteItem(); }},
        {"a design's open left it for later",
         [this] {
             const kvtest::OpenAnswerTime none(0);
             return designItem();
         }},
        {"a design's open had no memory left for it",
         [this] {
             const kvtest::OpenPixelBound none(1);
             return designItem();
         }},
        {"a palette's open cannot show it", [this] { return paletteItem(kvtest::enhancedMetafileHead()); }},
        {"a design's open cannot show it", [this] { return designItem(bmpClaiming(1000000, 20)); }},
    };
    const struct Route {
        const char *name;
        // The item the route made, which shows the picture it handed on, and what it saved.
        std::function<QByteArray(Source &)> run;
    } routes[] = {
        {"a drop onto another design",
         [this](Source &s) { return savedOnThisDesign(top->NewDeviceFromPalette(*s.item, 3000, 3000)); }},
        {"a drop onto its own design",
         [this](Source &s) {
             cSheetWindow &own = onADesign(s);
             cScreenObject *dropped = own.NewDeviceFromPalette(*s.item, 5000, 5000);
             const QString file = run.path(QStringLiteral("own.kds"));
             EXPECT_TRUE(s.design->SaveWithName(file));
             return storedPictureOf(file, chassisIdOf(dropped));
         }},
        {"a paste",
         [this](Source &s) {
             copy(*s.item, onADesign(s));
             form->sngLastX = form->sngLastY = 1000;
             form->CallCommand(QStringLiteral("Paste"));
             return savedOnThisDesign(lastDevice(*top));
         }},
        {"a paste after its design closed",
         [this](Source &s) {
             copy(*s.item, onADesign(s));
             s.design->KVDesignSheet()->Checkpoint();
             EXPECT_TRUE(s.design->Unload());
             s.design.reset();
             settle();
             form->sngLastX = form->sngLastY = 1000;
             form->CallCommand(QStringLiteral("Paste"));
             return savedOnThisDesign(lastDevice(*top));
         }},
        {"a device added to a combined device",
         [this](Source &s) {
             cScreenObject *combined = combinedDevice();
             DeviceMorphCommands &commands = *DeviceMorphCommands::of(*form);
             MorphDefinition from;
             from.from = MorphDefinition::From::Palette;
             from.paletteDevice = s.item;
             commands.agg_morph_choice(from, *combined, 2000, 2000);
             commands.miMorphAdd_Click();
             const QString file = run.path(QStringLiteral("combined.kds"));
             EXPECT_TRUE(design->SaveWithName(file));
             dao::Statement q(
                 dao::openConnection(file, true),
                 QStringLiteral("SELECT p.Picture FROM chassisObjects c JOIN pictures p ON "
                                "p.PictureID = c.DisplayIcon ORDER BY c.ChassisID DESC LIMIT 1"));
             return q.step() ? q.blob(0) : QByteArray();
         }},
        {"a drop onto a palette",
         [this](Source &s) {
             ShownPalette &target = newPalette();
             EXPECT_TRUE(target.palette.init_DesignSheet());
             auto *surrogate = dynamic_cast<cSurrogateDevice *>(s.item->objActual());
             cSurrogateDevice *dropped = surrogate ? target.palette.CloneDevice(*surrogate) : nullptr;
             const QString file = run.path(QStringLiteral("palettes/target%1.kdp").arg(++m_files));
             EXPECT_TRUE(target.palette.SaveAs(file));
             return dropped ? storedPictureOf(file, dropped->KFWDevice()->ID()) : QByteArray();
         }},
    };
    const QByteArray defaultPicture = kvtest::pngOf(frmExtraResources::defaultDevicePicture());
    for (const Kind &kind : kinds) {
        for (const Route &route : routes) {
            SCOPED_TRACE(::testing::Message() << kind.name << ", " << route.name);
            held.emplace(); // what is left for later stays so while the route runs
            Source source = kind.make();
            ASSERT_NE(source.item, nullptr);
            ASSERT_TRUE(source.item->ItemPicture()->Picture().isStandIn()) << "the source stands in";
            const QByteArray saved = route.run(source);
            EXPECT_EQ(saved.size(), source.bytes.size());
            EXPECT_TRUE(saved == source.bytes) << "the picture's own bytes";
            EXPECT_NE(saved, defaultPicture);
            held.reset();
            if (source.design)
                source.design->Unload();
        }
    }
}

// An item whose stored picture its window cannot show at all (a kind of picture this program
// does not read, a raster too large to show) shows the default picture in its place and keeps
// naming its own row: a design or a palette opened, changed and saved names the same bytes,
// and stores no default picture of its own.
TEST_F(PicturesLeftOutTest, AnItemWhosePictureCannotBeShownKeepsItsOwnRow) {
    const struct {
        const char *name;
        QByteArray bytes;
    } kinds[] = {
        {"an enhanced metafile", kvtest::enhancedMetafileHead()},
        {"a raster too large to show", bmpClaiming(1000000, 20)},
    };
    const QByteArray defaultPicture = kvtest::pngOf(frmExtraResources::defaultDevicePicture());
    for (const auto &kind : kinds) {
        for (const bool onAPalette : {false, true}) {
            SCOPED_TRACE(::testing::Message() << kind.name << (onAPalette ? ", a palette" : ", a design"));
            Source source = onAPalette ? paletteItem(kind.bytes) : designItem(kind.bytes);
            ASSERT_NE(source.item, nullptr);
            EXPECT_TRUE(source.item->ItemPicture()->Picture().isStandIn())
                << "the default picture in its place";
            const qint64 id = chassisIdOf(source.item);
            QString file;
            if (onAPalette) {
                cDevicePalette &palette = palettes.back()->palette;
                palette.CloneDevice(dynamic_cast<cSurrogateDevice &>(*source.item->objActual()));
                file = run.path(QStringLiteral("palettes/changed%1.kdp").arg(++m_files));
                EXPECT_TRUE(palette.SaveAs(file));
            } else {
                addDevice(*source.design->TopSheet(), "CRV-H824", 6000, 3000);
                file = run.path(QStringLiteral("changed%1.kds").arg(++m_files));
                EXPECT_TRUE(source.design->SaveWithName(file));
                source.design->Unload();
            }
            EXPECT_TRUE(storedPictureOf(file, id) == kind.bytes) << "its own row";
            dao::Statement defaults(dao::openConnection(file, true),
                                    QStringLiteral("SELECT count(*) FROM pictures WHERE Picture = ?1"));
            defaults.bind(1, defaultPicture);
            EXPECT_TRUE(defaults.step());
            EXPECT_EQ(defaults.int64(0), 0) << "no default picture stored in its place";
        }
    }
}

// A device made from a palette's cell that stands in (dropped, or morphed into) takes its
// picture's proportions when the picture arrives, as the same made after the palette drew it
// does, and keeps them in its file. One the user resized meanwhile keeps its size.
TEST_F(PicturesLeftOutTest, AnItemMadeWhileItsPictureStandsInTakesThePicturesProportions) {
    const struct Shape {
        const char *name;
        QSize size;
    } shapes[] = {{"tall", {60, 120}}, {"square", {100, 100}}, {"four by three", {120, 90}}};
    const struct Route {
        const char *name;
        std::function<cScreenObject *(cScreenObject &cell)> make;
    } routes[] = {
        {"a drop", [this](cScreenObject &cell) { return top->NewDeviceFromPalette(cell, 3000, 3000); }},
        {"a morph",
         [this](cScreenObject &cell) {
             cScreenObject *old = addDevice(*top, "CRV-H824", 6000, 3000);
             dialogs.multiSelect.chosen = {chassisIdOf(old)};
             MorphDefinition from;
             from.from = MorphDefinition::From::Palette;
             from.paletteDevice = &cell;
             DeviceMorphCommands::of(*form)->dvc_morph_choice(from, *old, 6000, 3000);
             return lastDevice(*top);
         }},
    };
    const auto proportions = [](const cScreenObject *item) { return item->Width() / item->Height(); };
    for (const Shape &shape : shapes) {
        for (const Route &route : routes) {
            SCOPED_TRACE(::testing::Message() << shape.name << ", " << route.name);
            held.emplace();
            Source cell;
            {
                const kvtest::OpenAnswerTime none(0);
                cell = paletteItem(photograph(90, shape.size));
            }
            ASSERT_TRUE(cell.item->ItemPicture()->Picture().isStandIn());
            cScreenObject *early = route.make(*cell.item);
            ASSERT_NE(early, nullptr);
            ASSERT_TRUE(early->ItemPicture()->Picture().isStandIn());
            const qint64 earlyId = chassisIdOf(early);
            held.reset();
            ASSERT_FALSE(early->ItemPicture()->Picture().isStandIn());
            cScreenObject *after = route.make(*cell.item);
            ASSERT_NE(after, nullptr);
            const double own = double(shape.size.width()) / shape.size.height();
            EXPECT_NEAR(proportions(after), own, 0.02) << "made after the palette drew it";
            EXPECT_NEAR(proportions(early), proportions(after), 0.02) << "made while it stood in";

            const QString file = run.path(QStringLiteral("proportions%1.kds").arg(++m_files));
            reopen(file);
            cScreenObject *reopened = nullptr;
            for (const std::shared_ptr<cScreenObject> &item : top->ScreenObjects)
                if (chassisIdOf(item.get()) == earlyId)
                    reopened = item.get();
            ASSERT_NE(reopened, nullptr);
            EXPECT_NEAR(proportions(reopened), own, 0.02) << "after a save and an open";
        }
    }

    // Resized by the user before its picture arrived, it keeps the size given it.
    held.emplace();
    Source cell;
    {
        const kvtest::OpenAnswerTime none(0);
        cell = paletteItem(photograph(90, {60, 120}));
    }
    cScreenObject *resized = top->NewDeviceFromPalette(*cell.item, 3000, 3000);
    ASSERT_NE(resized, nullptr);
    resized->Move({resized->Left(), resized->Top(), 2000, 1000});
    held.reset();
    EXPECT_FLOAT_EQ(resized->Width(), 2000);
    EXPECT_FLOAT_EQ(resized->Height(), 1000);
}

// A device dropped while its cell stands in, its design saved and closed before the picture
// arrives: stored in its picture's proportions all the same (a raster's read from its
// header, a drawing's size found by the reader without drawing it, also for one that would
// take the reader minutes), and so shown when the design is opened again. The save draws
// none of them. A drawing whose header gives no size keeps the stand-in's box in that save;
// its arrival gives it its own proportions and changes the design, which the close then
// offers to save. A raster that its window refuses for its size keeps the stand-in's box, as
// the refusal leaves it, while a panorama past the allocation limit that its window reads
// reduced takes its own.
TEST_F(PicturesLeftOutTest, AnItemSavedBeforeItsPictureArrivesIsSavedInThePicturesProportions) {
    kvtest::MetafileWriter wide(240, 60);
    wide.select(wide.brush(0x2060c0));
    wide.rectangle({0, 0, 240, 60});
    const QByteArray withoutFrame = wide.bytes().mid(22); // no placeable header
    const QSize drawnWithoutFrame = pictures::PictureFromData(withoutFrame).size();
    enum class Saved {
        InItsOwn,                   // the item's box takes its picture's proportions at the save
        InTheStandInsTillItArrives, // and in its picture's once it arrives
        InTheStandIns,              // for good: its window never shows the picture
    };
    const struct Picture {
        const char *name;
        QByteArray bytes;
        double own; // width to height
        Saved saved;
    } kinds[] = {
        {"a photograph", photograph(90, {60, 120}), 0.5, Saved::InItsOwn},
        {"an SVG drawing", kvtest::svgDocument("<rect width='90' height='90' fill='teal'/>", 90, 90), 1.0,
         Saved::InItsOwn},
        {"a Windows metafile", wide.bytes(), 4.0, Saved::InItsOwn},
        {"an SVG drawing that runs away", kvtest::fanningDrawing(7), 3.5, Saved::InItsOwn},
        {"a metafile that takes the reader minutes", kvtest::slowMetafile(), 4.0, Saved::InItsOwn},
        {"a metafile whose header gives no size", withoutFrame,
         double(drawnWithoutFrame.width()) / drawnWithoutFrame.height(), Saved::InTheStandInsTillItArrives},
        {"a picture whose header claims 1,000,000 x 20 pixels", bmpClaiming(1000000, 20), 50000,
         Saved::InTheStandIns},
        {"a panorama past the allocation limit", photograph(90, {12000, 1500}), 8.0, Saved::InItsOwn},
    };
    for (const Picture &kind : kinds) {
        SCOPED_TRACE(kind.name);
        held.emplace();
        Source cell;
        {
            const kvtest::OpenAnswerTime none(0);
            cell = paletteItem(kind.bytes);
        }
        ASSERT_TRUE(cell.item->ItemPicture()->Picture().isStandIn());
        const std::shared_ptr<cDesignSheet> target = newDesign();
        cScreenObject *dropped = target->TopSheet()->NewDeviceFromPalette(*cell.item, 3000, 3000);
        ASSERT_NE(dropped, nullptr);
        ASSERT_TRUE(dropped->ItemPicture()->Picture().isStandIn());
        const double standIn = dropped->Width() / dropped->Height();
        const qint64 id = chassisIdOf(dropped);
        const QString file = run.path(QStringLiteral("early%1.kds").arg(++m_files));
        const int decoded = pictures::RasterPicturesDecodedOnTheWindowThread();
        {
            // Time enough to find the sizes however busy the machine. The save draws none of
            // the drawings: the fresh reader that served it serves on, none having run out
            // of its time.
            const kvtest::OpenAnswerTime generous(pictures::kDrawingMilliseconds);
            pictures::PictureReader::instance().setIdleMilliseconds(pictures::kIdleReaderMilliseconds);
            kvtest::ReaderWatch reader;
            ASSERT_TRUE(target->SaveWithName(file));
            pictures::PictureFromData(kvtest::svgDocument("<rect width='9' height='9'/>"));
            const QSet<qint64> readers(reader.processIds.cbegin(), reader.processIds.cend());
            EXPECT_EQ(readers.size(), 1) << "a drawing was drawn to the end of its time";
        }
        EXPECT_EQ(pictures::RasterPicturesDecodedOnTheWindowThread(), decoded) << "a header tells";
        if (kind.saved == Saved::InTheStandInsTillItArrives) {
            EXPECT_NEAR(dropped->Width() / dropped->Height(), standIn, 0.02) << "its box kept by the save";
            EXPECT_FALSE(target->KVDesignSheet()->DirtySinceCheckpoint());
            held.reset();
            ASSERT_FALSE(dropped->ItemPicture()->Picture().isStandIn());
            EXPECT_NEAR(dropped->Width() / dropped->Height(), kind.own, 0.02) << "as its picture arrived";
            const qsizetype asked = answers.asked().size();
            answers.then(kv::UserAnswer::click(2)); // Cancel
            EXPECT_TRUE(target->booCheck_Save()) << "the close asks to save the change";
            EXPECT_EQ(answers.asked().size(), asked + 1);
            ASSERT_TRUE(target->SaveWithName(file));
        }
        ASSERT_TRUE(target->Unload());
        settle();
        if (kind.saved != Saved::InTheStandInsTillItArrives) {
            EXPECT_EQ(held->finished, 0) << "saved and closed before the picture arrived";
        }
        // Nothing waits for the drawings from here on: those that run away are cut short.
        const kvtest::DrawingTime cutShort(300);
        held.reset();

        const std::shared_ptr<cDesignSheet> opened = openSaved(file);
        ASSERT_NE(opened, nullptr);
        cScreenObject *reopened = nullptr;
        for (const std::shared_ptr<cScreenObject> &item : opened->TopSheet()->ScreenObjects)
            if (chassisIdOf(item.get()) == id)
                reopened = item.get();
        ASSERT_NE(reopened, nullptr);
        EXPECT_NEAR(reopened->Width() / reopened->Height(),
                    kind.saved == Saved::InTheStandIns ? standIn : kind.own, 0.02);
        EXPECT_GE(reopened->Height(), 15) << "visible: a pixel high at least";
        opened->Unload();
        settle();
        pictures::PictureFill::waitForAll();
    }
}

// A design of photographs in square items: opened, its window thread decodes none of them,
// whether its open waits for them or leaves them for later, and each item keeps pixels
// that cover it.
TEST_F(PicturesLeftOutTest, ADesignsOpenDecodesNoPictureOnTheWindowThread) {
    constexpr int kPhotographs = 4;
    QList<qint64> ids;
    for (int i = 0; i < kPhotographs; ++i) {
        cScreenObject *item = addDevice(*top, "CRV-H824", 1500 + 2500 * i, 3000);
        const int index = design->KVDesignSheet()->StorePictureBytes(photograph(30 * i, {400, 300}));
        item->objActual()->SetMember(QStringLiteral("DisplayIcon"), index);
        item->Move({item->Left(), item->Top(), 1500, 1500});
        ids.append(chassisIdOf(item));
    }
    const QString file = run.path(QStringLiteral("photographs.kds"));
    reopen(file);
    const struct {
        const char *name;
        qint64 answerTime;
    } opens[] = {{"waited for by its open", pictures::kOpenAnswerMilliseconds}, {"left for later", 0}};
    for (const auto &open : opens) {
        SCOPED_TRACE(open.name);
        ASSERT_TRUE(design->SaveWithName(file));
        design->KVDesignSheet()->Checkpoint();
        ASSERT_TRUE(design->Unload());
        settle();
        const int before = pictures::RasterPicturesDecodedOnTheWindowThread();
        {
            const kvtest::OpenAnswerTime time(open.answerTime);
            design = openSaved(file);
        }
        ASSERT_NE(design, nullptr);
        top = design->TopSheet();
        form = top->DesignForm();
        pictures::PictureFill::waitForAll();
        EXPECT_EQ(pictures::RasterPicturesDecodedOnTheWindowThread(), before);
        int shown = 0;
        for (const std::shared_ptr<cScreenObject> &item : top->ScreenObjects) {
            if (!ids.contains(chassisIdOf(item.get())))
                continue;
            ++shown;
            const pictures::ShownPicture picture = item->ItemPicture()->Picture();
            EXPECT_FALSE(picture.isStandIn());
            EXPECT_EQ(picture.naturalSize(), QSize(400, 300));
            const QSize box = item->picturePixels();
            EXPECT_GE(picture.image().width(), box.width() - 1) << "covering its item";
            EXPECT_GE(picture.image().height(), box.height() - 1);
            EXPECT_FLOAT_EQ(item->Width(), item->Height()) << "a restored item keeps its box";
        }
        EXPECT_EQ(shown, kPhotographs);
    }
}

// A free picture that stands in for one its design does not hold yet (handed over from
// elsewhere), moved into a new collection, is drawn there afterwards as on any window.
TEST_F(PicturesLeftOutTest, AFreePictureMovedIntoACollectionIsDrawnThere) {
    held.emplace();
    const QByteArray bytes = photograph(150, {90, 60});
    auto handedOver = std::make_shared<cItemPicture>();
    handedOver->setPicture(defaultPictureInPlaceOf(pictures::PictureSource::held(bytes),
                                                   QStringLiteral("A picture"),
                                                   pictures::RefusalReason::OpenTookTooLong));
    const std::shared_ptr<cScreenObject> free = top->NewPicture();
    free->setItemPicture(handedOver);
    free->Move({2000, 2000, 900, 600});
    free->setVisible(true);
    top->intAddToSelectedItems(nullptr, true);
    top->intAddToSelectedItems(free.get(), false);
    CollapseAnswer answer;
    answer.booResult = true;
    answer.name = QStringLiteral("Pictures");
    dialogs.collapse = answer;
    CollectionCommands::of(*form)->miMarqueeCreateCollection_Click(0);
    held.reset();

    cScreenObject *moved = nullptr;
    for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows)
        for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects)
            if (window != top && item->intType() == sotPicture)
                moved = item.get();
    ASSERT_NE(moved, nullptr);
    const pictures::ShownPicture picture = moved->ItemPicture()->Picture();
    EXPECT_FALSE(picture.isStandIn()) << "drawn";
    EXPECT_EQ(picture.naturalSize(), QSize(90, 60));
}

// A palette whose pictures' stored bytes pass what an open may keep, while the pixels of its
// cells do not: every cell shows its own picture, for a picture kept reduced holds where its
// bytes are, not the bytes. A device copied from it takes the bytes along: pasted after the
// palette and the design it was copied from closed, it stores them as they were.
TEST_F(PicturesLeftOutTest, APaletteOfLargeStoredPicturesShowsEveryCell) {
    constexpr int kPictures = 8;
    ShownPalette &made = newPalette();
    ASSERT_TRUE(made.palette.init_DesignSheet());
    QList<QByteArray> stored;
    for (int i = 0; i < kPictures; ++i) {
        QImage noise(300, 300, QImage::Format_RGB32); // what no compression makes small
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y,
                               qRgb((x * 97 + y * 31 + i * 13) * 2654435761u >> 24, (x ^ y) * 7 + i,
                                    (x * y + i) * 40503u >> 8));
        stored.append(kvtest::pngOf(noise));
        const int index = made.palette.sheet()->StorePictureBytes(stored.last());
        made.palette.KFWDevices().CreateFromRowId(1)->SetMember(QStringLiteral("DisplayIcon"), index);
    }
    const QString file = run.path(QStringLiteral("palettes/large.kdp"));
    ASSERT_TRUE(made.palette.SaveAs(file));
    made.palette.clear_DesignSheet();

    qint64 storedBytes = 0;
    for (const QByteArray &bytes : stored)
        storedBytes += bytes.size();
    const qint64 cells = kPictures * QImage(cDevicePalette::CellPixels(), QImage::Format_RGB32).sizeInBytes();
    const kvtest::OpenPixelBound bound(storedBytes / 2);
    ASSERT_LT(cells, storedBytes / 2);
    auto shown = std::make_unique<ShownPalette>(paletteContext);
    ASSERT_TRUE(shown->palette.LoadPalette(file));
    ASSERT_EQ(shown->palette.ScreenObjects.Count(), kPictures);
    for (int i = 1; i <= kPictures; ++i) {
        SCOPED_TRACE(i);
        const pictures::ShownPicture picture = shown->palette.ScreenObjects.Item(i)->ItemPicture()->Picture();
        EXPECT_FALSE(picture.isStandIn()) << "shown";
        EXPECT_EQ(picture.naturalSize(), QSize(300, 300));
    }

    const std::shared_ptr<cDesignSheet> first = newDesign();
    cScreenObject *dropped =
        first->TopSheet()->NewDeviceFromPalette(*shown->palette.ScreenObjects.Item(3), 2000, 2000);
    ASSERT_NE(dropped, nullptr);
    copy(*dropped, *first->TopSheet());
    shown.reset();
    first->KVDesignSheet()->Checkpoint();
    ASSERT_TRUE(first->Unload());
    settle();
    form->sngLastX = form->sngLastY = 1000;
    form->CallCommand(QStringLiteral("Paste"));
    EXPECT_TRUE(savedOnThisDesign(lastDevice(*top)) == stored[2]) << "the picture's own bytes";
}

// A palette of 120 drawings whose open leaves them all for later: it opens at once, its
// window answers while they are drawn, and every cell then shows its own drawing.
TEST_F(PicturesLeftOutTest, APalettesDrawingsLeftForLaterAreDrawnWhileTheWindowAnswers) {
    constexpr int kDrawings = 120;
    ShownPalette &made = newPalette();
    ASSERT_TRUE(made.palette.init_DesignSheet());
    for (int i = 0; i < kDrawings; ++i) {
        const QByteArray drawing =
            kvtest::svgDocument("<rect width='60' height='" + QByteArray::number(10 + i % 40) + "' fill='#" +
                                    QByteArray::number(0x100000 + i * 7919, 16) + "'/>",
                                60, 10 + i % 40);
        const int index = made.palette.sheet()->StorePictureBytes(drawing);
        made.palette.KFWDevices().CreateFromRowId(1)->SetMember(QStringLiteral("DisplayIcon"), index);
    }
    const QString file = run.path(QStringLiteral("palettes/drawings.kdp"));
    ASSERT_TRUE(made.palette.SaveAs(file));
    made.palette.clear_DesignSheet();

    held.emplace();
    ShownPalette &shown = newPalette();
    {
        const kvtest::OpenAnswerTime none(0);
        ASSERT_TRUE(shown.palette.LoadPalette(file));
    }
    EXPECT_EQ(pictures::PictureFill::pendingInAll(), kDrawings) << "the open waited for none";
    bool answered = false;
    QTimer::singleShot(0, [&] { answered = true; });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(pictures::PictureFill::pendingInAll(), kDrawings) << "the window answered while all were drawn";

    QList<QPointF> centres;
    for (const std::shared_ptr<cScreenObject> &item : shown.palette.ScreenObjects)
        centres.append({item->CenterX(), item->CenterY()});
    held.reset();
    ASSERT_EQ(shown.palette.ScreenObjects.Count(), kDrawings);
    for (int i = 1; i <= kDrawings; ++i) {
        SCOPED_TRACE(i);
        cScreenObject &item = *shown.palette.ScreenObjects.Item(i);
        EXPECT_NEAR(item.CenterX(), centres[i - 1].x(), 1) << "in its own cell";
        EXPECT_NEAR(item.CenterY(), centres[i - 1].y(), 1);
        const pictures::ShownPicture picture = item.ItemPicture()->Picture();
        ASSERT_FALSE(picture.isStandIn());
        EXPECT_EQ(picture.naturalSize(), QSize(60, 10 + (i - 1) % 40));
        EXPECT_NEAR(item.Width() / item.Height(), 60.0 / (10 + (i - 1) % 40), 0.05) << "fitted to it";
    }
    EXPECT_FALSE(shown.palette.sheet()->DirtySinceCheckpoint());
}

// While the pictures a window's open left for later are drawn, a save stores every picture
// as it was, a device dropped on a design takes its picture's bytes (and is drawn there in
// turn), and windows closed meanwhile are handed nothing.
TEST_F(PicturesLeftOutTest, ASaveADropAndACloseWhilePicturesAreDrawnLoseNothing) {
    const kvtest::OpenAnswerTime none(0);
    held.emplace();
    Source fromPalette = paletteItem();
    Source fromDesign = designItem();
    ASSERT_TRUE(fromPalette.item->ItemPicture()->Picture().isStandIn());
    ASSERT_TRUE(fromDesign.item->ItemPicture()->Picture().isStandIn());

    const QString paletteCopy = run.path(QStringLiteral("palettes/meanwhile.kdp"));
    ASSERT_TRUE(palettes.back()->palette.SaveAs(paletteCopy));
    const QString designCopy = run.path(QStringLiteral("meanwhile.kds"));
    ASSERT_TRUE(fromDesign.design->SaveWithName(designCopy));
    const auto rows = [](const QString &path) {
        QList<QByteArray> all;
        dao::Statement q(dao::openConnection(path, true),
                         QStringLiteral("SELECT Picture FROM pictures ORDER BY PictureID"));
        while (q.step())
            all.append(q.blob(0));
        return all;
    };
    EXPECT_TRUE(rows(paletteCopy).contains(fromPalette.bytes));
    EXPECT_TRUE(rows(designCopy).contains(fromDesign.bytes));

    cScreenObject *dropped = top->NewDeviceFromPalette(*fromPalette.item, 3000, 3000);
    ASSERT_NE(dropped, nullptr);
    EXPECT_TRUE(savedOnThisDesign(dropped) == fromPalette.bytes);

    palettes.clear();
    fromDesign.design->KVDesignSheet()->Checkpoint();
    ASSERT_TRUE(fromDesign.design->Unload());
    fromDesign.design.reset();
    settle();
    held.reset();
    EXPECT_FALSE(dropped->ItemPicture()->Picture().isStandIn()) << "drawn on the design it was dropped on";
    EXPECT_EQ(dropped->ItemPicture()->Picture().naturalSize(), QSize(120, 80));
}

// A device dropped onto a palette whose picture the full disk cannot take adds nothing there:
// no cell, and no record naming the design's picture row.
TEST_F(PicturesLeftOutTest, ADropOntoAPaletteThatCannotStoreItsPictureAddsNothing) {
    cScreenObject *item = addDevice(*top, "CRV-H824", 3000, 3000);
    const QByteArray large = photograph(90) + QByteArray(40 << 20, 'x'); // past the page cache
    item->setItemPicture(
        design->StoredPicture(design->KVDesignSheet()->StorePictureBytes(large), DefaultItemPixels()));
    kvtest::FullDisk disk(run.tempDir());
    ShownPalette &target = newPalette();
    ASSERT_TRUE(target.palette.init_DesignSheet());
    disk.setFull(true);
    auto &surrogate = dynamic_cast<cSurrogateDevice &>(*item->objActual());
    EXPECT_THROW(target.palette.CloneDevice(surrogate), vb::VbError);
    EXPECT_GT(disk.refused(), 0);
    disk.setFull(false);
    EXPECT_EQ(target.palette.ScreenObjects.Count(), 0);
    const QString file = run.path(QStringLiteral("palettes/full.kdp"));
    ASSERT_TRUE(target.palette.SaveAs(file));
    dao::Statement devices(dao::openConnection(file, true),
                           QStringLiteral("SELECT count(*) FROM chassisObjects"));
    ASSERT_TRUE(devices.step());
    EXPECT_EQ(devices.int64(0), 0);
}

} // namespace
