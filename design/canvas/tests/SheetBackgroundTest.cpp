// SheetBackgroundTest.cpp - a sheet's background picture: the fit over the items, the
// road each kind of file takes, removal, the grid dots over it, the DXF server's bitmap
// and the way back after a save and reopen.
#include "design/canvas/SheetBackground.h"
#include "design/canvas/BackgroundCommands.h"
#include "design/canvas/DXFBitmap.h"
#include "design/canvas/tests/BackgroundFixture.h"
#include "foundation/TempNames.h"
#include "platform/controls/Image.h"
#include "platform/framework/SheetRecords.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "platform/vb/VbError.h"
#include "platform/win/TempFiles.h"
#include "testing/LanguageScope.h"
#include "testing/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <csignal>
#include <sys/stat.h>

using namespace kvcanvastest;

namespace {

// The floor plans: records the plans asked for and answers as told; a plan that loads
// in place of another takes it off as the real one does.
class RecordingFloorPlans : public FloorPlans {
public:
    // Loads nothing: it notes the file and returns the answer that was set. Only a plan that
    // succeeds and replaces another takes the old one off, and it does so through this class's own
    // RemoveFloorPlan so that the removal is counted.
    bool load_mapped_groundview(frmChild &form, const QString &fileName, bool replacing) override {
        loaded.append(fileName);
        if (answer && replacing)
            RemoveFloorPlan(form);
        return answer;
    }
    // Counts and then runs the real removal, because the tests also look at what it clears on the
    // form and in the stored properties.
    void RemoveFloorPlan(frmChild &form) override {
        ++removed;
        FloorPlans::RemoveFloorPlan(form);
    }
    QStringList loaded;
    int removed = 0;
    bool answer = true;
};

// Replaces two helpers of the background commands, the floor plans and the DXF viewer, with
// recorders, while reading, storing and painting pictures run for real. A test sets the next file
// the dialog returns and calls the menu command by name and index, as choose does. The results are
// read from the form's controls, the sheet's stored files and the recorded questions and status
// lines.
class SheetBackgroundTest : public BackgroundTest {
protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        canvas.floorPlans = &plans;
        commands = BackgroundCommands::of(*form);
        ASSERT_NE(commands, nullptr);
        // Notes the drawing, then either raises the error that was set or returns the bitmap's
        // path. An empty path means that the viewer was left without a result.
        commands->dxfBitmap = [this](const QString &file) {
            drawings.append(file);
            if (dxfError)
                vb::raise(*dxfError, QStringLiteral("ActiveX component can't create object"));
            return dxfAnswer;
        };
    }

    // The index picks the menu entry: 0 and 1 load a background and keep an existing floor plan, 2
    // reloads and replaces the plan, and 3 removes the background.
    void choose(const QString &path, int Index = 1) {
        files.next = path;
        form->CallCommand(QStringLiteral("miScreenBackgroundChoice_Click"), Index);
    }
    QString stored(const char *name) const { return top->KFWDevice->GetProperty(QLatin1String(name)); }
    QStringList statusLines() const { return shell.callsTo(QStringLiteral("ShowStatusMessage")); }

    RecordingFloorPlans plans;
    BackgroundCommands *commands = nullptr;
    QStringList drawings;
    QString dxfAnswer;
    std::optional<int> dxfError;
};

// Compares only the lower 24 bits, so the alpha byte, which differs between image formats, plays
// no part.
int pixelsOf(const QImage &image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

} // namespace

TEST_F(SheetBackgroundTest, APictureMustReachTheFarthestItemLessItsAllowance) {
    itemReaching(5000);
    const struct {
        int pixels; // wide; 15 twips each
        bool accepted;
    } cases[] = {{313, false}, {320, true}}; // 4695 and 4800 twips: 5000 > 4695 + 240, 5000 <= 4800 + 240
    // The refused picture has to come first: once the accepted one is stored, the check that no
    // file is stored could not hold.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pixels);
        // Cleared by hand so that each round starts as if no background were loaded.
        form->booBackgroundLoaded = false;
        const QString path = picture(QStringLiteral("plan%1.png").arg(c.pixels), c.pixels, 250);
        answers.then(kv::UserAnswer::click(0));
        const std::size_t askedBefore = answers.asked().size();
        EXPECT_EQ(LoadSheetBackground(*top, path), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(answers.asked().size(), askedBefore);
            // 320 pixels at 15 twips each. The hidden image and the work area both take the
            // picture's width.
            EXPECT_DOUBLE_EQ(form->imgHidden->Width(), 4800);
            EXPECT_DOUBLE_EQ(form->picWorkarea->Width(), 4800);
            EXPECT_EQ(stored("SheetBitmapPresent"), QStringLiteral("True"));
            EXPECT_TRUE(top->KFWDevice->hasStoredFile(QStringLiteral("SheetBackBitmap")));
        } else {
            ASSERT_EQ(answers.asked().size(), askedBefore + 1);
            EXPECT_TRUE(answers.last().prompt.startsWith(
                QStringLiteral("The specified background file is too small")));
            EXPECT_FALSE(top->KFWDevice->hasStoredFile(QStringLiteral("SheetBackBitmap")));
        }
    }
}

TEST_F(SheetBackgroundTest, EachKindOfFileTakesItsRoadWhateverTheCaseOfItsEnding) {
    dxfAnswer = QString(); // the viewer is left without a result
    const struct {
        const char *name;
        const char *road; // "dxf", "kdf" or "picture"
    } cases[] = {{"plan.dxf", "dxf"},  {"PLAN.DXF", "dxf"},     {"Plan.Dxf", "dxf"},    {"floor.kdf", "kdf"},
                 {"FLOOR.KDF", "kdf"}, {"back.bmp", "picture"}, {"BACK.BMP", "picture"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        drawings.clear();
        plans.loaded.clear();
        // Only the pictures exist on disk, because they are really read. The .dxf and .kdf paths
        // name no file, since the recorders just note them.
        const QString path = QLatin1String(c.road) == QLatin1String("picture")
                                 ? picture(QLatin1String(c.name), 100, 80, Qt::green, "BMP")
                                 : run.path(QLatin1String(c.name));
        // Cleared so that the flag checked below can only come from this round.
        form->booBackgroundLoaded = false;
        choose(path);
        EXPECT_EQ(drawings,
                  QLatin1String(c.road) == QLatin1String("dxf") ? QStringList{path} : QStringList{});
        EXPECT_EQ(plans.loaded,
                  QLatin1String(c.road) == QLatin1String("kdf") ? QStringList{path} : QStringList{});
        // The drawing brings no bitmap, so nothing is loaded. The floor plan counts as loaded
        // because the recorder answers true.
        EXPECT_EQ(form->booBackgroundLoaded, QLatin1String(c.road) != QLatin1String("dxf"));
    }
    ASSERT_FALSE(files.asked.isEmpty());
    EXPECT_EQ(files.asked.last().title, QStringLiteral("Specify Background File"));
    EXPECT_TRUE(files.asked.last().mustExist);
    EXPECT_TRUE(files.asked.last().nameFilters.first().contains(QStringLiteral("*.DXF")));
}

TEST_F(SheetBackgroundTest, TheFileDialogStartsInTheMapsOrBitmapFolder) {
    kv::settings().mapsFolder = QStringLiteral("/maps/");
    kv::settings().bitmapFolder = QStringLiteral("/bitmaps/");
    for (int Index : {0, 1, 2}) {
        SCOPED_TRACE(Index);
        // Even a cancelled dialog records the folder it was opened with, so nothing has to be
        // loaded for this check.
        files.next.reset(); // cancelled: nothing is said
        form->CallCommand(QStringLiteral("miScreenBackgroundChoice_Click"), Index);
        EXPECT_EQ(files.asked.last().folder,
                  Index == 0 ? QStringLiteral("/maps/") : QStringLiteral("/bitmaps/"));
    }
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_FALSE(form->booBackgroundLoaded);
}

TEST_F(SheetBackgroundTest, AFloorPlanIsReplacedOnlyByReload) {
    const QString path = picture(QStringLiteral("back.png"), 200, 150);
    const struct {
        int Index;
        bool removed;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Index);
        plans.removed = 0;
        // The plan is set up again in every round, because the entries that remove it clear the
        // flag and the stored description.
        form->UseMapLocations = true;
        top->SaveMapInfo = QStringLiteral("map");
        // Puts SaveMapInfo into the stored FloorDescription, the property checked below.
        top->WriteMapInfo();
        choose(path, c.Index);
        EXPECT_EQ(plans.removed, c.removed ? 1 : 0);
        EXPECT_EQ(form->UseMapLocations, !c.removed);
        EXPECT_EQ(stored("FloorDescription").isEmpty(), c.removed);
    }
}

// A reload may take the old floor plan off only after the new background has loaded. Each case
// fails at a different point, and the flag, the stored text and the removal count must all stay as
// they were.
TEST_F(SheetBackgroundTest, AReloadThatFailsLeavesTheFloorPlan) {
    const QString notAPicture = run.path(QStringLiteral("fake.bmp"));
    {
        // The inner block closes the file, so its bytes are on disk before the command reads it.
        QFile f(notAPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file starts with the two letters of a bitmap header and then breaks off, so a check
        // of the first bytes alone would accept it.
        f.write("BM but nothing more");
    }
    dxfAnswer = QString(); // the drawing's viewer is left without a result
    const struct {
        const char *what;
        QString file;
        bool planLoads = true;
    } cases[] = {
        {"a picture that cannot be read", notAPicture},
        {"a drawing left without a bitmap", run.path(QStringLiteral("plan.dxf"))},
        {"a floor plan that fails", run.path(QStringLiteral("broken.kdf")), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        plans.removed = 0;
        // False only for the floor plan case; the recorder then reports failure without removing
        // anything.
        plans.answer = c.planLoads;
        form->UseMapLocations = true;
        top->SaveMapInfo = QStringLiteral("map");
        top->WriteMapInfo();
        choose(c.file, 2);
        EXPECT_EQ(plans.removed, 0);
        EXPECT_TRUE(form->UseMapLocations);
        EXPECT_EQ(stored("FloorDescription"), QStringLiteral("map"));
    }
}

TEST_F(SheetBackgroundTest, ALoadedFloorPlanReportsItsNameAndKeepsTheWiredView) {
    top->setBooShowAsWired(true);
    // The file lies in a subfolder and has an upper-case ending. The message shows the name
    // without the folder and keeps its case.
    choose(run.path(QStringLiteral("sub/Floor 3.KDF")), 0);
    EXPECT_TRUE(form->booBackgroundLoaded);
    EXPECT_TRUE(top->booShowAsWired());
    EXPECT_TRUE(
        statusLines().contains(QStringLiteral("ShowStatusMessage: Loading Kavolent mapped groundview...")));
    EXPECT_EQ(statusLines().last(),
              QStringLiteral("ShowStatusMessage: Kavolent mapped groundview Floor 3.KDF has been loaded."));

    plans.answer = false;
    form->booBackgroundLoaded = false;
    choose(run.path(QStringLiteral("broken.kdf")), 0);
    EXPECT_FALSE(form->booBackgroundLoaded);
    // An empty message ends the failed load, so the line saying that it is loading does not stay
    // on screen.
    EXPECT_EQ(statusLines().last(), QStringLiteral("ShowStatusMessage: "));
}

TEST_F(SheetBackgroundTest, RemovalWithTheGridOnLeavesAWhiteAreaWithDots) {
    kv::settings().showGrid = true;
    form->setSngZoomFactor(1);
    choose(picture(QStringLiteral("back.png"), 200, 150, QColor(40, 120, 200)));
    ASSERT_TRUE(form->booBackgroundLoaded);
    // The grid dots take the button colour of the application's palette, so the test asks for it
    // instead of fixing a value.
    const QRgb dot = QApplication::palette().color(QPalette::Button).rgb();
    QImage shown = shownArea();
    EXPECT_EQ(shown.size(), QSize(200, 150));
    // The point (3, 3) lies between the dots and shows the picture itself; with a step of 8 the
    // first dot is at (8, 8).
    EXPECT_EQ(shown.pixel(3, 3) & 0xFFFFFF, qRgb(40, 120, 200) & 0xFFFFFF);
    EXPECT_EQ(shown.pixel(8, 8) & 0xFFFFFF, dot & 0xFFFFFF); // a dot over the picture

    form->CallCommand(QStringLiteral("miScreenBackgroundChoice_Click"), 3);
    EXPECT_FALSE(form->booBackgroundLoaded);
    EXPECT_EQ(stored("SheetBitmapPresent"), QStringLiteral("False"));
    EXPECT_FALSE(top->KFWDevice->hasStoredFile(QStringLiteral("SheetBackBitmap")));
    EXPECT_TRUE(form->imgHidden->Picture().isNull());
    // Still 200 pixels of 15 twips: removal takes the picture but not the size it gave the sheet.
    EXPECT_DOUBLE_EQ(form->imgHidden->Width(), 3000); // the sheet keeps its size
    shown = shownArea();
    EXPECT_EQ(pixelsOf(shown, qRgb(40, 120, 200)), 0);
    EXPECT_EQ(shown.pixel(3, 3) & 0xFFFFFF, 0xFFFFFFu);
    // A dot on every 8th pixel from 8 on, and nothing else but white.
    const int dots = (shown.width() - 1) / 8 * ((shown.height() - 1) / 8);
    EXPECT_EQ(pixelsOf(shown, dot), dots);
    EXPECT_EQ(pixelsOf(shown, qRgb(255, 255, 255)), shown.width() * shown.height() - dots);
}

// The step is zoom times grid size, rounded to a whole number of pixels: 0.6 x 4 = 2.4 gives 2.
// Halves go to the even number, so 2.5 gives 2 and 7.5 gives 8. A zoom of 0 leaves the grid size
// as it is, 16 in the table.
TEST_F(SheetBackgroundTest, TheGridStepFollowsTheZoomWithHalvesToEven) {
    const struct {
        float zoom;
        int gridSize;
        int step;
    } cases[] = {{1, 8, 8}, {0.6f, 4, 2}, {2, 4, 8}, {0.5f, 5, 2}, {1.5f, 5, 8}, {0.4f, 4, 2}, {0, 16, 16}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " x " << c.gridSize);
        EXPECT_EQ(GridStep(c.zoom, c.gridSize), c.step);
    }
    // The zoom of the form draws the grid at its own step.
    kv::settings().showGrid = true;
    kv::settings().gridSize = 10;
    form->setSngZoomFactor(0.6f);
    // 0.6 x 10 gives 6.
    EXPECT_EQ(form->picWorkarea->DotStep(), 6);
    top->setBooShowGrid(false);
    // A step of 0 means no dots. The sheet's own switch turns them off although the program's
    // setting still has the grid on.
    EXPECT_EQ(form->picWorkarea->DotStep(), 0);
}

TEST_F(SheetBackgroundTest, ABadPictureIsReportedAndTheBackgroundThatWasThereStays) {
    const QString good = picture(QStringLiteral("good.png"), 200, 150);
    choose(good);
    ASSERT_TRUE(form->booBackgroundLoaded);
    // Keeps the stored picture's bytes for comparison. ExtractFile writes a file of its own, which
    // is deleted once it has been read.
    const QByteArray storedBefore = [&] {
        QFile f(top->KFWDevice->ExtractFile(QStringLiteral("SheetBackBitmap")));
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        f.remove();
        return bytes;
    }();

    const QString notAPicture = run.path(QStringLiteral("fake.bmp"));
    {
        QFile f(notAPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM but nothing more");
    }
    answers.then(kv::UserAnswer::click(0));
    choose(notAPicture);
    ASSERT_FALSE(answers.asked().isEmpty());
    EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("KV166")));
    EXPECT_TRUE(form->booBackgroundLoaded);
    EXPECT_DOUBLE_EQ(form->imgHidden->Width(), 3000);
    const QString extracted = top->KFWDevice->ExtractFile(QStringLiteral("SheetBackBitmap"));
    QFile back(extracted);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // Compares the stored bytes, because the flag and the width alone would not reveal a stored
    // picture that had been overwritten by the bad file.
    EXPECT_EQ(back.readAll(), storedBefore);
    back.remove();
}

// A metafile is drawn at its own size: the sample is half an inch by a third, 720 x 480
// twips. One cut short is reported like any picture that cannot be read.
TEST_F(SheetBackgroundTest, AMetafileIsABackgroundAndADamagedOneIsReported) {
    const QString metafile = run.path(QStringLiteral("plan.wmf"));
    kvtest::writeFile(metafile, kvtest::sampleMetafile());
    choose(metafile);
    ASSERT_TRUE(form->booBackgroundLoaded);
    // 720 by 480 twips are 48 by 32 pixels, so the size comes from the metafile itself and not
    // from the sheet.
    EXPECT_DOUBLE_EQ(form->imgHidden->Width(), 720);
    EXPECT_DOUBLE_EQ(form->imgHidden->Height(), 480);
    EXPECT_EQ(stored("SheetBitmapPresent"), QStringLiteral("True"));
    const QImage shown = shownArea();
    // Compared by a margin and not by an exact colour, since a rendered line need not show its
    // pure colour in every pixel.
    EXPECT_GT(qBlue(shown.pixel(3, 3)), qRed(shown.pixel(3, 3)) + 60) << "the drawing's blue frame";

    const QString damaged = run.path(QStringLiteral("damaged.wmf"));
    kvtest::writeFile(damaged, kvtest::damagedMetafile());
    answers.then(kv::UserAnswer::click(0));
    choose(damaged);
    ASSERT_FALSE(answers.asked().isEmpty());
    EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("KV166")))
        << answers.last().prompt.toStdString();
    EXPECT_TRUE(form->booBackgroundLoaded) << "the background that was there stays";
    EXPECT_DOUBLE_EQ(form->imgHidden->Width(), 720);
}

// Both names end like pictures, but reading either would never finish: the pipe has no writer, and
// the device never runs out of zeros. The kind of file must therefore be settled before its
// content is read.
TEST_F(SheetBackgroundTest, APipeOrADeviceNamedLikeAPictureIsReportedWithoutWaitingOnIt) {
    const QString good = picture(QStringLiteral("good.png"), 200, 150);
    choose(good);
    ASSERT_TRUE(form->booBackgroundLoaded);
    const QString pipe = run.path(QStringLiteral("pipe.bmp")), zeros = run.path(QStringLiteral("zeros.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeros));
    for (const QString &path : {pipe, zeros}) {
        SCOPED_TRACE(path.toStdString());
        // A fresh set of answers in each round, so that the count of questions covers this file
        // alone.
        answers = kv::ScriptedAnswers();
        answers.then(kv::UserAnswer::click(0));
        choose(path);
        ASSERT_EQ(answers.asked().size(), 1);
        EXPECT_EQ(answers.last().prompt,
                  QStringLiteral("KV166: Unable to load background bitmap. It is not a "
                                 "kind of picture this program can read."));
        EXPECT_TRUE(form->booBackgroundLoaded);
        EXPECT_DOUBLE_EQ(form->imgHidden->Width(), 3000);
    }
}

// A background picture that cannot be loaded: the user error's own text, and why in the
// program's language.
TEST_F(SheetBackgroundTest, ARefusedPictureSaysWhyInTheProgramsLanguage) {
    // This picture really exists, so the drawing that names it is refused for the reference and
    // not for a missing file.
    const QString local = picture(QStringLiteral("local.png"), 20, 15);
    const QString naming = run.path(QStringLiteral("naming.png")); // decoded by its content
    kvtest::writeFile(naming, kvtest::drawingNaming(local));
    const QString huge = run.path(QStringLiteral("huge.png"));
    // A few bytes of text that ask for 900 million pixels, so the limit must apply to the size of
    // the picture and not to that of the file.
    kvtest::writeFile(huge, "<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='30000'/>");
    const QString metafile = run.path(QStringLiteral("plan.wmf"));
    kvtest::writeFile(metafile, kvtest::sampleMetafile());
    const struct {
        const char *name;
        QString file;
        int signal; // sent to the picture reader as it starts on the picture
        const char *language;
        const char *prompt;
    } cases[] = {
        {"a drawing naming a file", naming, 0, "en",
         "KV166: Unable to load background bitmap. The drawing refers to another file, which is not "
         "allowed."},
        {"a drawing past its processor time", metafile, SIGXCPU, "en",
         "KV166: Unable to load background bitmap. Drawing the picture took too long."},
        {"a drawing too large", huge, 0, "en",
         "KV166: Unable to load background bitmap. The picture is too large."},
        {"no such file", run.path(QStringLiteral("gone.png")), 0, "en",
         "KV166: Unable to load background bitmap. The file does not exist."},
        {"a drawing naming a file, in Japanese", naming, 0, "ja",
         "KV166: "
         "背景ビットマップを読み込めません。この図は別のファイルを参照しています。このような図は使用できませ"
         "ん。"},
        {"a drawing past its processor time, in Japanese", metafile, SIGXCPU, "ja",
         "KV166: 背景ビットマップを読み込めません。画像の描画に時間がかかりすぎました。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the load, because the reason is put into words while the picture is being
        // refused.
        kvtest::LanguageScope language(c.language);
        // SIGXCPU is the signal a process gets when it has used up its processor time, so the case
        // needs no drawing that is really slow.
        kvtest::ReaderWatch reader(c.signal);
        answers = kv::ScriptedAnswers();
        EXPECT_FALSE(LoadSheetBackground(*top, c.file));
        ASSERT_EQ(answers.asked().size(), 1);
        EXPECT_EQ(answers.last().prompt.toStdString(), c.prompt);
        EXPECT_FALSE(form->booBackgroundLoaded);
    }
}

TEST_F(SheetBackgroundTest, TheDxfServerFailingOrCancelledLeavesTheSheetAsItWas) {
    // The viewer is cancelled: only the status line says so.
    choose(run.path(QStringLiteral("plan.dxf")));
    EXPECT_EQ(statusLines().last(), QStringLiteral("ShowStatusMessage: DXF import cancelled."));
    EXPECT_TRUE(answers.asked().isEmpty());

    // The server does not start.
    dxfError = 429;
    answers.then(kv::UserAnswer::click(0));
    choose(run.path(QStringLiteral("plan.dxf")));
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(
        answers.last().prompt,
        QStringLiteral("Unable to load specified file. Error 429: ActiveX component can't create object"));
    EXPECT_FALSE(form->booBackgroundLoaded);
    EXPECT_TRUE(logged(QStringLiteral("Unable to load specified file. Error 429")));
}

TEST_F(SheetBackgroundTest, TheServersBitmapIsTakenOnlyFromTheTemporaryFolderAndDeletedOnceStored) {
    // Points the temporary folder into the test's own folder. The variable belongs to the whole
    // process, so the test unsets it at the end.
    qputenv("TEMP", QFile::encodeName(run.path(QStringLiteral("temp"))));
    QDir().mkpath(run.path(QStringLiteral("temp")));
    const QImage image = [] {
        QImage i(120, 90, QImage::Format_RGB32);
        i.fill(Qt::yellow);
        return i;
    }();
    // A bitmap outside the temporary folder, and one without the program's prefix.
    for (const QString &elsewhere :
         {run.path(QStringLiteral("~KVnot.tmp")), run.path(QStringLiteral("temp/plain.tmp"))}) {
        SCOPED_TRACE(elsewhere.toStdString());
        ASSERT_TRUE(image.save(elsewhere, "BMP"));
        dxfAnswer = elsewhere;
        answers.then(kv::UserAnswer::click(0));
        choose(run.path(QStringLiteral("plan.dxf")));
        EXPECT_FALSE(form->booBackgroundLoaded);
        EXPECT_TRUE(QFile::exists(elsewhere)) << "a file that is not the server's own is left alone";
        // Error 53 is Visual Basic's "File not found": a refused path is reported as if the server
        // had left no file.
        EXPECT_TRUE(
            answers.last().prompt.startsWith(QStringLiteral("Unable to load specified file. Error 53")));
    }
    // The server's own: a "~KV" file in the temporary folder, whatever its ending says.
    const QString bitmap = run.path(QStringLiteral("temp/~KV12AB.tmp"));
    ASSERT_TRUE(image.save(bitmap, "BMP"));
    dxfAnswer = bitmap;
    choose(run.path(QStringLiteral("plan.dxf")));
    EXPECT_TRUE(form->booBackgroundLoaded);
    EXPECT_DOUBLE_EQ(form->imgHidden->Width(), 120 * 15);
    // Once the picture is stored with the sheet, the server's file is no longer needed and must
    // not stay in the temporary folder.
    EXPECT_FALSE(QFile::exists(bitmap));
    qunsetenv("TEMP");
}

TEST_F(SheetBackgroundTest, ALinkNamedLikeTheServersBitmapIsRefused) {
    qputenv("TEMP", QFile::encodeName(run.path(QStringLiteral("temp"))));
    QDir().mkpath(run.path(QStringLiteral("temp")));
    const QString target = picture(QStringLiteral("target.png"), 50, 50);
    const QString link = run.path(QStringLiteral("temp/~KVlink.tmp"));
    ASSERT_TRUE(QFile::link(target, link));
    // Folder and prefix are both right, and the target is a real picture, so being a link is the
    // only ground for refusal.
    EXPECT_FALSE(IsServerBitmap(link));
    // A folder and an empty path are refused as well; the empty path is what a viewer left without
    // a result returns.
    EXPECT_FALSE(IsServerBitmap(run.path(QStringLiteral("temp"))));
    EXPECT_FALSE(IsServerBitmap(QString()));
    QFile::remove(link);
    qunsetenv("TEMP");
}

TEST_F(SheetBackgroundTest, TheBackgroundComesBackAfterASaveAndReopen) {
    // The item's reach of 2000 twips is well inside the picture's 4500, so the fit check does not
    // get in the way.
    itemReaching(2000);
    choose(picture(QStringLiteral("back.png"), 300, 200, QColor(200, 40, 40)));
    ASSERT_TRUE(form->booBackgroundLoaded);
    reopen(run.path(QStringLiteral("with background.kds")));
    EXPECT_TRUE(form->booBackgroundLoaded);
    EXPECT_DOUBLE_EQ(top->SheetWidth(), 300 * 15);
    EXPECT_DOUBLE_EQ(top->SheetHeight(), 200 * 15);
    const QImage shown = shownArea();
    // The last pixel of the 300 by 200 picture, which shows that it was drawn over the whole area
    // and not only at the top left.
    EXPECT_EQ(shown.pixel(299, 199) & 0xFFFFFF, qRgb(200, 40, 40) & 0xFFFFFF);

    // Removed and saved, it stays away.
    form->CallCommand(QStringLiteral("miScreenBackgroundChoice_Click"), 3);
    // Saves to the same file again, so the background stored there the first time must be gone
    // after the second save.
    reopen(run.path(QStringLiteral("with background.kds")));
    EXPECT_FALSE(form->booBackgroundLoaded);
    EXPECT_TRUE(form->imgHidden->Picture().isNull());
}

TEST_F(SheetBackgroundTest, TheBackgroundFollowsTheZoom) {
    form->setSngZoomFactor(1);
    choose(picture(QStringLiteral("back.png"), 200, 100));
    form->setSngZoomFactor(2);
    // The work area grows with the zoom: 200 pixels of 15 twips, doubled, are 6000.
    EXPECT_DOUBLE_EQ(form->picWorkarea->Width(), 2 * 200 * 15);
    const QImage shown = shownArea();
    EXPECT_EQ(shown.size(), QSize(400, 200));
    // At zoom 2 each picture pixel covers two by two on screen, so the pixel at (0, 0) also fills
    // (1, 1).
    EXPECT_EQ(shown.pixel(1, 1) & 0xFFFFFF, 0u); // the black corner pixel, twice as large
    EXPECT_EQ(shown.pixel(399, 199) & 0xFFFFFF, qRgb(40, 120, 200) & 0xFFFFFF);
}
