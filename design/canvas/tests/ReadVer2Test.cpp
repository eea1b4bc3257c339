// Tests of the conversion of version-2 sheets, over files built from SQL text: devices
// from the sample database, a collection with a sub-sheet, media, drawings of every
// type, a scale, sheet notes; an empty object list; a custom device the database lacks;
// files that cannot be read; and the user's file left as it was.
#include "design/canvas/modReadVer2.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/canvas/tests/Version2Tables.h"

#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "design/model/cSurrogateDevice.h"
#include "foundation/PictureRefusalWords.h"
#include "platform/controls/Label.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/ConnectionRules.h"
#include "platform/framework/KFWLog.h"
#include "platform/pictures/PictureFill.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "platform/rules/RuleEngine.h"
#include "testing/SavedSchema.h"
#include "testing/StoredPictures.h"
#include "testing/TestFiles.h"
#include "testing/TestPictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QTimer>

namespace kvcanvastest {

namespace {

// A macro and not a constant, because the string is pasted between neighbouring literals while
// compiling. The single quotes belong to the SQL value. Each port group ends in a semicolon and
// begins with its name and its count, so this hub has 12 numbered ports and one AUI port.
#define READVER2_HUB12 "'Ports 1-12,12,10BASET,Ethernet,RJ-45;AUI,1,10BASE5,Ethernet,AUI;'"
// Differs from the 12-port string in its count and in a third group, the Console port, so that the
// two hubs of the sample do not have the same port list.
#define READVER2_HUB24                                                                                       \
    "'Ports 1-24,24,10BASET,Ethernet,RJ-45;AUI,1,10BASE5,Ethernet,AUI;Console,1,RS-232,Serial,DB-9;'"

using kvtest::kVersion2Tables;

// Two hubs and a media on the top sheet, a collection holding a third hub, a free text,
// a line and the six shapes, a scale and notes.
const char *const kSample =
    "INSERT INTO sheetData VALUES (1, 20000, 15000, 0, '', 'top notes', '10 Feet = 1440', 'Cost centre', "
    "'Site "
    "A');"
    "INSERT INTO chassisObjects VALUES (1, 'CRV', 'CRV-H812', 'HUB-A', 0, 1500, 1500, 100, " READVER2_HUB12
    "),"
    " (2, 'CRV', 'CRV-H824', 'HUB-B', 0, 5500, 1500, 0, " READVER2_HUB24 "),"
    " (3, 'CRV', 'CRV-H812', 'HUB-C', 0, 2000, 2000, NULL, " READVER2_HUB12 ");"
    "INSERT INTO collectionObjects VALUES (7, 'Floor 2', 3000, 6000, 0, 104, 'inner notes', '0', 9000, 8000);"
    "INSERT INTO mediaObjects VALUES (1, 1, 2, 0, 1, 0, 0, 0, 0, 3, 7, 'uplink', 'n', 100, 30, 1, 'ci', "
    "'ce', "
    "'iec', 'lec', 0, '[]');"
    "INSERT INTO DrawingObjects (DrawingID, Type, Left, Top, Width, Height, X1, Y1, X2, Y2, FontName, "
    "FontSize, "
    "text, textAlignment, LineWidth) VALUES"
    " (1, -2, 300, 9000, 0, 0, 0, 0, 0, 0, 'Arial', 11.6, 'Server room', 2, 1),"
    " (2, -1, 0, 0, 0, 0, 100, 200, 3000, 400, NULL, NULL, NULL, NULL, 2),"
    " (3, 0, 100, 100, 600, 300, 0, 0, 0, 0, NULL, NULL, NULL, NULL, 1),"
    " (4, 1, 200, 100, 600, 300, 0, 0, 0, 0, NULL, NULL, NULL, NULL, 1),"
    " (5, 2, 300, 100, 600, 300, 0, 0, 0, 0, NULL, NULL, NULL, NULL, 1),"
    " (6, 3, 400, 100, 600, 300, 0, 0, 0, 0, NULL, NULL, NULL, NULL, 1),"
    " (7, 4, 500, 100, 600, 300, 0, 0, 0, 0, NULL, NULL, NULL, NULL, 1),"
    " (8, 5, 600, 100, 600, 300, 0, 0, 0, 0, NULL, NULL, NULL, NULL, 1),"
    " (9, 9, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL, 1);"
    "INSERT INTO designObjectList (collectionID, datasheetReference, IdInDatasheet, iteratorID) VALUES"
    " (0, 'chassisObjects', 1, 1), (0, 'chassisObjects', 2, 2), (0, 'collectionObjects', 7, 0),"
    " (7, 'chassisObjects', 3, 1), (0, 'mediaObjects', 1, 0),"
    " (0, 'drawingObjects', 1, 0), (0, 'drawingObjects', 2, 0), (0, 'drawingObjects', 3, 0),"
    " (0, 'drawingObjects', 4, 0), (0, 'drawingObjects', 5, 0), (0, 'drawingObjects', 6, 0),"
    " (0, 'drawingObjects', 7, 0), (0, 'drawingObjects', 8, 0), (0, 'drawingObjects', 9, 0),"
    " (0, 'DrawingObjects', 1, 0);";

// Tests compare the digest taken before a conversion with the one taken after it, which shows a
// change of even one byte. A file that cannot be opened gives an empty array.
QByteArray digestOf(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Each test writes a version-2 file with ver2File, runs reader.Convert on it, and looks at the
// design that reader.design() then gives. The base fixture supplies the list of open sheets, the
// scripted answers to message boxes, the log and the recorded shell calls, and the tests read all
// of these back.
class ReadVer2Test : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        catalogue.install(model); // free texts
        // The reader gets its target design through this hook. The shared pointer returned by
        // newDesign() is a temporary that ends with the statement, so the raw pointer stays good
        // only while another owner keeps the design. Tests that must prepare the design first put
        // a hook of their own here.
        reader.newDesign = [this]() -> cDesignSheet * {
            ++made;
            return newDesign().get();
        };
    }
    // Creates the version-2 tables and then runs the given SQL, which may hold many statements.
    // Null rows leave the tables empty. The connection is local, so this handle is let go on
    // return, before a caller takes the file's digest or converts it.
    QString ver2File(const QString &name, const char *rows) {
        const QString file = run.path(name);
        // The third argument is passed where the file does not exist yet, here and for the file
        // without design tables. Tests that change a file already made leave it out.
        const dao::ConnectionPtr db = dao::openConnection(file, false, true);
        db->execute(QLatin1String(kVersion2Tables));
        if (rows)
            db->execute(QLatin1String(rows));
        return file;
    }
    // Gives the prompts of the whole test so far, not of the last conversion. A test that converts
    // several files therefore notes the number of questions first and looks only at those after
    // it.
    QStringList shownMessages() const {
        QStringList texts;
        for (const kv::Question &q : answers.asked())
            texts << q.prompt;
        return texts;
    }
    // The cast is unchecked, so the item must be a device. Callers take their items from itemsOf
    // with sotDevice.
    static kvf::DevicePtr deviceOf(const cScreenObject *item) {
        return static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
    }
    // GetFirst and GetNext share one position kept in the collection, and a null pointer ends the
    // walk. Copying the media out first lets a caller look at them in an ordinary loop without
    // holding that position.
    static std::vector<kvf::MediaPtr> mediasOf(cDesignSheet &design) {
        std::vector<kvf::MediaPtr> medias;
        for (kvf::MediaPtr m = design.KFWMedias->GetFirst(); m; m = design.KFWMedias->GetNext())
            medias.push_back(m);
        return medias;
    }
    // Keeps the order in which ScreenObjects gives its values, and the tests count on it:
    // devices[0] is the first hub of the file and devices[1] the second. The pointers are borrowed
    // from the window and must not be used once its design is closed.
    std::vector<cScreenObject *> itemsOf(cSheetWindow &window, vb::Long kind) {
        std::vector<cScreenObject *> items;
        for (const auto &item : window.ScreenObjects.values())
            if (item->intType() == kind)
                items.push_back(item.get());
        return items;
    }

    void TearDown() override {
        // The collection counts from 1 and shrinks as designs unload, so the first item is taken
        // again until none is left. The designs go while the model still has its hooks to the
        // catalogue; only then are the hooks put back, ahead of the base fixture's own clearing
        // up.
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        model.labels = &labels;
        model.newFreeText = nullptr;
        GestureTest::TearDown();
    }

    cPropertyName catalogue;
    // One reader serves every conversion of a test. design() is read again after each Convert,
    // since each run asks the hook for another design.
    modReadVer2 reader{sheets};
    int made = 0;
};

TEST_F(ReadVer2Test, ASheetBecomesANewDesignWithItsDevicesMediaCollectionDrawingsAndScale) {
    const QString file = ver2File(QStringLiteral("old.kds"), kSample);
    // Taken before Convert runs, so that the comparison below covers everything the conversion
    // does to the file.
    const QByteArray before = digestOf(file);
    ASSERT_TRUE(reader.Convert(file)) << shownMessages().join(u'|').toStdString();
    cDesignSheet *converted = reader.design();
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->strFileName(), file);
    // The design carries the old file's name, so a plain save would be aimed at the version-2
    // file. This flag is what marks that the design has to be given another name.
    EXPECT_TRUE(converted->booForceSaveAs());
    EXPECT_EQ(digestOf(file), before) << "the user's file is never written";
    // The eighth value of the sheetData row is the title of user field 1. The ninth, 'Site A',
    // becomes the left print header checked below.
    EXPECT_EQ(converted->UserFieldTitle(1), QStringLiteral("Cost centre"));

    cSheetWindow &top = *converted->TopSheet();
    EXPECT_EQ(top.SheetWidth(), 20000);
    EXPECT_EQ(top.strSheetNotes(), QStringLiteral("top notes"));
    EXPECT_EQ(top.shtPrtHeaderLeft, QStringLiteral("Site A"));
    EXPECT_TRUE(top.booScaleLoaded());
    // The stored text '10 Feet = 1440' is split at the equals sign: the left part is the caption
    // and the right part the width of the scale's label.
    EXPECT_EQ(top.DesignForm()->lblScale->Caption(), QStringLiteral("10 Feet"));
    EXPECT_EQ(top.DesignForm()->lblScale->Width(), 1440);

    const auto devices = itemsOf(top, sotDevice);
    // The file holds three hubs, but HUB-C is listed under collection 7 and not under 0, so it
    // belongs to the collection's window and the top sheet shows two.
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(deviceOf(devices[0])->deviceIdentifier(), QStringLiteral("HUB-A"));
    EXPECT_GT(deviceOf(devices[0])->GetAllPortCount(), 0) << "upgraded to the device database";
    // The 5500 of the HUB-B row is taken as the device's centre, not as its left edge.
    EXPECT_EQ(devices[1]->CenterX(), 5500);
    const auto collections = itemsOf(top, sotCollection);
    ASSERT_EQ(collections.size(), 1u);
    // The collection has a window of its own, which comes second after the top sheet's. The count
    // is asserted first because Item(2) needs it.
    ASSERT_GE(converted->SheetWindows.Count(), 2);
    cSheetWindow &inner = *converted->SheetWindows.Item(2);
    EXPECT_EQ(inner.strSheetNotes(), QStringLiteral("inner notes"));
    // The collection's row has no scale text of the kind the top sheet has, and the top sheet's
    // scale is not passed down to it.
    EXPECT_FALSE(inner.booScaleLoaded());
    ASSERT_EQ(itemsOf(inner, sotDevice).size(), 1u);
    EXPECT_EQ(deviceOf(itemsOf(inner, sotDevice)[0])->deviceIdentifier(), QStringLiteral("HUB-C"));

    ASSERT_EQ(converted->KFWMedias->Count(), 1);
    const kvf::MediaPtr media = converted->KFWMedias->GetFirst();
    EXPECT_EQ(media->Caption(), QStringLiteral("uplink"));
    EXPECT_EQ(media->MediaTypeIndex(), 3);
    EXPECT_EQ(media->Text(QStringLiteral("IEC")), QStringLiteral("iec"));
    // An ordinary connection on the ports the file numbered, not a whiteboard one.
    EXPECT_FALSE(media->Connector1()->isGrey());
    EXPECT_FALSE(media->Connector2()->isGrey());
    // AnyPort counts from 0, as the file does. The media row joins device 1 at connector 0 to
    // device 2 at connector 1, so the ends are AnyPort(0) of HUB-A and AnyPort(1) of HUB-B.
    // Comparing port IDs shows it is that very port and not one of the same kind.
    EXPECT_EQ(media->Connector1()->PortID(), deviceOf(devices[0])->AnyPort(0)->PortID());
    EXPECT_EQ(media->Connector2()->PortID(), deviceOf(devices[1])->AnyPort(1)->PortID());

    const auto texts = itemsOf(top, sotText);
    // The object list names drawing 1 twice, the second time under 'DrawingObjects' with a capital
    // D, and still one text comes out.
    ASSERT_EQ(texts.size(), 1u);
    const controls::Label *label = static_cast<cLabel *>(texts[0]->objActual())->labelControl();
    EXPECT_EQ(label->Caption(), QStringLiteral("Server room"));
    // The file stores a size of 11.6 and the label has whole points, so the size is rounded up to
    // 12 and not cut to 11.
    EXPECT_EQ(label->Font().pointSize(), 12);
    EXPECT_EQ(label->Alignment(), 2);
    // Of the nine drawings, type -2 is the text and type -1 the line, and types 0 to 5 are the
    // shapes, which makes 1 + 6 = 7 here. The ninth has type 9, which the converter does not know:
    // it is logged and left out, and the conversion goes on.
    EXPECT_EQ(top.ShapesCollection.Count(), 7) << "a line and six shapes";
    EXPECT_TRUE(logged(QStringLiteral("its type is <9>.")));
    EXPECT_TRUE(logged(QStringLiteral("about to issue the KFWLog.executeconversion command against file ")));
    // The last progress call must be 0, or the bar would stay up after the conversion has ended.
    EXPECT_EQ(shell.calls.filter(QStringLiteral("ShowProgress")).last(), QStringLiteral("ShowProgress: 0"));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(states.calls.last(), QStringLiteral("ResetToBaseState"));

    // Saved under a new name and opened again, it keeps what was converted.
    const QString saved = run.path(QStringLiteral("converted.kds"));
    // The first design is closed before the saved file is opened, so what is checked next comes
    // from the file and not from objects still in memory.
    ASSERT_TRUE(converted->SaveWithName(saved));
    converted->CloseDesignSheet(false);
    const std::shared_ptr<cDesignSheet> reopened = openSaved(saved);
    ASSERT_NE(reopened, nullptr);
    // The framework's list covers the whole design, so HUB-C inside the collection counts too: 3
    // here, against 2 on the top sheet.
    EXPECT_EQ(reopened->KFWDevices->Count(), 3);
    EXPECT_EQ(reopened->KFWMedias->Count(), 1);
    EXPECT_TRUE(reopened->TopSheet()->booScaleLoaded());
    EXPECT_EQ(reopened->TopSheet()->ShapesCollection.Count(), 7);
    reopened->CloseDesignSheet(false);
}

TEST_F(ReadVer2Test, AnEmptyObjectListGivesAnEmptyDesignAndSaysSo) {
    const QString file = ver2File(QStringLiteral("empty.kds"), nullptr);
    // A sheet with nothing on it is no failure: Convert returns true, a design is made, and the
    // notice goes to the status line instead of a message box.
    EXPECT_TRUE(reader.Convert(file));
    ASSERT_NE(reader.design(), nullptr);
    EXPECT_TRUE(shell.calls.contains(
        QStringLiteral("ShowStatusMessage: There are no design objects in the current design sheet.")));
    EXPECT_EQ(reader.design()->TopSheet()->ScreenObjects.Count(), 0);
}

TEST_F(ReadVer2Test, ACustomDeviceTheDatabaseLacksIsAskedAboutOnceWhenTheBoxIsTicked) {
    const char *rows =
        "INSERT INTO chassisObjects VALUES (1, 'CRV', 'SMITHY-1^', 'custom 1', 0, 1500, 1500, NULL, NULL),"
        " (2, 'CRV', 'SMITHY-2^', 'custom 2', 0, 4500, 1500, NULL, NULL), (3, 'CRV', 'CRV-H812', 'hub', 0, "
        "7500, "
        "1500, NULL, " READVER2_HUB12 ");"
        "INSERT INTO mediaObjects (MediaID, Device1, Device2, Connector1, Connector2, SheetReference1, "
        "SheetReference2, mediaType, MediaTypeExtension) VALUES (1, 1, 3, 0, 0, 0, 0, 3, 7);"
        "INSERT INTO designObjectList (collectionID, datasheetReference, IdInDatasheet, iteratorID) VALUES"
        " (0, 'chassisObjects', 1, 1), (0, 'chassisObjects', 2, 2), (0, 'chassisObjects', 3, 3),"
        " (0, 'mediaObjects', 1, 0);";
    // The ticked run comes first on purpose. Had its tick outlived the file, the second run would
    // ask nothing about the custom devices and its count of 2 would fail.
    for (const bool tick : {true, false}) {
        SCOPED_TRACE(tick ? "ticked" : "not ticked");
        const QString file = ver2File(tick ? QStringLiteral("a.kds") : QStringLiteral("b.kds"), rows);
        const qsizetype asked = answers.asked().size();
        // The longer, unticked run needs three answers: one for each custom device and one for the
        // notice about whiteboard connections. With the box ticked the question about the second
        // device falls away.
        answers.then(kv::UserAnswer::click(0, tick))
            .then(kv::UserAnswer::click(0))
            .then(kv::UserAnswer::click(0));
        EXPECT_TRUE(reader.Convert(file));
        const QList<kv::Question> questions = answers.asked().mid(asked);
        ASSERT_GE(questions.size(), 1);
        EXPECT_TRUE(
            questions[0].prompt.startsWith(QStringLiteral("KV172A: Encountered a failure opening device CRV "
                                                          "SMITHY-1^.")));
        EXPECT_TRUE(questions[0].prompt.contains(QStringLiteral("custom device created by Kavolent Smithy")));
        EXPECT_TRUE(questions[0].showCheckbox);
        // The shorter prefix KV172 is counted, so that a question about a device is found whatever
        // letter follows the number.
        const qsizetype kv172 = std::count_if(questions.begin(), questions.end(), [](const kv::Question &q) {
            return q.prompt.startsWith(QStringLiteral("KV172"));
        });
        EXPECT_EQ(kv172, tick ? 1 : 2) << "the tick holds for this file only";
        // The custom device's connection became a whiteboard connection, told once.
        const qsizetype whiteboard =
            std::count_if(questions.begin(), questions.end(), [](const kv::Question &q) {
                return q.prompt.startsWith(QStringLiteral("Some connections on this design sheet"));
            });
        EXPECT_EQ(whiteboard, 1);
        // The media is kept although the database lacks one of its devices. It loses its ordinary
        // connection, not its place in the design.
        EXPECT_EQ(reader.design()->KFWMedias->Count(), 1);
    }
}

TEST_F(ReadVer2Test, CancelStopsTheConversionAndFilesThatCannotBeReadAreReportedWithTheirCode) {
    const QString custom = ver2File(
        QStringLiteral("custom.kds"),
        "INSERT INTO chassisObjects VALUES (1, 'CRV', 'SMITHY-1^', 'custom 1', 0, 1500, 1500, NULL, NULL);"
        "INSERT INTO designObjectList (collectionID, datasheetReference, IdInDatasheet, iteratorID) VALUES"
        " (0, 'chassisObjects', 1, 1);");
    const QString garbage = run.path(QStringLiteral("garbage.kds"));
    // These 4096 bytes do not begin with the SQLite header, so the file exists but is no database.
    // The next file is a real database that holds none of the design tables, which is a different
    // failure with its own code.
    kvtest::writeFile(garbage, QByteArray(4096, 'g'));
    const QString noTables = run.path(QStringLiteral("notables.kds"));
    dao::openConnection(noTables, false, true)->execute(QStringLiteral("CREATE TABLE other (a INTEGER)"));
    // The code tells how far the conversion came: 409 when the file cannot be opened as a
    // database, 410 when it opens but the tables are not there, and 411 when the conversion had
    // begun and was stopped.
    const struct {
        const char *what;
        QString file;
        int code;
    } cases[] = {
        {"cancelled", custom, 411},
        {"missing file", run.path(QStringLiteral("none.kds")), 409},
        {"not a database", garbage, 409},
        {"no tables", noTables, 410},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Button 1 is the cancel of the question about the custom device, and button 0 closes the
        // error message that follows it. The other cases reach only the error message, so it makes
        // no difference to them which button is pressed.
        answers.then(kv::UserAnswer::click(1)).then(kv::UserAnswer::click(0));
        const qsizetype asked = answers.asked().size();
        EXPECT_FALSE(reader.Convert(c.file));
        ASSERT_GT(answers.asked().size(), asked);
        EXPECT_TRUE(
            answers.last().prompt.startsWith(QStringLiteral("KV%1 -- Error opening file.").arg(c.code)))
            << answers.last().prompt.toStdString();
        // A failure still leaves a design behind, titled for instance [Error Opening garbage.kds].
        // The title has the bare file name, without its folder.
        ASSERT_NE(reader.design(), nullptr);
        EXPECT_EQ(reader.design()->strFileName(),
                  QStringLiteral("[Error Opening %1]").arg(QFileInfo(c.file).fileName()));
        EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: Error opening file.")));
    }
}

// What the conversion tells and logs of a file it cannot read, and the workorder entry of
// one it converts, name the file the user opened, never the working copy it reads; only
// the trace of the copy's own use names the copy, beside the file.
TEST_F(ReadVer2Test, TheFileOpenedIsNamedNeverTheCopyThatIsRead) {
    const QString good = ver2File(QStringLiteral("good.kds"), kSample);
    const QByteArray bytes = kvtest::readFile(good);
    const QString garbage = run.path(QStringLiteral("garbage.kds"));
    kvtest::writeFile(garbage, QByteArray(4096, 'g'));
    const QString cut = run.path(QStringLiteral("cut.kds"));
    // Half of a good database still starts with a proper header, but pages that the header and the
    // tables point to are gone. This reaches the failure by another way than the file of plain
    // letters does.
    kvtest::writeFile(cut, bytes.left(bytes.size() / 2));
    const QString viewed = ver2File(QStringLiteral("viewed.kds"), kSample);
    // Made with the same rows as the good file, so the view is the one thing that can stop it. The
    // connection is a temporary and ends with the statement, before the file is converted.
    dao::openConnection(viewed, false)
        ->execute(QStringLiteral("CREATE VIEW v AS SELECT * FROM chassisObjects"));
    // Lines that name the copy: those of its making and use, which name the file too.
    const auto namesTheCopyAlone = [&](const QString &file) {
        for (const QString &line : std::as_const(log))
            if (line.contains(QLatin1String("~KV")) && !line.contains(QLatin1String("temp file name is <")) &&
                !line.contains(file))
                return line;
        return QString();
    };
    for (const QString &file : {garbage, cut, viewed}) {
        SCOPED_TRACE(file.toStdString());
        // Lines left from the file before would name that file and not this one, and the search
        // would then report them.
        log.clear();
        answers.then(kv::UserAnswer::click(0));
        EXPECT_FALSE(reader.Convert(file));
        const QString told = answers.last().prompt;
        EXPECT_TRUE(told.startsWith(QStringLiteral("KV409 -- Error opening file."))) << told.toStdString();
        EXPECT_TRUE(told.contains(file)) << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1String("~KV"))) << told.toStdString();
        // Compared as a string with an empty one, not as a truth value, so that a failure prints
        // the line that named the copy.
        EXPECT_EQ(namesTheCopyAlone(file).toStdString(), "");
        // Convert leaves an error design open after each failure. Closing it keeps these designs
        // from piling up over the loop.
        reader.design()->CloseDesignSheet(false);
    }
    log.clear();
    ASSERT_TRUE(reader.Convert(good)) << shownMessages().join(u'|').toStdString();
    QStringList entries;
    for (const kvf::KFWLog::Entry &e :
         reader.design()->KFWLog->entries(QStringLiteral("Version 2 conversion")))
        if (e.kind == QLatin1String("ExecuteConversion"))
            entries << e.text1;
    // The workorder entry holds the file's name without its folder, and there is exactly one such
    // entry for one conversion.
    EXPECT_EQ(entries, QStringList{QStringLiteral("good.kds")});
    EXPECT_TRUE(logged(QStringLiteral("about to issue the KFWLog.executeconversion command against file ")));
    EXPECT_EQ(namesTheCopyAlone(good).toStdString(), "");
}

TEST_F(ReadVer2Test, ATriggerOrViewTheFileCarriesStopsTheConversionAndAnIndexIsLeftOutOfTheCopy) {
    // The last index computes the absolute value of the smallest 64-bit integer, which SQLite
    // refuses as an overflow, but only for rows whose Connector1 is below 0. The sample's
    // connector is 0, so the index can be created. A write of -1 in a table carrying it would
    // fail, so a clean conversion shows that the copy does not have it.
    const struct {
        const char *what;
        const char *schema;
        const char *named; // in the message, or nothing when the file converts
    } cases[] = {
        {"a trigger that empties the devices when a media is written",
         "CREATE TRIGGER t AFTER UPDATE ON mediaObjects BEGIN DELETE FROM chassisObjects; DELETE FROM "
         "designObjectList; END",
         "trigger <t>"},
        {"a view", "CREATE VIEW v AS SELECT * FROM chassisObjects", "view <v>"},
        {"an index of its own, left out of the copy", "CREATE INDEX other ON mediaObjects(Caption)", nullptr},
        // The converter first writes -1 into each connector it takes over.
        {"an index on an expression that fails on the converter's writes",
         "CREATE INDEX evil ON mediaObjects(CASE WHEN Connector1 < 0 THEN abs(-9223372036854775807-1) END)",
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = ver2File(QStringLiteral("hostile.kds"), kSample);
        dao::openConnection(file, false)->execute(QString::fromLatin1(c.schema));
        // Taken after the schema statement, which itself changes the file, and before Convert, so
        // that a difference can only come from the conversion.
        const QByteArray before = digestOf(file);
        answers.then(kv::UserAnswer::click(0));
        const qsizetype asked = answers.asked().size();
        const bool converted = reader.Convert(file);
        EXPECT_EQ(digestOf(file), before);
        if (!c.named) {
            ASSERT_TRUE(converted) << shownMessages().join(u'|').toStdString();
            EXPECT_EQ(reader.design()->KFWDevices->Count(), 3);
            ASSERT_EQ(reader.design()->KFWMedias->Count(), 1);
            EXPECT_FALSE(reader.design()->KFWMedias->GetFirst()->Connector1()->isGrey());
            // A failure while a device is upgraded is logged and does not make Convert return
            // false, so the return value alone would not show it.
            EXPECT_FALSE(logged(QStringLiteral("error in uplift_device")));
        } else {
            EXPECT_FALSE(converted);
            ASSERT_GT(answers.asked().size(), asked);
            EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("KV409 -- Error opening file.")))
                << answers.last().prompt.toStdString();
            // The message has to say what stopped the file, by kind and by name, such as trigger
            // <t>.
            EXPECT_TRUE(answers.last().prompt.contains(QLatin1String(c.named)))
                << answers.last().prompt.toStdString();
        }
        reader.design()->CloseDesignSheet(false);
        // Each case builds its file under the same name. A file left in place would bring its
        // trigger, view or index into the next case.
        QFile::remove(file);
    }
}

// A CHECK that the file's tables carry runs on nothing the conversion writes in its copy:
// the file converts as if it carried none.
TEST_F(ReadVer2Test, ACheckTheFileCarriesRunsOnNothingInTheConversion) {
    const QString file = ver2File(QStringLiteral("carrying.kds"), kSample);
    // Refuses the -1 that the converter first writes into each connector it takes over.
    kvtest::changeAsAnotherProgram(
        file, kvtest::fieldRedefined(QStringLiteral("mediaObjects"), QStringLiteral("Connector1 INTEGER"),
                                     QStringLiteral("Connector1 INTEGER CHECK (Connector1 >= 0)")));
    const QByteArray before = digestOf(file);
    ASSERT_TRUE(reader.Convert(file)) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(digestOf(file), before);
    EXPECT_EQ(reader.design()->KFWDevices->Count(), 3);
    ASSERT_EQ(reader.design()->KFWMedias->Count(), 1);
    EXPECT_FALSE(reader.design()->KFWMedias->GetFirst()->Connector1()->isGrey());
    EXPECT_FALSE(logged(QStringLiteral("error in uplift_device")));
    reader.design()->CloseDesignSheet(false);
}

namespace {

// The rules of a sheet whose media no ordinary port takes.
class RefuseEveryJoin : public kvf::ConnectionRules {
public:
    // The ports and the media are not looked at, so no join can pass, whichever devices a test
    // uses. The second port is a pointer and is left untouched.
    kvf::RuleVerdict judge(const kvf::FrameworkPort &, const kvf::FrameworkPort *, int, int) override {
        return {false, QStringLiteral("E503 - 503 - 0 - The port does not carry this media.")};
    }
    // The same four bytes for every port, so ports cannot be told apart by their descriptor under
    // these rules.
    QByteArray compatibilityDescriptor(const kvf::FrameworkPort &) override { return QByteArray(4, '\0'); }
};

// Connection rules in force while it lives.
struct RulesInstalled {
    // The rules are global, so they hold for every design in the process and not only for the one
    // a test looks at.
    explicit RulesInstalled(std::shared_ptr<kvf::ConnectionRules> rules) {
        kvf::setConnectionRules(std::move(rules));
    }
    // Sets no rules at all and does not bring back those in force before, so two of these must not
    // be nested: the end of the inner one would also end the outer one's rules.
    ~RulesInstalled() { kvf::setConnectionRules(nullptr); }
};

// Stores the picture the way the painting loader does.
class StoringBackgrounds : public SheetBackgrounds {
public:
    // No picture is decoded here: the path is handed on to be stored and the load reports success.
    // That is enough for tests that look at the state of the sheet and not at the painting.
    bool LoadSheetBackground(cSheetWindow &window, const QString &path) override {
        window.KFWDevice->SetProperty(QStringLiteral("SheetBitmapPresent"), QStringLiteral("True"));
        window.KFWDevice->StoreFile(QStringLiteral("SheetBackBitmap"), path);
        return true;
    }
    void reload_mapped_groundview(cSheetWindow &) override {}
};

// A single group and nothing beside it, so the device has exactly 8 ordinary ports and the first
// number after them is 8. The cases with grey ports count from there.
#define READVER2_SWITCH8 "'Ports 1-8,8,100BASETX,Ethernet,RJ-45;'"

// Two devices of the top sheet, iterators 1 and 2, and the media rows given.
QByteArray twoDevices(const char *device1, const char *media) {
    // device1 is one bracketed row and must have ID 1, since the second device is fixed as 2.
    // media is one row or several parted by commas, each with the eleven values named here. The
    // object list is filled from the tables themselves, devices before media, with each device's
    // ID doubling as its iterator.
    return QByteArray("INSERT INTO chassisObjects VALUES ") + device1 +
           ", (2, 'CRV', 'CRV-H812', 'hub', 0, 5500, 1500, NULL, " READVER2_HUB12 ");"
           "INSERT INTO mediaObjects (MediaID, Device1, Device2, Connector1, Connector2, SheetReference1, "
           "SheetReference2, ConnectorIsGrey1, ConnectorIsGrey2, mediaType, MediaTypeExtension) VALUES " +
           media +
           ";"
           "INSERT INTO designObjectList (collectionID, datasheetReference, IdInDatasheet, iteratorID) "
           "SELECT 0, 'chassisObjects', ChassisID, ChassisID FROM chassisObjects;"
           "INSERT INTO designObjectList (collectionID, datasheetReference, IdInDatasheet, iteratorID) "
           "SELECT 0, 'mediaObjects', MediaID, 0 FROM mediaObjects;";
}

} // namespace

TEST_F(ReadVer2Test, MediaEndsLandOnTheBlackBoxsLastPortAndOnTheGreyPortsTheFileCounts) {
    // Grey ports follow the ordinary ones in AnyPort and both count from 0. On the 8-port switch
    // the ordinary ports are 0 to 7, so grey connector 2 is 8 + 2 = 10. In the last case a second
    // media uses ordinary port 2; the two share the number but not the port. For a black box the
    // file's number, 3 or 5, does not decide the port.
    const struct {
        const char *what;
        const char *device1;
        const char *media;
        int port; // the AnyPort index media 1 takes on device 1; -1: the last ordinary port
    } cases[] = {
        {"a black box's last port", "(1, '', 'BOX-9', 'box', 0, 1500, 1500, NULL, NULL)",
         "(1, 1, 2, 3, 0, 0, 0, 0, 0, 2, 2)", -1},
        {"a black box with its column set", "(1, 'CRV', 'BOX-1', 'box', 0, 1500, 1500, NULL, NULL)",
         "(1, 1, 2, 5, 0, 0, 0, 0, 0, 2, 2)", -1},
        {"grey connector 2 on an 8-port device gives port 10",
         "(1, 'TLN', 'TLN-SW8', 'switch', 0, 1500, 1500, NULL, " READVER2_SWITCH8 ")",
         "(1, 1, 2, 2, 0, 0, 0, 1, 0, 2, 2)", 10},
        {"grey connector 2 beside a media on ordinary port 2",
         "(1, 'TLN', 'TLN-SW8', 'switch', 0, 1500, 1500, NULL, " READVER2_SWITCH8 ")",
         "(1, 1, 2, 2, 0, 0, 0, 1, 0, 2, 2), (2, 1, 2, 2, 1, 0, 0, 0, 0, 2, 2)", 10},
    };
    // The program's own rules: the hub's and the switch's ports take media 2.2.
    const RulesInstalled rules(std::make_shared<kvrule::RuleEngine>());
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray rows = twoDevices(c.device1, c.media);
        // The other box has an empty first text field and no such column; this one has a maker and
        // is marked by the column. The statements come after the inserts because those give device
        // values by position, and a table one column wider would refuse them.
        if (QByteArray(c.device1).contains("BOX-1"))
            rows.append("ALTER TABLE chassisObjects ADD COLUMN BlackBox INTEGER;"
                        "UPDATE chassisObjects SET BlackBox = 1 WHERE ChassisID = 1;");
        const qsizetype asked = answers.asked().size();
        ASSERT_TRUE(reader.Convert(ver2File(QStringLiteral("ends%1.kds").arg(++n), rows.constData())));
        EXPECT_EQ(answers.asked().size(), asked) << "no whiteboard connection, nothing asked";
        cDesignSheet &converted = *reader.design();
        const auto devices = itemsOf(*converted.TopSheet(), sotDevice);
        ASSERT_EQ(devices.size(), 2u);
        const kvf::DevicePtr device = deviceOf(devices[0]);
        // The last case has two media on this device. The one with the lowest ID is taken as the
        // file's media 1.
        kvf::MediaPtr first;
        for (const kvf::MediaPtr &m : mediasOf(converted))
            if (m->Connector1()->Device()->ID() == device->ID() && (!first || m->ID() < first->ID()))
                first = m;
        ASSERT_TRUE(first);
        const kvf::PortPtr end = first->Connector1();
        if (c.port < 0) {
            EXPECT_TRUE(device->BlackBox());
            EXPECT_FALSE(end->isGrey());
            // The box keeps a free port after the one taken.
            const int ordinary = device->GetAllPortCount();
            // Both indexes below need at least two ports. With n ordinary ports the media sits on
            // n - 2 and port n - 1 is free, so "last" means the last one before the spare.
            ASSERT_GE(ordinary, 2);
            EXPECT_EQ(end->PortID(), device->AnyPort(ordinary - 2)->PortID());
            EXPECT_FALSE(device->AnyPort(ordinary - 1)->IsConnected());
        } else {
            // Grey ports are left out of this count: it stays 8 although AnyPort also answers for
            // index 10.
            EXPECT_EQ(device->GetAllPortCount(), 8);
            EXPECT_TRUE(end->isGrey());
            EXPECT_EQ(end->PortID(), device->AnyPort(c.port)->PortID());
        }
    }
}

TEST_F(ReadVer2Test, ARefusedMediaBecomesAWhiteboardConnectionOnNewGreyPortsToldOnce) {
    // Held in an optional so that the refusing rules can be ended right after Convert, before the
    // results are looked at and before the fixture clears up.
    std::optional<RulesInstalled> rules(std::make_shared<RefuseEveryJoin>());
    const QByteArray rows =
        twoDevices("(1, 'CRV', 'CRV-H812', 'hub', 0, 1500, 1500, NULL, " READVER2_HUB12 ")",
                   "(1, 1, 2, 0, 0, 0, 0, 0, 0, 3, 7), (2, 1, 2, 1, 1, 0, 0, 0, 0, 3, 7)");
    const bool converted = reader.Convert(ver2File(QStringLiteral("refused.kds"), rows.constData()));
    rules.reset();
    ASSERT_TRUE(converted);
    const QStringList shown = shownMessages();
    // Both media are refused, yet the user is told once for the sheet and not once for each media.
    EXPECT_EQ(shown.filter(QStringLiteral("converted to Whiteboard connections")).size(), 1)
        << shown.join(u'|').toStdString();
    EXPECT_TRUE(logged(QStringLiteral("error reloading media...")));
    cDesignSheet &design = *reader.design();
    ASSERT_EQ(design.KFWMedias->Count(), 2);
    for (const kvf::MediaPtr &m : mediasOf(design)) {
        EXPECT_TRUE(m->Connector1()->isGrey());
        EXPECT_TRUE(m->Connector2()->isGrey());
    }
    // Each of the two media has one end on each hub, and no grey port is shared, so every hub has
    // gained two.
    for (cScreenObject *item : itemsOf(*design.TopSheet(), sotDevice))
        EXPECT_EQ(deviceOf(item)->GreyPortCount(), 2);
    // Both removals are in the conversion's workorder.
    int removed = 0;
    // All workorders are searched, since the test is about the entries and not about the name they
    // are filed under. A removal gives the sheet first and then the device, so the top sheet's
    // ones begin with [Top Level].
    for (const kvf::KFWLog::Workorder &w : design.KFWLog->workorders())
        for (const kvf::KFWLog::Entry &e : design.KFWLog->entries(w.name))
            if (e.kind == QLatin1String("upliftComponent")) {
                ++removed;
                EXPECT_TRUE(e.text2.startsWith(QStringLiteral("Deleted connection from [Top Level] CRV ")))
                    << e.text2.toStdString();
            }
    EXPECT_EQ(removed, 2);
}

// A window of the design activated while it converts (the collection's window, shown as
// the conversion lets pending events run) leaves the loading state to the conversion: a
// connection the device database refuses becomes a whiteboard connection, told once at the
// end, with no box of its own. When the disk fills after it, the full disk is the one
// thing said.
TEST_F(ReadVer2Test, AWindowActivatedWhileADesignConvertsKeepsItLoading) {
    QImage grainy(600, 400, QImage::Format_RGB32);
    // The start value is fixed, so the picture is the same in every run. It must not be 0, because
    // shifting and combining zero bits would give 0 for ever and a plain black picture, which
    // compresses to almost nothing.
    quint32 grain = 2463534242u;
    for (int y = 0; y < grainy.height(); ++y)
        for (int x = 0; x < grainy.width(); ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            // The top byte is forced to full opacity and the other 24 bits are noise. 600 x 400
            // pixels of 3 bytes are 720,000 bytes that a PNG cannot make noticeably smaller.
            grainy.setPixel(x, y, 0xFF000000u | (grain & 0xFFFFFFu));
        }
    // Two hubs, a collection, a media the database refuses between the hubs, and a third
    // hub whose photograph no compression makes small.
    const QByteArray rows =
        "INSERT INTO chassisObjects VALUES (1, 'CRV', 'CRV-H812', 'hub 1', 0, 1500, 1500, "
        "NULL, " READVER2_HUB12 "), (2, 'CRV', 'CRV-H812', 'hub 2', 0, 4500, 1500, NULL, " READVER2_HUB12
        "), (3, 'CRV', 'CRV-H812', 'hub 3', 100, 7500, 1500, NULL, " READVER2_HUB12 ");"
        "INSERT INTO Pictures VALUES (100, X'" +
        kvtest::pngOf(grainy).toHex() +
        "');"
        "INSERT INTO collectionObjects (collectionID, LabelTop, ScreenX, ScreenY) "
        "VALUES (7, 'Floor 2', 3000, 6000);"
        "INSERT INTO mediaObjects (MediaID, Device1, Device2, Connector1, Connector2, SheetReference1, "
        "SheetReference2, mediaType, MediaTypeExtension) VALUES (1, 1, 2, 0, 0, 0, 0, 3, 7);"
        "INSERT INTO designObjectList (collectionID, datasheetReference, IdInDatasheet, iteratorID) VALUES"
        " (0, 'chassisObjects', 1, 1), (0, 'chassisObjects', 2, 2), (0, 'collectionObjects', 7, 0),"
        " (0, 'mediaObjects', 1, 0), (0, 'chassisObjects', 3, 3);";
    std::optional<RulesInstalled> rules(std::make_shared<RefuseEveryJoin>());
    const struct {
        const char *what;
        bool diskFills; // after the collection: the photograph finds no room
        QString said;   // the start of the one message
    } cases[] = {
        {"converted", false, QStringLiteral("Some connections on this design sheet have been made invalid")},
        {"the disk full", true, QStringLiteral("KV411 -- Error opening file.\n\n61: ")},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case brings its own hook, because the limit on the working database has to be set
        // after the design exists and before the conversion writes to it.
        reader.newDesign = [this, &c]() -> cDesignSheet * {
            const std::shared_ptr<cDesignSheet> design = newDesign();
            if (c.diskFills) {
                const dao::ConnectionPtr working = design->KVDesignSheet()->workingConnection();
                dao::Statement pages(working, QStringLiteral("PRAGMA page_count"));
                EXPECT_TRUE(pages.step());
                // Allows 40 pages beyond those already in use. At 4096 bytes a page that is
                // 163,840 bytes: enough for the hubs, the collection and the media, which are
                // listed first, but not for the third hub's photograph.
                working->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages.int64(0) + 40));
            }
            return design.get();
        };
        // The collection's window becomes the active one while the conversion lets pending
        // events run, as a window system makes a new window active.
        QTimer::singleShot(0, &area, [this] { area.setActiveSubWindow(area.subWindowList().constLast()); });
        const qsizetype asked = answers.asked().size();
        answers.then(kv::UserAnswer::click(0)).then(kv::UserAnswer::click(0));
        EXPECT_EQ(reader.Convert(ver2File(QStringLiteral("activated%1.kds").arg(++n), rows.constData())),
                  !c.diskFills);
        const QStringList shown = shownMessages().mid(asked);
        // In the second case the media was refused before the disk filled, so a whiteboard notice
        // was already due. It must not appear beside the error.
        EXPECT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        // value(0) gives an empty string when nothing was shown, so the check then fails in the
        // ordinary way and does not read beyond the list.
        EXPECT_TRUE(shown.value(0).startsWith(c.said)) << shown.value(0).toStdString();
        EXPECT_NE(reader.design()->SheetWindows.Count(), 1) << "the collection was made";
    }
}

TEST_F(ReadVer2Test, TheScaleKeepsItsCaptionAndWidthAlsoAfterSaveAndReopen) {
    // Spaces around the equals sign do not matter, and a unit without a number counts as 1, so
    // 'Feet = 1440' reads as '1 Feet'. There is no scale when the number is 0, when the width is
    // not a number, or when the equals sign is missing.
    const struct {
        const char *stored;
        const char *caption; // nullptr: no scale
        int width;
    } cases[] = {
        {"10 Feet = 1440", "10 Feet", 1440}, {"Feet = 1440", "1 Feet", 1440},
        {"Meters=720", "1 Meters", 720},     {"2.5 Miles = 2000", "2.5 Miles", 2000},
        {"0 Feet = 1440", nullptr, 0},       {"Feet = wide", nullptr, 0},
        {"Feet 1440", nullptr, 0},           {"0", nullptr, 0},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // The object list stays empty here, so this also shows that the sheet's own data is read
        // when there is nothing on the sheet.
        const QString rows = QStringLiteral("INSERT INTO sheetData (notesID, SheetScale) VALUES (1, '%1');")
                                 .arg(QLatin1String(c.stored));
        ASSERT_TRUE(
            reader.Convert(ver2File(QStringLiteral("scale%1.kds").arg(++n), rows.toUtf8().constData())));
        cDesignSheet *converted = reader.design();
        const QString saved = run.path(QStringLiteral("scale%1-saved.kds").arg(n));
        ASSERT_TRUE(converted->SaveWithName(saved));
        converted->CloseDesignSheet(false);
        const std::shared_ptr<cDesignSheet> reopened = openSaved(saved);
        ASSERT_NE(reopened, nullptr);
        cSheetWindow &top = *reopened->TopSheet();
        EXPECT_EQ(top.booScaleLoaded(), c.caption != nullptr);
        if (c.caption) {
            EXPECT_EQ(top.DesignForm()->lblScale->Caption(), QLatin1String(c.caption));
            EXPECT_EQ(top.DesignForm()->lblScale->Width(), c.width);
        }
        reopened->CloseDesignSheet(false);
    }
}

TEST_F(ReadVer2Test, TheScalesUnitWordGivesTheUnitsOfMediaLengthsAlsoAfterSaveAndReopen) {
    // Every scale but "Feet = 1440" is 144 twips a unit, so each length is the drawn
    // length over 144 in the caption's unit; the framework keeps feet (0) or metres (1).
    const struct {
        const char *stored;
        // Meters, feet, kilometres and miles have the codes 0, 1, 2 and 3. A unit the converter
        // does not know is logged and treated as meters, code 0. The framework has just two units,
        // so miles are turned into feet (x 5280) and kilometres into metres (x 1000).
        int code;        // the sheet's units code
        int units;       // the media's
        double perMetre; // its length for a length of 1 in the meters case
        bool known;
    } cases[] = {
        {"10 meters = 1440", 0, 1, 1, true},
        {"10 Feet = 1440", 1, 0, 1, true},
        {"Feet = 1440", 1, 0, 0.1, true},
        {"10 Miles = 1440", 3, 0, 5280, true},
        {"5 km = 720", 2, 1, 1000, true},
        {"10 Yards = 1440", 0, 1, 1, false}, // last: the log keeps its line
    };
    double metres = 0;
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // The media has a length of 99 of its own, but is told to take its length from the scale.
        // The 99 is there to be replaced: if it came through, the lengths would not follow the
        // scale from case to case.
        const QByteArray rows =
            twoDevices("(1, 'CRV', 'CRV-H812', 'hub', 0, 1500, 1500, NULL, " READVER2_HUB12 ")",
                       "(1, 1, 2, 0, 0, 0, 0, 0, 0, 3, 7)") +
            QStringLiteral("UPDATE mediaObjects SET UseScaleForLength = 1, MediaLength = 99, MediaUnits = 1;"
                           "INSERT INTO sheetData (notesID, SheetScale) VALUES (1, '%1');")
                .arg(QLatin1String(c.stored))
                .toUtf8();
        ASSERT_TRUE(reader.Convert(ver2File(QStringLiteral("units%1.kds").arg(++n), rows.constData())));
        cDesignSheet *converted = reader.design();
        EXPECT_EQ(converted->TopSheet()->intScaleUnits, c.code);
        EXPECT_EQ(logged(QStringLiteral("scale units <Yards> unknown")), !c.known);
        ASSERT_EQ(mediasOf(*converted).size(), 1u);
        const kvf::MediaPtr media = mediasOf(*converted).front();
        EXPECT_EQ(media->MediaUnits(), c.units);
        // The first case is the measure for all others, so it has to stay first. This works
        // because the two hubs stand at the same places in every case, which makes the drawn
        // length the same.
        if (n == 1)
            metres = media->MediaLength();
        ASSERT_GT(metres, 0);
        // The margin is relative, one part in 100,000, because the expected lengths lie far apart:
        // from a tenth of the first one to 5280 times it.
        EXPECT_NEAR(media->MediaLength(), metres * c.perMetre, metres * c.perMetre * 1e-5);
        const double length = media->MediaLength();

        const QString saved = run.path(QStringLiteral("units%1-saved.kds").arg(n));
        ASSERT_TRUE(converted->SaveWithName(saved));
        converted->CloseDesignSheet(false);
        const std::shared_ptr<cDesignSheet> reopened = openSaved(saved);
        ASSERT_NE(reopened, nullptr);
        cSheetWindow &top = *reopened->TopSheet();
        EXPECT_TRUE(top.booScaleLoaded());
        EXPECT_EQ(top.intScaleUnits, c.code);
        ASSERT_EQ(mediasOf(*reopened).size(), 1u);
        EXPECT_EQ(mediasOf(*reopened).front()->MediaUnits(), c.units);
        EXPECT_NEAR(mediasOf(*reopened).front()->MediaLength(), length, length * 1e-5);
        reopened->CloseDesignSheet(false);
    }
}

TEST_F(ReadVer2Test, AMappedBackgroundShowsTheMediaAsWiredWhenThePlanHasWiringDomains) {
    StoringBackgrounds backgrounds;
    // The converter reaches the loader through this pointer, and without one the sheet would have
    // nothing to hand its background to.
    sheets.backgrounds = &backgrounds;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.save(&buffer, "PNG");
    // The number after the mark for wiring domains is their count. With 2 the media are shown as
    // wired; with 0 the mark alone, beside a plain location, is not enough.
    const struct {
        const char *what;
        const char *map;
        bool wired;
    } cases[] = {
        {"two domains",
         "1,Lab,0,0,100,80,<<WIRE~DOMAINS>>2,West,0,0,50,80,300,450,IDF~none,East,50,0,100,80,"
         "1200,450,MDF~main frame,<<TIE~CABLES>>1,<West> to <East>",
         true},
        {"a location only", "1,Lab,0,0,100,80,<<WIRE~DOMAINS>>0,", false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both values go into one arg call, so a percent sign inside the map text could not be
        // taken for a place to fill. The column is added here because the plain version-2 tables
        // do not have it.
        const QString rows =
            QStringLiteral("ALTER TABLE sheetData ADD COLUMN SheetBackBitmap BLOB;"
                           "INSERT INTO sheetData (notesID, sheetBitmapPresent, floordescription, "
                           "SheetBackBitmap) VALUES (1, 1, '%1', X'%2');")
                .arg(QLatin1String(c.map), QLatin1String(png.toHex()));
        ASSERT_TRUE(
            reader.Convert(ver2File(QStringLiteral("map%1.kds").arg(++n), rows.toUtf8().constData())));
        cSheetWindow &top = *reader.design()->TopSheet();
        EXPECT_TRUE(top.DesignForm()->booBackgroundLoaded);
        // The map text is kept letter for letter, not rebuilt from its parts.
        EXPECT_EQ(top.SaveMapInfo, QLatin1String(c.map));
        EXPECT_EQ(top.booShowAsWired(), c.wired);
    }
    // The loader is a local of this test, so the pointer is cleared before it goes and before the
    // fixture unloads the designs.
    sheets.backgrounds = nullptr;
}

TEST_F(ReadVer2Test, ABackgroundThatCannotBeShownIsLoggedAndTheRestConverted) {
    // The two cases fail at different points: the first bytes are no picture format at all, while
    // the second is a well-formed drawing whose stated size, 10^16 pixels, is beyond what will be
    // drawn. Each must give its own reason in the log.
    const struct {
        const char *what;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"four bytes of no picture", QByteArray::fromHex("00010203"),
         kv::PictureRefusalWords(pictures::RefusalReason::NotAPicture)},
        {"a drawing of 10^8 x 10^8 pixels",
         "<svg xmlns='http://www.w3.org/2000/svg' width='100000000' height='100000000'/>",
         kv::PictureRefusalWords(pictures::RefusalReason::TooLarge)},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The column is added after the sample's rows, because the sample fills sheetData by
        // position with nine values and the wider table would refuse them.
        const QByteArray rows = QByteArray(kSample) +
                                "ALTER TABLE sheetData ADD COLUMN SheetBackBitmap BLOB;"
                                "UPDATE sheetData SET sheetBitmapPresent = 1, SheetBackBitmap = X'" +
                                c.bytes.toHex() + "';";
        ASSERT_TRUE(reader.Convert(ver2File(QStringLiteral("background%1.kds").arg(++n), rows.constData())))
            << shownMessages().join(u'|').toStdString();
        cDesignSheet *converted = reader.design();
        ASSERT_NE(converted, nullptr);
        // The design has the file's real name and not the one with [Error Opening], so the bad
        // background did not turn the conversion into a failure.
        EXPECT_EQ(converted->strFileName(), run.path(QStringLiteral("background%1.kds").arg(n)));
        EXPECT_EQ(itemsOf(*converted->TopSheet(), sotDevice).size(), 2u);
        EXPECT_EQ(converted->KFWMedias->Count(), 1);
        EXPECT_FALSE(converted->TopSheet()->DesignForm()->booBackgroundLoaded);
        EXPECT_TRUE(logged(QStringLiteral("getV2SheetBack -- The background picture: ") + c.reason));
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        converted->CloseDesignSheet(false);
    }
}

// A version-2 sheet's pictures are drawn within one picture's time together as it is
// converted; those there was no time for are stored as the old file's own bytes, never as the
// default picture, so that a later open draws them. Drawn pictures are stored as drawn.
TEST_F(ReadVer2Test, SlowPicturesAreConvertedWithinTheWindowsSecondAndKeptAsTheirBytes) {
    constexpr int kSlow = 10;
    QByteArray rows =
        "INSERT INTO chassisObjects VALUES (1, 'CRV', 'CRV-H812', 'red', 7, 1500, 1500, NULL, " READVER2_HUB12
        ");";
    QList<QByteArray> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.append(kvtest::fanningDrawing(i));
        // Picture numbers start at 100 and device numbers at 2, since device 1 is the red one with
        // picture 7. The fourth drawing, i = 3, is picture 103 on device 5, 4500 from the left.
        rows += "INSERT INTO Pictures VALUES (" + QByteArray::number(100 + i) + ", X'" + slow.last().toHex() +
                "');INSERT INTO chassisObjects VALUES (" + QByteArray::number(2 + i) +
                ", 'CRV', 'CRV-H812', 'slow " + QByteArray::number(i) + "', " + QByteArray::number(100 + i) +
                ", " + QByteArray::number(1500 + 1000 * i) + ", 3000, NULL, " READVER2_HUB12 ");";
    }
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    rows += "INSERT INTO Pictures VALUES (7, X'" + kvtest::pngOf(red).toHex() +
            "');"
            "INSERT INTO designObjectList (collectionID, datasheetReference, IdInDatasheet, iteratorID) "
            "SELECT 0, 'chassisObjects', ChassisID, ChassisID FROM chassisObjects;";
    const QString file = ver2File(QStringLiteral("slow.kds"), rows.constData());
    {
        // The window waits less than one drawing's time: the first is cut short.
        const kvtest::DrawingTime time(200);
        const kvtest::OpenAnswerTime answer(100);
        kvtest::ReaderWatch pictures;
        ASSERT_TRUE(reader.Convert(file)) << shownMessages().join(u'|').toStdString();
        // One reader process was started while Convert ran. The time to wait was then used up, so
        // the other nine drawings were not tried before Convert returned.
        EXPECT_EQ(pictures.processIds.size(), 1) << "the drawing tried while the window waited";
        // The remaining drawing goes on after Convert has returned, so the count below would
        // depend on chance without this wait. The drawing that was cut short is tried again, which
        // gives 1 + 10 = 11 processes.
        pictures::PictureFill::waitForAll();
        EXPECT_EQ(pictures.processIds.size(), kSlow + 1) << "each tried later with its own time";
    }
    EXPECT_EQ(itemsOf(*reader.design()->TopSheet(), sotDevice).size(), size_t(1 + kSlow));
    EXPECT_FALSE(logged(QStringLiteral("drawings were not drawn")));

    const QString saved = run.path(QStringLiteral("slow-converted.kds"));
    ASSERT_TRUE(reader.design()->SaveWithName(saved));
    // The check reads the saved file and not the screen. The list holds the exact bytes written
    // into the old file, and the red picture stands for those that were drawn in time.
    kvtest::expectSlowKeptAndDrawnStored(saved, slow, QStringLiteral("red"));
    reader.design()->CloseDesignSheet(false);
}

TEST_F(ReadVer2Test, OddTablesAndAClosedDesignStopNothingButWhatTheyMust) {
    // A media table without the second connector: the device's upgrade fails, and the
    // reading goes on.
    const QByteArray noConnector2 =
        "ALTER TABLE mediaObjects DROP COLUMN Connector2;" +
        twoDevices("(1, 'CRV', 'CRV-H812', 'hub', 0, 1500, 1500, NULL, " READVER2_HUB12 ")",
                   "(1, 1, 2, 0, 0, 0, 0, 0, 0, 3, 7), (2, 2, 1, 1, 1, 0, 0, 0, 0, 3, 7)")
            .replace("Connector1, Connector2,", "Connector1, MediaSpeed,");
    // The rows name MediaSpeed where Connector2 stood, so each still brings eleven values for
    // eleven columns and the insert works on the narrower table. Only the converter, which expects
    // the second connector, meets the gap.
    ASSERT_TRUE(reader.Convert(ver2File(QStringLiteral("noconnector2.kds"), noConnector2.constData())));
    EXPECT_EQ(itemsOf(*reader.design()->TopSheet(), sotDevice).size(), 2u);
    EXPECT_TRUE(logged(QStringLiteral("error in uplift_device -- ")));

    // A drawing the empty drawing table lacks.
    const char *missingDrawing =
        "INSERT INTO designObjectList (collectionID, datasheetReference, IdInDatasheet, "
        "iteratorID) VALUES (0, 'drawingObjects', 5, 0);";
    // The object list points to drawing 5 and the drawing table has no rows. The entry is logged
    // and passed over, and Convert still succeeds.
    ASSERT_TRUE(reader.Convert(ver2File(QStringLiteral("nodrawing.kds"), missingDrawing)))
        << shownMessages().join(u'|').toStdString();
    EXPECT_TRUE(logged(QStringLiteral("Drawing object not found")));

    // A design closed while its collections are read: the conversion stops there.
    reader.newDesign = [this]() -> cDesignSheet * {
        const std::shared_ptr<cDesignSheet> design = newDesign();
        // The timer keeps the design's ID and not its pointer, because the design may be gone by
        // the time it fires. Looking the ID up then finds nothing, and nothing is done. It fires
        // once the conversion lets pending events run.
        QTimer::singleShot(0, [this, id = design->ID()] {
            if (const auto open = sheets.DesignSheets.Find(id))
                (*open)->CloseDesignSheet(false);
        });
        return design.get();
    };
    const char *collections =
        "INSERT INTO collectionObjects (collectionID, LabelTop) VALUES (7, 'Floor 2'), (8, 'Floor 3');"
        "INSERT INTO designObjectList (collectionID, datasheetReference, IdInDatasheet, iteratorID) VALUES"
        " (0, 'collectionObjects', 7, 0), (0, 'collectionObjects', 8, 0);";
    answers.then(kv::UserAnswer::click(0));
    const qsizetype asked = answers.asked().size();
    // With its design closed the conversion has nowhere to put the second collection, so it gives
    // up with code 411, as for any stop after the reading has begun, and reports it once.
    EXPECT_FALSE(reader.Convert(ver2File(QStringLiteral("closed.kds"), collections)));
    ASSERT_GT(answers.asked().size(), asked);
    EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("KV411 -- Error opening file.")))
        << answers.last().prompt.toStdString();
}

} // namespace kvcanvastest
#undef READVER2_HUB12
#undef READVER2_HUB24
#undef READVER2_SWITCH8
