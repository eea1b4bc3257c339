// Tests of device pictures by number: from the device database through the design
// manager, from other databases opened once, the default picture on every failure, and the
// database's own bytes for a picture there was no time to draw.
#include "ModelFixture.h"
#include "design/model/cItemPicture.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/frmExtraResources.h"
#include "platform/dao/Database.h"
#include "platform/pictures/PictureOpen.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "testing/MetafileWriter.h"
#include "testing/TestFiles.h"

#include <QFile>
#include <csignal>
#include <optional>

namespace kvdesigntest {

namespace {
QImage filled(QColor colour) {
    return filledPicture(20, 10, colour);
}

// The pixels of a device picture at its own size.
QImage pixOf(DevicePictureSource &pictures, const QString &database, vb::Long icon,
             const QString &copyOf = {}) {
    return pictures.getPix(database, icon, copyOf).image();
}

// A version-2 sheet or palette with a pictures table: picture 7 green, picture 8 damaged.
void makePictureDatabase(const QString &path) {
    dao::Database db = dao::CreateDatabase(path);
    db.Execute(QStringLiteral("CREATE TABLE pictures (PictureID INTEGER PRIMARY KEY, Picture BLOB)"));
    db.Execute(QStringLiteral("INSERT INTO pictures VALUES (7, ?)"), {pngOf(filled(Qt::green))});
    db.Execute(QStringLiteral("INSERT INTO pictures VALUES (8, ?)"), {QByteArray("not a picture")});
    db.Close();
}
} // namespace

TEST_F(ModelTest, PicturesOfTheDeviceDatabaseComeFromTheDesignManager) {
    const int icon = sampleDevice()->DisplayIcon();
    ASSERT_GT(icon, 0);
    const QImage picture = pixOf(pictures, sampleDeviceDatabase(), icon);
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(picture, framework.DatabasePicture(icon));
    EXPECT_EQ(pictures.lastDatabase(), QString()); // not opened by getPix itself

    EXPECT_EQ(pixOf(pictures, sampleDeviceDatabase(), 99999), frmExtraResources::defaultDevicePicture());
    EXPECT_TRUE(logged(QStringLiteral("error retrieving picture from device database... 9: ")));
}

TEST_F(ModelTest, PicturesOfOtherDatabases) {
    const QString palette = run.path(QStringLiteral("palette.kdp"));
    makePictureDatabase(palette);
    const QString noPictures = run.path(QStringLiteral("nopictures.kdp"));
    dao::CreateDatabase(noPictures).Execute(QStringLiteral("CREATE TABLE other (x INTEGER)"));
    const QString text = run.path(QStringLiteral("notes.kdp"));
    kvtest::writeFile(text, "not a database at all, but long enough to be read as one\n");
    struct Case {
        const char *name;
        QString database;
        vb::Long icon;
        QImage expected;
        const char *logLine;
    } cases[] = {
        {"a picture", palette, 7, filled(Qt::green), nullptr},
        {"a number no row has", palette, 99, QImage(), nullptr},
        {"a damaged picture", palette, 8, frmExtraResources::defaultDevicePicture(),
         "getPix -- Picture 8 of "},
        {"no pictures table", noPictures, 7, frmExtraResources::defaultDevicePicture(), "getPix -- error"},
        {"not a database", text, 7, frmExtraResources::defaultDevicePicture(), "getPix -- error"},
        {"no such file", run.path(QStringLiteral("missing.kdp")), 7,
         frmExtraResources::defaultDevicePicture(), "getPix -- error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        kv::resetLogMemory();
        const pictures::ShownPicture got = pictures.getPix(c.database, c.icon);
        EXPECT_FALSE(got.isStandIn());
        const QImage picture = got.image();
        EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32),
                  c.expected.convertToFormat(QImage::Format_RGB32));
        if (c.logLine) {
            EXPECT_TRUE(logged(QLatin1String(c.logLine)));
        } else {
            EXPECT_TRUE(log.isEmpty());
        }
    }
}

// A working copy whose pictures cannot be read is logged by the name of the file it was
// copied from, the one the user opened.
TEST_F(ModelTest, PicturesOfAWorkingCopyThatFailAreLoggedByTheFileItCopies) {
    const QString original = run.path(QStringLiteral("notes.kds"));
    const QString copy = run.path(QStringLiteral("~KV1.tmp"));
    for (const QString &file : {original, copy})
        kvtest::writeFile(file, "not a database at all, but long enough to be read as one\n");
    EXPECT_EQ(pixOf(pictures, copy, 7, original), frmExtraResources::defaultDevicePicture());
    EXPECT_TRUE(
        logged(QStringLiteral("getPix -- error 3343: Unrecognized database format '%1'.").arg(original)))
        << log.join(u'\n').toStdString();
    EXPECT_FALSE(logged(QStringLiteral("~KV1.tmp")));
}

TEST_F(ModelTest, AnotherDatabaseIsOpenedOnceWhileItIsTheOneAskedFor) {
    const QString palette = run.path(QStringLiteral("palette.kdp"));
    makePictureDatabase(palette);
    EXPECT_FALSE(pixOf(pictures, palette, 7).isNull());
    ASSERT_TRUE(QFile::remove(palette)); // the open connection still reads it
    EXPECT_EQ(pixOf(pictures, palette, 7).pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(pictures.lastDatabase(), palette);

    const QString other = run.path(QStringLiteral("other.kdp"));
    makePictureDatabase(other);
    EXPECT_FALSE(pixOf(pictures, other, 7).isNull());
    EXPECT_EQ(pixOf(pictures, palette, 7), frmExtraResources::defaultDevicePicture()); // opened anew: gone
}

// A picture not drawn for want of time, its own or its open's, is not unreadable: the
// database's own bytes come with the default picture (a stand-in), so that they are
// stored as they are and drawn later; so do those of a picture the machine has no font for,
// and of one whose reader was ended from outside. An unreadable picture, or one the reader
// crashed on, brings no bytes.
TEST_F(ModelTest, APictureNotDrawnForWantOfTimeOrAFontBringsItsOwnBytes) {
    const QString palette = run.path(QStringLiteral("slow.kdp"));
    makePictureDatabase(palette);
    const QByteArray runaway = kvtest::fanningDrawing(), another = kvtest::fanningDrawing(1);
    kvtest::MetafileWriter korean(200, 40);
    korean.select(korean.font("Arial", 16, 129));
    korean.textOut({10, 8}, "\xBD\xBA\xC0\xA7\xC4\xA1");
    const QByteArray sound = kvtest::sampleMetafile();
    dao::Database db = dao::OpenDatabase(palette, false, false);
    db.Execute(QStringLiteral("INSERT INTO pictures VALUES (9, ?), (10, ?), (11, ?), (12, ?)"),
               {runaway, another, korean.bytes(), sound});
    db.Close();
    const kvtest::FontsReader dejaVuAlone(run, {QStringLiteral("/usr/share/fonts/truetype/dejavu")});
    const kvtest::DrawingTime time(300);
    const pictures::PictureOpen open;
    const struct {
        const char *what;
        vb::Long icon;
        QByteArray undrawn; // empty: no stand-in
        int signal = 0;     // that ends the reader as it draws
    } cases[] = {
        {"its reader killed from outside", 12, sound, SIGKILL},
        {"its reader ended from outside", 12, sound, SIGTERM},
        {"its reader crashed on it", 12, {}, SIGSEGV},
        {"its own time ran out", 9, runaway},
        {"its open had no time left", 10, another},
        {"no installed font has a letter of its label", 11, korean.bytes()},
        {"a damaged picture", 8, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<kvtest::ReaderWatch> ending;
        if (c.signal)
            ending.emplace(c.signal);
        const pictures::ShownPicture got = pictures.getPix(palette, c.icon);
        EXPECT_EQ(got.isStandIn(), !c.undrawn.isEmpty());
        EXPECT_EQ(got.source().bytes(), c.undrawn);
        EXPECT_EQ(got.image(), frmExtraResources::defaultDevicePicture());
    }
}

TEST_F(ModelTest, ItemsTakeDevicePicturesFromTheCacheFirst) {
    const kvf::DevicePtr device = sampleDevice();
    const vb::Long icon = device->DisplayIcon();
    auto first = newItem(sotDevice);
    auto second = newItem(sotDevice);
    static_cast<cSurrogateDevice *>(first->objActual())->setKFWDevice(device);
    EXPECT_TRUE(first->UpdatePictureByPicID(icon));
    EXPECT_FALSE(second->UpdatePictureByPicID(icon)); // the sheet held it already
    ASSERT_NE(first->ItemPicture(), nullptr);
    EXPECT_EQ(second->ItemPicture(), first->ItemPicture());
    EXPECT_EQ(first->ItemPicture()->DBIndex.toInt(), icon);
    EXPECT_EQ(static_cast<controls::Image *>(second->Control())->Picture(), framework.DatabasePicture(icon));
    EXPECT_EQ(device->DisplayIcon(), first->ItemPicture()->DMIndex.toInt()); // the sheet's picture index

    cScreenObject orphan(context);
    EXPECT_FALSE(orphan.UpdatePictureByPicID(icon));
    EXPECT_TRUE(logged(QStringLiteral("error in UpdatePictureByPicID. Error code 91: ")));
    EXPECT_EQ(KVXMDPub::ControlKey(nullptr), QString());
}

} // namespace kvdesigntest
