// What a palette does with what is dropped on it: devices of other palettes, rows of the
// device database and the suggestion list, devices dragged off a sheet, and pictures.
#include "design/palettes/PaletteDrops.h"
#include "design/model/cItemPicture.h"
#include "design/model/cSurrogateDevice.h"
#include "design/palettes/tests/PaletteFixture.h"
#include "foundation/ClipboardFormats.h"
#include "foundation/modResource.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "testing/Faults.h"
#include "testing/ForeignData.h"
#include "testing/LanguageScope.h"
#include "testing/TestFiles.h"

#include <QBuffer>
#include <QMimeData>
#include <QUrl>
#include <csignal>

namespace kvpalettetest {
namespace {

// The item is the row number: the fixture's sourceText turns 2 into "row 2", the text expected in
// the question. The suggestion below gives "row 3" in the same way.
const controls::ControlDrag treeRow{QStringLiteral("frmDvcDatabase"), QStringLiteral("msDvcDbase"), 2};
const controls::ControlDrag suggestion{QStringLiteral("frmSuggestWizard"), QStringLiteral("lstResults"), 3};
const controls::ControlDrag paletteItem{QStringLiteral("frmPalette"), QStringLiteral("imgDevice"),
                                        QStringLiteral("1Palette")};
const controls::ControlDrag browser{QStringLiteral("frmPicChoice"), QStringLiteral("imgPreview"), {}};
// Names a form and control that match none of the other sources, to reach the answer for a drop
// that is not recognised.
const controls::ControlDrag stranger{QStringLiteral("frmOther"), QStringLiteral("txtName"), {}};

// A plain 24 by 12 picture in the given format. The size is checked again after a drop. Tests that
// compare an exact colour use PNG, since JPEG is lossy and may shift it.
QByteArray encoded(QColor colour, const char *format) {
    QImage image(24, 12, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Fixture with two palettes: target receives the drops and source supplies the device being
// dragged. The callbacks in sources stand in for the rest of the program, and a test steers them
// by changing the fields they read.
class PaletteDropsTest : public PaletteTest {
protected:
    // Puts three devices on the target, so counts in the tests start from 3. A fatal gtest
    // assertion cannot be used in a constructor, hence EXPECT_NE.
    PaletteDropsTest() : target(newPalette()), source(newPalette()) {
        for (vb::Long row = 1; row <= 3; ++row)
            EXPECT_NE(target.palette.CreateDeviceFromDBRow(row), nullptr);
        dragged = source.palette.CreateDeviceFromDBRow(1)->objScreenObject;
        // Reads the field when the drop happens, not when the callback is made, so a test can
        // change dragged afterwards. The sheetDragItem callback below works the same way.
        sources.paletteDevice = [this](const controls::ControlDrag &) { return dragged; };
        sources.sourceText = [](const controls::ControlDrag &drag) {
            return QStringLiteral("row %1").arg(drag.item.toInt());
        };
        sources.droppedPicture = [](const controls::ControlDrag &) {
            // Half as wide as high, 10 by 20, so that a device taking this picture can be
            // recognised by its ratio of 0.5 as well as by its colour.
            QImage image(10, 20, QImage::Format_RGB32);
            image.fill(Qt::green);
            return image;
        };
        sources.sheetDragItem = [this] { return sheetItem; };
        // The drop code reads and writes the remembered answer through this pointer, so it
        // outlives each PaletteDrops object.
        sources.intUpdatePictureAnswer = &remembered;
    }

    // Makes a new object for each call. Whatever lasts from one drop to the next must therefore be
    // held outside it, in the palette or in sources.
    PaletteDrops drops() { return PaletteDrops(target.palette, sources); }
    cScreenObject &item(int n) { return *target.palette.ScreenObjects.Item(n); }
    int count() const { return target.palette.ScreenObjects.Count(); }
    QStringList statuses() const {
        QStringList shown;
        // Cuts off the 19 characters of "ShowStatusMessage: ", leaving the text the user would
        // see, in the order shown.
        for (const QString &call : shell.callsTo(QStringLiteral("ShowStatusMessage: ")))
            shown.append(call.mid(19));
        return shown;
    }
    QMimeData *sheetData() {
        // Registration comes first because the MIME type is then looked up from the format number.
        // The caller owns the object returned.
        kv::RegisterClipboardFormats();
        auto *data = new QMimeData;
        data->setData(kv::ClipboardFormatMimeType(kv::intCFSingleDevice), QByteArray("1"));
        return data;
    }

    ShownPalette &target;
    ShownPalette &source;
    cScreenObject *dragged = nullptr;
    // Null stands for no drag begun on a sheet of this program.
    cScreenObject *sheetItem = nullptr;
    // 0 means the question is still to be asked; a Yes given with the box ticked leaves 6 here.
    // Tests that are not about the question set 6 beforehand.
    vb::Integer remembered = 0;
    PaletteDropSources sources;
};

// Each source is dropped twice, answered first with No and then with Yes. The device is added on
// the second drop alone, so the palette grows by one in each case, from 3 to 6 over the table.
TEST_F(PaletteDropsTest, OnTheEmptyAreaASourceIsAddedAfterTheQuestion) {
    const struct {
        const char *name;
        controls::ControlDrag drag;
        QString question;
        QStringList statuses;
    } cases[] = {
        {"palette item",
         paletteItem,
         kv::GetResString(2318,
                          {dragged->objActual()->Member(QStringLiteral("ManufacturerTag")).toString() + u' ' +
                           dragged->objActual()->Member(QStringLiteral("DeviceName")).toString()}),
         {kv::GetResString(2319)}},
        {"device database",
         treeRow,
         kv::GetResString(2318, {QStringLiteral("row 2")}),
         {kv::GetResString(2320), kv::GetResString(2305)}},
        {"suggestion list",
         suggestion,
         kv::GetResString(2318, {QStringLiteral("row 3")}),
         {kv::GetResString(2322), kv::GetResString(2305)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A script for each case makes its list of questions start empty, so exactly two are
        // expected: one for No and one for Yes.
        kv::ScriptedAnswers script;
        kv::ScopedAnswerProvider scripted(&script);
        // Cleared before the first drop and not between the two, so the status list checked below
        // covers both.
        shell.calls.clear();
        states.calls.clear();
        const int before = count();
        script.then(kv::UserAnswer::click(1)); // No
        drops().dropOnEmpty(c.drag);
        EXPECT_EQ(count(), before);
        script.then(kv::UserAnswer::click(0)); // Yes
        drops().dropOnEmpty(c.drag);
        ASSERT_EQ(count(), before + 1);
        // Slots count from 0 and the collection from 1. With three devices before the drop, the
        // new one is Item(4) in slot 3.
        EXPECT_EQ(slotOf(*target.palette.ScreenObjects.Item(count())), before);
        ASSERT_EQ(script.asked().size(), 2);
        EXPECT_EQ(script.last().prompt, c.question);
        EXPECT_EQ(statuses(), c.statuses);
        EXPECT_TRUE(states.calls.contains(QStringLiteral("SetState: unknown state: 129")));
        // The palette's state must be back at its base when the drop is over, so this has to be
        // the last call recorded.
        EXPECT_EQ(states.calls.last(), QStringLiteral("ResetToBaseState"));
    }
    drops().dropOnEmpty(stranger);
    EXPECT_EQ(statuses().last(), kv::GetResString(2307));
}

// Buttons 0, 1 and 2 are Yes, No and Cancel. From three devices, Yes takes one away and adds one,
// which leaves 3; No gives 4; Cancel leaves 3 with the old device still there. The counts for Yes
// and Cancel are equal, so targetKept tells them apart.
TEST_F(PaletteDropsTest, OnADeviceYesReplacesItNoAddsBesideItCancelKeepsAll) {
    const struct {
        const char *name;
        int button;
        int count;
        bool targetKept;
        int status;
    } cases[] = {
        {"yes", 0, 3, false, 2301},
        {"no", 1, 4, true, 2305},
        {"cancel", 2, 3, true, 2303},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A palette for each case, since the drop may remove a device or add one and would change
        // the starting point of the next case.
        ShownPalette &p = newPalette();
        for (vb::Long row = 1; row <= 3; ++row)
            ASSERT_NE(p.palette.CreateDeviceFromDBRow(row), nullptr);
        kv::ScriptedAnswers script;
        kv::ScopedAnswerProvider scripted(&script);
        script.then(kv::UserAnswer::click(c.button));
        shell.calls.clear();
        cScreenObject *second = p.palette.ScreenObjects.Item(2).get();
        // Copied before the drop, because Yes removes the device and its ID must not be read
        // through the old reference afterwards.
        const QString secondId = second->ID;
        PaletteDrops(p.palette, sources).dropOnItem(*second, treeRow);
        EXPECT_EQ(p.palette.ScreenObjects.Count(), c.count);
        EXPECT_EQ(p.palette.ScreenObjects.Contains(secondId), c.targetKept);
        ASSERT_EQ(script.asked().size(), 1);
        EXPECT_TRUE(script.last().prompt.startsWith(QStringLiteral("Dropped row 2 on top of this ")));
        EXPECT_EQ(statuses().first(), kv::GetResString(2304));
        EXPECT_EQ(statuses().last(), kv::GetResString(c.status));
        if (c.button == 0) {
            // The replacement is last in the collection, Item(3), yet sits in slot 1, where the
            // second device was. Order in the collection does not follow the place on the palette.
            EXPECT_EQ(slotOf(*p.palette.ScreenObjects.Item(3)), 1) << "the new device takes the vacated slot";
        }
        if (c.button == 1) {
            // Slots 0 to 2 stay occupied, so the added device gets the next one, 3, and not a
            // place next to the device it was dropped on.
            EXPECT_EQ(slotOf(*p.palette.ScreenObjects.Item(4)), 3);
        }
    }
}

TEST_F(PaletteDropsTest, ADeviceDroppedOnItselfDoesNothing) {
    // The callback now hands back the very object that is dropped on. The drop code must notice
    // this before it asks anything, or a Yes would remove the device being copied.
    dragged = &item(2);
    drops().dropOnItem(item(2), paletteItem);
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(count(), 3);
}

TEST_F(PaletteDropsTest, APictureOnADeviceIsTakenAfterTheQuestionOrItsRememberedAnswer) {
    cScreenObject &second = item(3); // below the first row: a taller picture stays clear of the top
    // Keeps the old picture at hand, so its cache key can be compared with that of the picture
    // shown after the answer No.
    const pictures::ShownPicture before = second.ItemPicture()->Picture();
    const double x = second.CenterX(), y = second.CenterY();
    answers.then(kv::UserAnswer::click(1)); // No, not remembered
    drops().dropOnItem(second, browser);
    EXPECT_EQ(second.ItemPicture()->Picture().cacheKey(), before.cacheKey());
    EXPECT_EQ(remembered, 0);
    // The second argument ticks the box, and only then is the answer stored. The plain No before
    // it left remembered at 0, so this drop asks again.
    answers.then(kv::UserAnswer::click(0, true)); // Yes, and don't ask again
    drops().dropOnItem(second, browser);
    EXPECT_EQ(second.ItemPicture()->Picture().image().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(remembered, 6);
    // The device is reshaped around its centre: the middle stays within one unit while the sides
    // take the ratio of the 10 by 20 picture.
    EXPECT_NEAR(second.CenterX(), x, 1);
    EXPECT_NEAR(second.CenterY(), y, 1);
    EXPECT_NEAR(second.Width() / second.Height(), 0.5, 0.01) << "the aspect ratio of the new picture";
    EXPECT_EQ(statuses().last(), kv::GetResString(2306));
    // No answer is scripted for the next drop. The number of questions must stay the same, while
    // the picture is still taken on the strength of the stored Yes.
    const qsizetype asked = answers.asked().size();
    drops().dropOnItem(item(2), browser);
    EXPECT_EQ(answers.asked().size(), asked) << "remembered for the rest of the run";
    EXPECT_EQ(item(2).ItemPicture()->Picture().image().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(answers.asked().first().prompt, kv::GetResString(2308));
}

TEST_F(PaletteDropsTest, PictureFilesAreTakenByTheirFourLetterEndingAndTheirContent) {
    remembered = 6;
    const QString jpeg = run.path(QStringLiteral("photo.JPG"));
    kvtest::writeFile(jpeg, encoded(Qt::red, "JPG"));
    // Holds the same kind of content as photo.JPG, so the ending alone accounts for the refusal.
    // The upper-case .JPG shows that case does not matter.
    const QString jpegLong = run.path(QStringLiteral("photo.jpeg"));
    kvtest::writeFile(jpegLong, encoded(Qt::red, "JPG"));
    const QString fakeMeta = run.path(QStringLiteral("drawing.wmf"));
    // Starts like a placeable metafile but has no valid header after it, so the ending and the
    // first bytes pass and the reading fails.
    kvtest::writeFile(fakeMeta, QByteArray("\xd7\xcd\xc6\x9a not really a metafile"));
    const QString metafile = run.path(QStringLiteral("device.WMF"));
    kvtest::writeFile(metafile, kvtest::sampleMetafile());
    const QString damaged = run.path(QStringLiteral("damaged.wmf"));
    kvtest::writeFile(damaged, kvtest::damagedMetafile());
    const QString enhanced = run.path(QStringLiteral("drawing.emf"));
    kvtest::writeFile(enhanced, QByteArray(64, '\1'));
    const QString damagedWords =
        QStringLiteral("Unrecognized file type. The picture is damaged or incomplete.");
    const struct {
        const char *name;
        QString file;
        Qt::DropAction effect;
        QSize size;     // of the picture taken
        QString status; // of a refusal
    } cases[] = {
        {"jpeg named .JPG", jpeg, Qt::CopyAction, {24, 12}, {}},
        {"jpeg named .jpeg", jpegLong, Qt::IgnoreAction, {}, QStringLiteral("Unrecognized file type")},
        {"the placeable key and no metafile", fakeMeta, Qt::IgnoreAction, {}, damagedWords},
        {"a metafile", metafile, Qt::CopyAction, {48, 32}, {}},
        {"a metafile cut short", damaged, Qt::IgnoreAction, {}, damagedWords},
        {"an enhanced metafile",
         enhanced,
         Qt::IgnoreAction,
         {},
         QStringLiteral("Unrecognized file type. It is not a kind of picture this program can read.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shell.calls.clear();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(c.file)});
        // Taken anew for each case, since the first device keeps the picture of the last accepted
        // file. A refusal must leave that one in place, not the picture it had at the start.
        const qint64 before = item(1).ItemPicture()->Picture().cacheKey();
        EXPECT_EQ(drops().oleDropOnItem(item(1), data), c.effect);
        if (c.effect == Qt::CopyAction) {
            EXPECT_NE(item(1).ItemPicture()->Picture().cacheKey(), before);
            EXPECT_EQ(item(1).ItemPicture()->Picture().naturalSize(), c.size);
        } else {
            EXPECT_EQ(item(1).ItemPicture()->Picture().cacheKey(), before);
            EXPECT_EQ(statuses().last(), c.status);
        }
        // Checked for each file, including those just accepted on a device: a picture needs a
        // device to go to.
        EXPECT_EQ(drops().oleOverEmpty(data, true), Qt::IgnoreAction)
            << "files are not offered on the empty area";
    }
}

TEST_F(PaletteDropsTest, PictureDataIsDecodedAndEnhancedMetafilesAreRefused) {
    remembered = 6;
    QMimeData png;
    png.setData(QStringLiteral("image/png"), encoded(Qt::blue, "PNG"));
    // The source proposes a move, but the answer is a copy, so the other program is not told to
    // delete its original.
    EXPECT_EQ(drops().oleOverItem(png, Qt::MoveAction), Qt::CopyAction);
    EXPECT_EQ(drops().oleDropOnItem(item(1), png), Qt::CopyAction);
    EXPECT_EQ(item(1).ItemPicture()->Picture().image().pixelColor(2, 2), QColor(Qt::blue));
    QMimeData emf;
    emf.setData(QStringLiteral("image/x-emf"), QByteArray(64, '\1'));
    EXPECT_EQ(drops().oleDropOnItem(item(2), emf), Qt::IgnoreAction);
    EXPECT_EQ(statuses().last(),
              QStringLiteral("Unrecognized file type. It is not a kind of picture this program can read."));
    QMimeData wmf; // as a program offers its drawing, the metafile beside the enhanced one
    wmf.setData(QStringLiteral("image/x-emf"), QByteArray(64, '\1'));
    wmf.setData(QStringLiteral("image/x-wmf"), kvtest::sampleMetafile());
    // The same enhanced data was refused on its own just above. Here it must not stop the search,
    // and the 48 by 32 size shows that the plain metafile beside it was the one read.
    EXPECT_EQ(drops().oleOverItem(wmf, Qt::MoveAction), Qt::CopyAction);
    EXPECT_EQ(drops().oleDropOnItem(item(2), wmf), Qt::CopyAction);
    EXPECT_EQ(item(2).ItemPicture()->Picture().naturalSize(), QSize(48, 32));
    QMimeData broken;
    // A valid PNG signature with no usable chunk after it. It is recognised as a PNG and fails in
    // decoding, which is why the status speaks of damage and not of an unknown kind.
    broken.setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n truncated", 19));
    EXPECT_EQ(drops().oleDropOnItem(item(2), broken), Qt::IgnoreAction);
    EXPECT_EQ(statuses().last(),
              QStringLiteral("Unrecognized file type. The picture is damaged or incomplete."));
}

// Another program's drop is only bytes, whatever type it offers them as: a drawing among
// them goes to the picture reader, so no file it names is opened, the device shows none of
// that file's pixels, and a FIFO it names holds nothing up.
TEST_F(PaletteDropsTest, AnotherProgramsDrawingOpensNoFileItNames) {
    // Offers drawings that refer to files, and can tell afterwards whether one of those files was
    // opened.
    kvtest::NamedFiles named(run);
    for (const kvtest::ForeignPicture &c : kvtest::drawingsNamingFiles(named)) {
        SCOPED_TRACE(c.what);
        shell.calls.clear();
        answers.then(kv::UserAnswer::click(0)); // Yes, take the picture
        const qint64 before = item(1).ItemPicture()->Picture().cacheKey();
        const kvtest::PlatformMimeData data(c.type, c.bytes);
        const Qt::DropAction effect = drops().oleDropOnItem(item(1), data);
        EXPECT_FALSE(named.opened());
        // Both outcomes are allowed, as long as the file stayed unopened. A refusal must keep the
        // old picture and say something; an accepted drawing must not show the red of the file it
        // names.
        if (effect == Qt::IgnoreAction) {
            EXPECT_EQ(item(1).ItemPicture()->Picture().cacheKey(), before);
            EXPECT_FALSE(statuses().isEmpty()) << "refused in words";
        } else {
            EXPECT_FALSE(kvtest::showsRed(item(1).ItemPicture()->Picture().image()));
        }
    }
}

// An image of this program's own drag is taken as it is; the same data, were they another
// program's, would be bytes, and hold none.
TEST_F(PaletteDropsTest, AnImageOfThisProgramsOwnDragIsTakenAsItIs) {
    remembered = 6;
    QImage blue(24, 12, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QMimeData own;
    // setImageData stores the QImage itself and no encoded bytes, so there is nothing to decode
    // when the data are treated as coming from outside.
    own.setImageData(blue);
    const struct {
        const char *name;
        bool madeHere;
        Qt::DropAction effect;
    } cases[] = {
        {"as another program's", false, Qt::IgnoreAction},
        {"as this program's", true, Qt::CopyAction},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = item(1).ItemPicture()->Picture().cacheKey();
        // The same object is dropped both times and only the flag differs. The foreign case runs
        // first, so its check for an unchanged picture is not made against the blue one.
        EXPECT_EQ(drops().oleDropOnItem(item(1), own, c.madeHere), c.effect);
        if (c.effect == Qt::CopyAction) {
            EXPECT_EQ(item(1).ItemPicture()->Picture().image().pixelColor(2, 2), QColor(Qt::blue));
        } else {
            EXPECT_EQ(item(1).ItemPicture()->Picture().cacheKey(), before);
            EXPECT_EQ(
                statuses().last(),
                QStringLiteral("Unrecognized file type. It is not a kind of picture this program can read."));
        }
    }
}

// The metafile reader stopping on a file, as on a hostile one, is a refusal like any
// picture that cannot be read; the palette goes on and takes the next metafile.
TEST_F(PaletteDropsTest, AMetafileReaderThatStopsOnAFileIsARefusal) {
    remembered = 6;
    const QString metafile = run.path(QStringLiteral("device.wmf"));
    kvtest::writeFile(metafile, kvtest::sampleMetafile());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(metafile)});
    const qint64 before = item(1).ItemPicture()->Picture().cacheKey();
    {
        // Asks for SIGSEGV at the point where the helper has started and for nothing at other
        // points. The inner block ends the fault before the second drop.
        kvtest::FaultScope crash([](win::faults::Point point, const QString &, qint64) {
            return point == win::faults::Point::HelperStarted ? SIGSEGV : 0;
        });
        EXPECT_EQ(drops().oleDropOnItem(item(1), data), Qt::IgnoreAction);
    }
    EXPECT_EQ(item(1).ItemPicture()->Picture().cacheKey(), before);
    EXPECT_EQ(statuses().last(),
              QStringLiteral("Unrecognized file type. Drawing the picture failed; it may be damaged."));
    // The same data again, now without the fault: the file itself was good, and the earlier stop
    // must leave nothing behind that blocks the next reading.
    EXPECT_EQ(drops().oleDropOnItem(item(1), data), Qt::CopyAction);
    EXPECT_EQ(item(1).ItemPicture()->Picture().naturalSize(), QSize(48, 32));
}

// A picture refused on a cell: the palette's own status text, and why in the program's
// language.
TEST_F(PaletteDropsTest, ARefusedPictureSaysWhyInTheProgramsLanguage) {
    remembered = 6;
    const QString local = run.path(QStringLiteral("local.png"));
    kvtest::writeFile(local, encoded(Qt::red, "PNG"));
    // Has the ending of a bitmap, which lets it past the check of the name, but contains a drawing
    // that refers to local.png. The refusal therefore comes from the content.
    const QString naming = run.path(QStringLiteral("naming.bmp")); // decoded by its content
    kvtest::writeFile(naming, kvtest::drawingNaming(local));
    const QString metafile = run.path(QStringLiteral("device.wmf"));
    kvtest::writeFile(metafile, kvtest::sampleMetafile());
    const auto files = [](const QString &path) {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl::fromLocalFile(path)});
        return data;
    };
    // These own the data for the whole test. The table below holds plain pointers to them, so they
    // have to outlive it.
    const auto namingData = files(naming), metafileData = files(metafile);
    QMimeData enhanced;
    enhanced.setData(QStringLiteral("image/x-emf"), QByteArray(64, '\1'));
    const struct {
        // Three reasons for refusal, each in English and in Japanese. SIGXCPU is the signal a
        // process gets when it passes its processor time limit; sending it gives that outcome
        // without a long drawing.
        const char *name;
        const QMimeData *data;
        int signal; // sent to the picture reader as it starts on the picture
        const char *language;
        const char *status;
    } cases[] = {
        {"a drawing naming a file", namingData.get(), 0, "en",
         "Unrecognized file type. The drawing refers to another file, which is not allowed."},
        {"a drawing past its processor time", metafileData.get(), SIGXCPU, "en",
         "Unrecognized file type. Drawing the picture took too long."},
        {"an enhanced metafile", &enhanced, 0, "en",
         "Unrecognized file type. It is not a kind of picture this program can read."},
        {"a drawing naming a file, in Japanese", namingData.get(), 0, "ja",
         "認識できないファイルの種類です。この図は別のファイルを参照しています。このような図は使用できません"
         "。"},
        {"a drawing past its processor time, in Japanese", metafileData.get(), SIGXCPU, "ja",
         "認識できないファイルの種類です。画像の描画に時間がかかりすぎました。"},
        {"an enhanced metafile, in Japanese", &enhanced, 0, "ja",
         "認識できないファイルの種類です。このプログラムで読み込める種類の画像ではありません。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The language and the reader's signal last for one pass of the loop, so no case inherits
        // them from the one before.
        kvtest::LanguageScope language(c.language);
        kvtest::ReaderWatch reader(c.signal);
        shell.calls.clear();
        const qint64 before = item(1).ItemPicture()->Picture().cacheKey();
        EXPECT_EQ(drops().oleDropOnItem(item(1), *c.data), Qt::IgnoreAction);
        EXPECT_EQ(item(1).ItemPicture()->Picture().cacheKey(), before);
        // value(0) gives an empty string when nothing was shown, so that case fails the comparison
        // instead of reading past the list. toStdString() yields UTF-8, the form the Japanese
        // texts are compared in.
        EXPECT_EQ(statuses().value(0).toStdString(), c.status);
    }
}

TEST_F(PaletteDropsTest, DevicesDraggedOffASheetAreCopiedAfterTheQuestion) {
    std::unique_ptr<QMimeData> data(sheetData());
    // sheetItem is still null: the data have the right format, but there is no device behind them.
    // Both hovering and dropping must be refused.
    EXPECT_EQ(drops().oleOverEmpty(*data, true), Qt::IgnoreAction);
    EXPECT_EQ(drops().oleDropOnEmpty(*data), Qt::IgnoreAction);
    EXPECT_EQ(statuses().last(), kv::GetResString(2315)) << "no sheet of this program started the drag";

    sheetItem = dragged; // stands in for the sheet's active device
    EXPECT_EQ(drops().oleOverEmpty(*data, true), Qt::CopyAction);
    EXPECT_EQ(statuses().last(), kv::GetResString(2317));
    answers.then(kv::UserAnswer::click(0));
    EXPECT_EQ(drops().oleDropOnEmpty(*data), Qt::CopyAction);
    // The three devices of the fixture and the copy. The drop below swaps one for another, so the
    // count stays at 4.
    EXPECT_EQ(count(), 4);
    EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("Do you want to add this ")));

    answers.then(kv::UserAnswer::click(0));
    // The ID is copied because item(1) is another device after the replacement.
    const QString replaced = item(1).ID;
    EXPECT_EQ(drops().oleDropOnItem(item(1), *data), Qt::CopyAction);
    EXPECT_FALSE(target.palette.ScreenObjects.Contains(replaced));
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(statuses().last(), kv::GetResString(2301));
    // Cancel must report IgnoreAction, so the source of the drag learns that nothing was taken.
    answers.then(kv::UserAnswer::click(2));
    EXPECT_EQ(drops().oleDropOnItem(item(1), *data), Qt::IgnoreAction);
    EXPECT_EQ(statuses().last(), kv::GetResString(2303));
}

} // namespace
} // namespace kvpalettetest
