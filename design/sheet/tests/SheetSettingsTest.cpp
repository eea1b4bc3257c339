// SheetSettingsTest.cpp - a window's settings on its collection record: size, scale,
// page settings, background, map text, notes and the wired view, written and read back.
#include "design/sheet/tests/SheetFixture.h"

#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Shape.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <functional>
#include <new>

using namespace kvsheettest;

namespace {

// The background neighbour: remembers what it was given and answers as told.
class RecordingBackgrounds : public SheetBackgrounds {
public:
    // The bytes are read during the call because RestoreBackground deletes the extracted copy
    // before the test can look at it. The answer is true even when the file cannot be opened.
    bool LoadSheetBackground(cSheetWindow &, const QString &path) override {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            loadedBytes = f.readAll();
        loadedPath = path;
        return true;
    }
    // The map text is noted before the failure runs, so a test can check what was passed even when
    // the call throws. An empty function means the reload succeeds.
    void reload_mapped_groundview(cSheetWindow &window) override {
        reloadedMap = window.SaveMapInfo;
        if (failure)
            failure();
    }
    QString loadedPath, reloadedMap;
    QByteArray loadedBytes;
    std::function<void()> failure; // how the reload fails, when it does
};

// Reads and writes the properties of the window's record directly, past the window's own setters.
// A test can thus check what the window wrote, or plant a value, odd ones included, and see what
// the window makes of it.
class SheetSettingsTest : public OpenSheetTest {
protected:
    QString stored(const char *name) const { return top->KFWDevice->GetProperty(QLatin1String(name)); }
    void store(const char *name, const QString &value) {
        top->KFWDevice->SetProperty(QLatin1String(name), value);
    }
    // A file of these bytes kept as the background picture.
    void storePicture(const QByteArray &bytes) {
        const QString picture = run.path(QStringLiteral("back.png"));
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closed first, so that buffered bytes are in the file when StoreFile takes it by its
        // path.
        f.close();
        top->KFWDevice->StoreFile(QStringLiteral("SheetBackBitmap"), picture);
    }
};

} // namespace

TEST_F(SheetSettingsTest, TheSizeIsWrittenOnlyOnceRestoredAndComesBack) {
    top->booInitComplete = false;
    store("SheetWidth", QStringLiteral("100"));
    // Until the size is restored, booInitComplete is false and a size notice must not write.
    // Otherwise the size of a window still being opened would replace the stored one, here 100.
    top->NotifySize();
    EXPECT_EQ(stored("SheetWidth"), QStringLiteral("100"));

    store("SheetWidth", QStringLiteral("20000"));
    store("SheetHeight", QStringLiteral("15000.5"));
    // Reads both sizes and sets booInitComplete; from then on SheetSize writes through to the
    // record.
    top->RestoreSize();
    EXPECT_TRUE(top->booInitComplete);
    EXPECT_FLOAT_EQ(top->SheetWidth(), 20000);
    EXPECT_FLOAT_EQ(top->SheetHeight(), 15000.5);
    top->SheetSize(30000, 12000);
    EXPECT_EQ(stored("SheetWidth"), QStringLiteral("30000"));
    EXPECT_EQ(stored("SheetHeight"), QStringLiteral("12000"));
}

// A record gives the caption before the "=", the bar's width in twips after it and the unit's
// index in brackets. "25 m = 1440 twips [1]" yields "25 m", 1440 and 1; without brackets the unit
// is 0, and blanks around the "=" are optional. Of the records refused here, only the one lacking
// "=" is logged.
TEST_F(SheetSettingsTest, ScaleRecords) {
    const struct {
        const char *record;
        bool loaded;
        const char *caption;
        double width;
        int units;
        bool logged;
    } cases[] = {
        {"25 m = 1440 twips [1]", true, "25 m", 1440, 1, false},
        {"10 Feet=720 twips", true, "10 Feet", 720, 0, false},
        {"25 m 1440 twips [1]", false, "", 0, 0, true}, // no "="
        {"Scale = 1440 twips [1]", false, "", 0, 0, false},
        {"", false, "", 0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        log.clear();
        // Cleared for each case, since the first leaves 1 behind and the second has to arrive at 0
        // by itself.
        top->intScaleUnits = 0;
        store("SheetScale", QLatin1String(c.record));
        top->RestoreScale();
        EXPECT_EQ(top->booScaleLoaded(), c.loaded);
        EXPECT_EQ(logged(QStringLiteral("incorrectly formatted scale string")), c.logged);
        if (!c.loaded)
            continue;
        EXPECT_EQ(form->lblScale->Caption(), QLatin1String(c.caption));
        EXPECT_DOUBLE_EQ(form->lblScale->Width(), c.width);
        EXPECT_DOUBLE_EQ(form->scaleBox->Width(), c.width);
        EXPECT_EQ(top->intScaleUnits, c.units);
        EXPECT_TRUE((*form->shpScaleMarker)[1]->Visible());
    }
    // The last case left an empty record, so a good one is loaded again. The scale is twips per
    // unit: 1440 / 25 = 57.6.
    store("SheetScale", QStringLiteral("25 m = 1440 twips [1]"));
    top->RestoreScale();
    EXPECT_FLOAT_EQ(top->SheetScale(), 57.6f);
    EXPECT_EQ(top->SheetScaleUnits(), QStringLiteral("m"));
    // The restored caption, bar and end marks lie clear of the sheet-notes mark.
    top->setStrSheetNotes(QStringLiteral("check the rack"));
    const auto area = [](const controls::Control &c) {
        return QRectF(c.Left(), c.Top(), c.Width(), c.Height());
    };
    const QRectF mark = area(*form->imgNotes);
    // The mark has to be showing for the overlap check to mean anything.
    ASSERT_TRUE(form->imgNotes->Visible());
    const std::initializer_list<const controls::Control *> scale{
        form->lblScale, form->scaleBox, (*form->shpScaleMarker)[0], (*form->shpScaleMarker)[1]};
    for (const controls::Control *c : scale)
        EXPECT_FALSE(mark.intersects(area(*c))) << c->objectName().toStdString();

    // Stored as the record and the media-length options; removing it empties the record.
    top->UseLineSegmentsforMediaLength = true;
    top->FudgePercentforMediaLength = 15;
    // Setting the flag to true is what writes the record, so the media-length options are assigned
    // before it.
    top->setBooScaleLoaded(true);
    EXPECT_EQ(stored("SheetScale"), QStringLiteral("25 m = 1440 twips [1]"));
    EXPECT_EQ(stored("UseLineSegmentsforMediaLength"), QStringLiteral("True"));
    EXPECT_EQ(stored("SheetFudgePercent"), QStringLiteral("15"));
    // Changed in memory only, so the values expected after RestoreScale can come from nowhere but
    // the record.
    top->UseLineSegmentsforMediaLength = false;
    top->FudgePercentforMediaLength = 0;
    top->RestoreScale();
    EXPECT_TRUE(top->UseLineSegmentsforMediaLength);
    EXPECT_EQ(top->FudgePercentforMediaLength, 15);
    top->setBooScaleLoaded(false);
    EXPECT_EQ(stored("SheetScale"), QString());
}

TEST_F(SheetSettingsTest, PageSettingsRoundTripAndAStoredZeroHeaderIsEmpty) {
    top->shtPrtHeaderLeft = QStringLiteral("left");
    top->shtPrtFooterCenter = QStringLiteral("page %d");
    top->shtPrtHeaderFontname = QStringLiteral("DejaVu Sans");
    top->shtPrtHeaderFontsize = QStringLiteral("9.5");
    top->shtPrtHeaderFontItalic = true;
    top->shtPrtExpandToFill = true;
    top->shtPrtPageBorder = 3;
    // The fields are plain values; this call puts them on the record as text, a Boolean as "True"
    // and the border 3 as "3".
    top->NotifyPrintSettings();
    EXPECT_EQ(stored("PrintHeaderLeft"), QStringLiteral("left"));
    EXPECT_EQ(stored("PrintBorder"), QStringLiteral("3"));
    EXPECT_EQ(stored("PrintHeaderFontItalic"), QStringLiteral("True"));

    // Each field is moved away from its saved value, so that one RestorePrintSettings forgets to
    // read fails the test.
    top->shtPrtHeaderLeft.clear();
    top->shtPrtFooterCenter.clear();
    top->shtPrtHeaderFontname.clear();
    top->shtPrtHeaderFontsize.clear();
    top->shtPrtHeaderFontItalic = false;
    top->shtPrtExpandToFill = false;
    top->shtPrtPageBorder = 0;
    // A header stored as "0" is read as no text, so it must come back empty and not print a zero.
    store("PrintHeaderRight", QStringLiteral("0"));
    top->RestorePrintSettings();
    EXPECT_EQ(top->shtPrtHeaderLeft, QStringLiteral("left"));
    EXPECT_EQ(top->shtPrtFooterCenter, QStringLiteral("page %d"));
    EXPECT_EQ(top->shtPrtHeaderRight, QString());
    EXPECT_EQ(top->shtPrtHeaderFontname, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(top->shtPrtHeaderFontsize, QStringLiteral("9.5"));
    EXPECT_TRUE(top->shtPrtHeaderFontItalic);
    EXPECT_TRUE(top->shtPrtExpandToFill);
    EXPECT_EQ(top->shtPrtPageBorder, 3);
}

TEST_F(SheetSettingsTest, NotesWiredViewAndMapText) {
    EXPECT_FALSE(top->booShowAsWired()); // no "ShowAsWired" stored
    top->setBooShowAsWired(true);
    EXPECT_EQ(stored("ShowAsWired"), QStringLiteral("True"));
    EXPECT_TRUE(top->booShowAsWired());
    // The getter follows the record at once, with no restore in between, and text that is no
    // Boolean counts as False instead of raising an error.
    store("ShowAsWired", QStringLiteral("garbage"));
    EXPECT_FALSE(top->booShowAsWired());

    top->setStrSheetNotes(QStringLiteral("check the rack"));
    EXPECT_EQ(top->strSheetNotes(), QStringLiteral("check the rack"));
    // The mark on the form follows the text: it shows while there are notes and goes when they are
    // emptied.
    EXPECT_TRUE(form->imgNotes->Visible());
    top->setStrSheetNotes(QString());
    EXPECT_FALSE(form->imgNotes->Visible());

    top->SaveMapInfo = QStringLiteral("floor 2");
    top->WriteMapInfo();
    // Emptied between writing and reading, so the text has to come back from the record.
    top->SaveMapInfo.clear();
    top->ReadMapInfo();
    EXPECT_EQ(top->SaveMapInfo, QStringLiteral("floor 2"));
}

TEST_F(SheetSettingsTest, TheBackgroundComesBackThroughItsNeighbourOrIsReported) {
    RecordingBackgrounds backgrounds;
    sheets.backgrounds = &backgrounds;
    top->RestoreBackground(); // nothing stored: nothing asked
    EXPECT_TRUE(backgrounds.loadedPath.isEmpty());

    // The flag promises a picture but no file is stored, so the restore fails with error 53, file
    // not found.
    store("SheetBitmapPresent", QStringLiteral("True"));
    // Queued beforehand, because the message is answered from the script while RestoreBackground
    // is still running.
    answers.then(kv::UserAnswer::click(0));
    top->RestoreBackground();
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(
        answers.last().prompt.startsWith(QStringLiteral("Unable to restore design sheet background.")));
    EXPECT_TRUE(answers.last().prompt.contains(QStringLiteral("Error code 53:")));
    EXPECT_FALSE(form->booBackgroundLoaded);

    // The bytes need not be a real picture: the fake only records them, and the test is about
    // their arriving unchanged.
    storePicture("not really a picture");
    store("FloorDescription", QStringLiteral("map text"));
    store("ShowAsWired", QStringLiteral("True"));
    top->RestoreBackground();
    EXPECT_EQ(backgrounds.loadedBytes, QByteArray("not really a picture"));
    EXPECT_FALSE(QFile::exists(backgrounds.loadedPath)); // the extracted copy is gone
    EXPECT_TRUE(form->booBackgroundLoaded);
    // The map text has to be read from FloorDescription into SaveMapInfo before the neighbour is
    // asked to rebuild the map.
    EXPECT_EQ(backgrounds.reloadedMap, QStringLiteral("map text"));
    EXPECT_TRUE(top->booShowAsWired());
}

// The picture is loaded before the map is built, so a failing map costs only the map. The error is
// told once, while the picture, the stored map text and the wired view all remain.
TEST_F(SheetSettingsTest, AMapThatCannotBeBuiltIsReportedAndTheSheetOpensWithItsPicture) {
    RecordingBackgrounds backgrounds;
    sheets.backgrounds = &backgrounds;
    storePicture("picture");
    store("SheetBitmapPresent", QStringLiteral("True"));
    store("FloorDescription", QStringLiteral("huge map"));
    store("ShowAsWired", QStringLiteral("True"));
    const struct {
        const char *name;
        std::function<void()> failure;
        // Both kinds of exception must end in the same message: std::bad_alloc is told as error 7,
        // and a raised VB error under its own number, here 9.
        const char *shown;
    } cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, "Error code 7: Out of memory."},
        {"an error", [] { vb::raise(vb::Err::Subscript); }, "Error code 9: Subscript out of range."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh script forgets the previous case's question, so the count of one holds for each
        // case.
        answers = kv::ScriptedAnswers();
        // Cleared so that the true expected below is set by this restore and not left over from
        // the case before.
        form->booBackgroundLoaded = false;
        backgrounds.failure = c.failure;
        top->RestoreBackground();
        EXPECT_EQ(backgrounds.reloadedMap, QStringLiteral("huge map"));
        ASSERT_EQ(answers.asked().size(), 1);
        EXPECT_EQ(answers.last().prompt,
                  QStringLiteral("Unable to restore design sheet background.\r\n\r\n") +
                      QLatin1String(c.shown));
        EXPECT_TRUE(form->booBackgroundLoaded);
        // The map text must survive the failure on the record, or a later save would lose the map
        // for good.
        EXPECT_EQ(stored("FloorDescription"), QStringLiteral("huge map"));
        EXPECT_TRUE(top->booShowAsWired());
    }
}
