// ReportEngineTest.cpp - report files read and checked, runs over a fixture export to
// each destination, and the failures the Reports window tells apart.
#include "platform/print/ReportEngine.h"
#include "platform/print/PrintSurface.h"
#include "platform/print/ReportOutput.h"
#include "platform/print/tests/DrawnReport.h"
#include "platform/print/tests/ReportFixture.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/Sqlite.h"
#include "platform/vb/VbError.h"
#include "testing/ProcessMemory.h"
#include "testing/RunDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace print {
namespace {

// Three devices in two categories with prices: grouping, counts and sums in little room.
const char kSmallReport[] = R"([Report]
Title=Price by Category
Query=SELECT DeviceCategory, DeviceName, PurchasePrice, DatePurchased
Query2=FROM chassisObjects
Sort=DeviceName desc
Total=%1 devices in all

[Group]
Field=DeviceCategory
Label=Category
Heading=Category: %1
Footer=%1 devices
Sum=PurchasePrice

[Column1]
Heading=Device
Field=DeviceName
Width=8

[Column2]
Heading=Price
Field=PurchasePrice
Width=10
Align=right
Format=money

[Column3]
Heading=Bought
Field=DatePurchased
Width=10
Format=date
)";

// Every test gets a fresh object of this fixture, with its own folder, a database of three known
// devices and an engine already pointed at that database and at the small report. SetUp chooses no
// destination, so a test that depends on one sets it itself or goes through printToFile.
class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests add and delete devices, so they work on a copy in the temporary folder and
        // leave the shared template as it was.
        data = dir.filePath("export.mdb");
        QFile::copy(kvtest::exportTemplate(), data);
        // QFile::copy carries the permissions of its source over to the copy. Without this line a
        // template that is read-only would give a copy that the inserts below could not write to.
        QFile(data).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const dao::ConnectionPtr conn = dao::openConnection(data, false);
        // The two hubs stand on either side of the router, so a report that merely kept the stored
        // order would split their group. HUB-3 has no purchase date, which gives the outputs an
        // empty cell to show. Dates are day numbers: 45000 is shown as 2023-03-15 and 45001 as the
        // day after.
        const QList<QVariantList> rows = {{"Hub", "HUB-1", 100.0, 45000.0},
                                          {"Router", "RTR-2", 1250.5, 45001.0},
                                          {"Hub", "HUB-3", 50.25, QVariant()}};
        for (const QVariantList &row : rows)
            dao::Statement(conn, "INSERT INTO chassisObjects (DeviceCategory, DeviceName, PurchasePrice, "
                                 "DatePurchased) VALUES (?, ?, ?, ?)")
                .run(row);
        conn->close();
        report = writeReport("small.rpt", kSmallReport);
        engine.dataFile = data;
        engine.reportFile = report;
    }

    // The file is closed as the QFile goes out of scope, so its text is on disk before the path is
    // handed to the engine. Writing under a name used before replaces the earlier text.
    QString writeReport(const QString &name, const QByteArray &text) {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }

    // Runs the engine into a file named after the type and returns its bytes as written, line ends
    // included. The engine refuses a print file that exists already, so a second call with the
    // same type in one test needs the first file removed. The destination, type and file name stay
    // set afterwards, and some tests go on to call failure() with them.
    QByteArray printToFile(int type) {
        engine.destination = print::toFile;
        engine.printFileType = type;
        engine.printFile = dir.filePath(QStringLiteral("out%1.txt").arg(type));
        engine.run();
        QFile file(engine.printFile);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // The error a run raises, with the engine's number beside it.
    std::pair<int, QString> failure() {
        // Only a VbError is turned into a result; an exception of another type leaves this method
        // and fails the test. The engine's own number is not part of the pair: tests read it from
        // lastErrorNumber() after the call.
        try {
            engine.run();
        } catch (const vb::VbError &e) {
            return {e.number(), e.description()};
        }
        // Zero stands for a run that raised nothing, so a test that expects a failure must compare
        // the number and not just look at the text.
        return {0, {}};
    }

    // Declared before the engine and so destroyed after it: the folder is removed only once the
    // engine is gone.
    QTemporaryDir dir;
    QString data, report;
    ReportEngine engine;
};

// The first three types repeat the category on each row and carry no totals; the two text types
// print it once as a group heading, with counts and sums. The rows are ordered by category first
// and by the report's descending name within it, hence HUB-3 before HUB-1. The sums are 100.00 +
// 50.25 = 150.25 for the hubs, 1,250.50 for the router and 1,400.75 together. The comma in
// 1,250.50 is why the comma separated file puts that value in quotes.
TEST_F(ReportEngineTest, EachFileTypeHoldsTheGroupedRowsCountsAndSums) {
    const struct {
        int type;
        const char *expected;
    } cases[] = {
        {CommaSeparated, "Category,Device,Price,Bought\r\n"
                         "Hub,HUB-3,50.25,\r\n"
                         "Hub,HUB-1,100.00,2023-03-15\r\n"
                         "Router,RTR-2,\"1,250.50\",2023-03-16\r\n"},
        {TabSeparated, "Category\tDevice\tPrice\tBought\n"
                       "Hub\tHUB-3\t50.25\t\n"
                       "Hub\tHUB-1\t100.00\t2023-03-15\n"
                       "Router\tRTR-2\t1,250.50\t2023-03-16\n"},
        {RecordFormat, "Category            Device       PriceBought    \n"
                       "Hub                 HUB-3        50.25          \n"
                       "Hub                 HUB-1       100.002023-03-15\n"
                       "Router              RTR-2     1,250.502023-03-16\n"},
        {TextFormat, "Price by Category\n\n"
                     "Device        Price Bought\n"
                     "-------- ---------- ----------\n"
                     "Category: Hub\n"
                     "HUB-3         50.25\n"
                     "HUB-1        100.00 2023-03-15\n"
                     "2 devices\n"
                     "             150.25\n"
                     "Category: Router\n"
                     "RTR-2      1,250.50 2023-03-16\n"
                     "1 devices\n"
                     "           1,250.50\n"
                     "3 devices in all\n"
                     "           1,400.75\n"},
        {TabSeparatedText, "Price by Category\n"
                           "Device\tPrice\tBought\n"
                           "Category: Hub\n"
                           "HUB-3\t50.25\t\n"
                           "HUB-1\t100.00\t2023-03-15\n"
                           "2 devices\n"
                           "\t150.25\t\n"
                           "Category: Router\n"
                           "RTR-2\t1,250.50\t2023-03-16\n"
                           "1 devices\n"
                           "\t1,250.50\t\n"
                           "3 devices in all\n"
                           "\t1,400.75\t\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // The whole file is compared, so a changed blank or line end fails too. The five runs
        // share a folder without meeting the refusal of an existing file, because each type writes
        // to a name of its own.
        EXPECT_EQ(printToFile(c.type).toStdString(), std::string(c.expected));
    }
}

// The file has four columns, the category and the three of the report. A cell marked 0 holds a
// number and one marked 1 a text on the line after it.
TEST_F(ReportEngineTest, DifFileHoldsNumbersAsValuesAndTextsAsStrings) {
    const QString dif = QString::fromUtf8(printToFile(DifFormat));
    EXPECT_TRUE(dif.startsWith(
        "TABLE\r\n0,1\r\n\"Price by Category\"\r\nVECTORS\r\n0,4\r\n\"\"\r\nTUPLES\r\n0,4\r\n"));
    // The price stands as 1250.5, without the thousands comma and second decimal that the money
    // format adds in the other files, so that a program reading the file gets a value it can
    // calculate with.
    EXPECT_TRUE(dif.contains("-1,0\r\nBOT\r\n1,0\r\n\"Router\"\r\n1,0\r\n\"RTR-2\"\r\n0,1250.5\r\nV\r\n"));
    // The end mark shows that the file was written through to its last row.
    EXPECT_TRUE(dif.endsWith("-1,0\r\nEOD\r\n"));
}

// Two numbers describe this failure: the raised error carries the general file-exists number,
// while lastErrorNumber() gives the report engine's own, the 514 of the test's name.
TEST_F(ReportEngineTest, AnExistingPrintFileIsLeftAloneAndReportedAs514) {
    printToFile(CommaSeparated);
    QFile(engine.printFile).open(QIODevice::WriteOnly | QIODevice::Append);
    QFile file(engine.printFile);
    file.open(QIODevice::WriteOnly);
    // The report from the first run is replaced by a text no run would write, so that the check
    // below notices both overwriting and appending.
    file.write("kept");
    file.close();
    EXPECT_EQ(failure().first, vb::Err::FileExists);
    EXPECT_EQ(engine.lastErrorNumber(), reportFileExists);
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), "kept");
    file.close();
    QFile::remove(engine.printFile);
    // With the file out of the way the same settings run through, and the number left by the
    // failed run goes back to zero.
    engine.run();
    EXPECT_EQ(engine.lastErrorNumber(), 0);
}

// The cases go from files that cannot be understood, through fields that do not match the query,
// to queries that would do more than read. A number of 0 in the table means that the exact number
// is not checked, only that there is one.
TEST_F(ReportEngineTest, ReportFilesThatCannotRunFailWithTheirCauseAndWriteNothing) {
    const struct {
        const char *name;
        QByteArray text;
        int number;
        const char *inText;
    } cases[] = {
        {"empty", "", vb::Err::InvalidFileFormat, "[Report]"},
        {"no query", "[Report]\nTitle=x\n[Column1]\nField=a\n", vb::Err::InvalidFileFormat, "has no Query"},
        {"no columns", "[Report]\nQuery=SELECT 1 AS a\n", vb::Err::InvalidFileFormat, "[Column1]"},
        {"bad width", "[Report]\nQuery=SELECT 1 AS a\n[Column1]\nField=a\nWidth=-3\n",
         vb::Err::InvalidFileFormat, "width"},
        {"bad format", "[Report]\nQuery=SELECT 1 AS a\n[Column1]\nField=a\nFormat=roman\n",
         vb::Err::InvalidFileFormat, "roman"},
        {"sum of no column",
         "[Report]\nQuery=SELECT 1 AS a, 2 AS b\n[Column1]\nField=a\n[Group]\nField=a\nSum=b\n",
         vb::Err::InvalidFileFormat, "sums \"b\""},
        {"field not returned",
         "[Report]\nQuery=SELECT DeviceName FROM chassisObjects\n[Column1]\nField=Location\n",
         vb::Err::InvalidFileFormat, "Location"},
        {"missing column",
         "[Report]\nQuery=SELECT NoSuchColumn FROM chassisObjects\n[Column1]\nField=NoSuchColumn\n", 0,
         "NoSuchColumn"},
        {"writes", "[Report]\nQuery=DELETE FROM chassisObjects\n[Column1]\nField=a\n", 0, ""},
        {"two statements",
         "[Report]\nQuery=SELECT DeviceName FROM chassisObjects; DELETE FROM "
         "chassisObjects\n[Column1]\nField=DeviceName\n",
         0, ""},
        {"attaches", "[Report]\nQuery=ATTACH 'x.db' AS x\n[Column1]\nField=a\n", 0, ""},
        {"a reading form other than SELECT",
         "[Report]\nQuery=WITH d AS (SELECT DeviceName FROM chassisObjects) SELECT DeviceName FROM "
         "d\n[Column1]\nField=DeviceName\n",
         dao::jetInvalidStatement, "begins with WITH"},
    };
    engine.destination = print::toFile;
    engine.printFileType = CommaSeparated;
    // One print file serves all the cases because none may create it. If one did, its own check at
    // the end of the loop would fail.
    engine.printFile = dir.filePath("never.csv");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same name is written anew for each case, so the engine has to read the file again at
        // every run and cannot go by what it read before.
        engine.reportFile = writeReport("bad.rpt", c.text);
        const auto [number, text] = failure();
        EXPECT_NE(number, 0);
        if (c.number) {
            EXPECT_EQ(number, c.number);
        }
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.inText))) << text.toStdString();
        // These failures are told by the raised error alone; the engine's own number stays at
        // zero, unlike for an existing print file or a printer that fails.
        EXPECT_EQ(engine.lastErrorNumber(), 0);
        EXPECT_FALSE(QFile::exists(engine.printFile));
    }
    // Nothing the files tried changed the data.
    const dao::ConnectionPtr conn = dao::openConnection(data, true);
    dao::Statement count(conn, "SELECT count(*) FROM chassisObjects");
    ASSERT_TRUE(count.step());
    // Two of the cases carry a DELETE, one alone and one behind a harmless SELECT. The three
    // devices from SetUp must still be there after both.
    EXPECT_EQ(count.int64(0), 3);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.db")));
}

TEST_F(ReportEngineTest, AReportOfMoreRowsThanOneCanMeanStopsAndTheNextRunsAsBefore) {
    // The three devices joined to themselves thirteen times: 1.6 million rows.
    QStringList tables;
    // The letters a to m give thirteen names for the same table. Joined without a condition, three
    // rows thirteen times over make 3 to the power of 13, or 1,594,323 rows, out of a database
    // that stays tiny.
    for (char t = 'a'; t <= 'm'; ++t)
        tables.append(QStringLiteral("chassisObjects %1").arg(QLatin1Char(t)));
    engine.reportFile =
        writeReport("joins.rpt", "[Report]\nQuery=SELECT a.DeviceName AS Device FROM " +
                                     tables.join(", ").toUtf8() + "\n[Column1]\nField=Device\n");
    engine.destination = print::toFile;
    engine.printFileType = CommaSeparated;
    engine.printFile = dir.filePath("huge.csv");
    const auto [number, text] = failure();
    EXPECT_EQ(number, vb::Err::OutOfMemory);
    EXPECT_TRUE(text.contains("joins.rpt")) << text.toStdString();
    EXPECT_TRUE(text.contains("more rows than a report can hold")) << text.toStdString();
    EXPECT_FALSE(text.endsWith(u'.')) << "the failure box ends the sentence";
    // The refusal must leave no partial file behind, however many rows had been read by then.
    EXPECT_FALSE(QFile::exists(engine.printFile));

    // The same engine goes on with the small report, which shows that the refused run left nothing
    // in it that spoils the next one.
    engine.reportFile = report;
    EXPECT_TRUE(printToFile(CommaSeparated).contains("RTR-2"));
}

TEST_F(ReportEngineTest, AMissingReportOrDataFileIsNamed) {
    engine.reportFile = dir.filePath("gone.rpt");
    auto [number, text] = failure();
    EXPECT_EQ(number, vb::Err::FileNotFound);
    EXPECT_TRUE(text.contains("gone.rpt"));
    // The good report is put back first, so that the data file is the only thing wrong in the
    // second run.
    engine.reportFile = report;
    engine.dataFile = dir.filePath("gone.mdb");
    // Only the presence of an error is checked here, not which number it has, whereas a missing
    // report file must give the file-not-found number.
    EXPECT_NE(failure().first, 0);
    EXPECT_EQ(engine.lastErrorNumber(), 0);
}

// The preview is reached through two callbacks: one hands the engine the surface to draw on, the
// other tells the window to show it and must be called just once for a run. What was drawn is then
// read from the surface's recorded document.
TEST_F(ReportEngineTest, ThePreviewHoldsTheTitleHeadingsAndEveryLine) {
    PrintSurface surface;
    surface.usePdfFile({});
    int shown = 0;
    // The return type has to be spelled out. Without it the lambda would be taken to return a
    // PrintSurface by value, and the engine would not draw on the surface examined below.
    engine.previewSurface = [&]() -> PrintSurface & { return surface; };
    engine.showPreview = [&] { ++shown; };
    engine.destination = toWindow;
    engine.run();
    EXPECT_EQ(shown, 1);
    // Stops the test if there is no page, since page 0 is read next.
    ASSERT_EQ(surface.pageCount(), 1);
    QStringList texts;
    // The recorded operations include ones without text, which are passed over.
    for (const auto &op : surface.document().page(0).ops)
        if (!op.text.isEmpty())
            texts.append(op.text);
    // The list is searched for whole texts, not parts of them. So the last entry, a lone 1, has to
    // be drawn as a text of its own and is not satisfied by the digit in 150.25.
    for (const char *expected : {"Price by Category", "Device", "Category: Hub", "HUB-3", "150.25",
                                 "1,400.75", "3 devices in all", "1"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected)))
            << expected << " in " << texts.join('|').toStdString();
}

TEST_F(ReportEngineTest, ALongReportRunsOverPagesWithItsHeadingsOnEach) {
    kvtest::writeReportFixture(data, 60, 4);
    engine.reportFile = writeReport("ports.rpt", "[Report]\nTitle=Ports\nQuery=SELECT IP FROM portTable\n"
                                                 "[Column1]\nHeading=Address\nField=IP\n");
    PrintSurface surface;
    surface.usePdfFile({});
    engine.previewSurface = [&]() -> PrintSurface & { return surface; };
    // Neither a destination nor a showPreview callback is set here: the engine's starting
    // destination has to lead to the preview surface, and the run has to manage without being able
    // to show it.
    engine.run();
    // More than two pages means there is at least one between the first and the last, so the check
    // below also covers a page that neither begins nor ends the report.
    ASSERT_GT(surface.pageCount(), 2);
    for (int p = 0; p < surface.pageCount(); ++p) {
        SCOPED_TRACE(p);
        const auto &ops = surface.document().page(p).ops;
        EXPECT_TRUE(
            std::any_of(ops.cbegin(), ops.cend(), [](const auto &op) { return op.text == "Address"; }));
    }
}

// Both printer failures raise the same error number; only lastErrorNumber() tells a missing
// printer from one that fails. The printer callback returns a pointer, unlike the preview's
// reference. The surfaces are locals of this test, so the engine must not run with these callbacks
// after it ends.
TEST_F(ReportEngineTest, PrintingGoesToThePrinterOrFailsAs525Or526) {
    engine.destination = toPrinter;
    PrintSurface pdf;
    const QString pdfPath = dir.filePath("report.pdf");
    pdf.usePdfFile(pdfPath);
    engine.printerSurface = [&] { return &pdf; };
    engine.run();
    EXPECT_GT(QFileInfo(pdfPath).size(), 0);

    PrintSurface none;
    engine.printerSurface = [&] { return &none; };
    // A surface without a printer takes the system's default one; the test machine has
    // none, so this is the missing printer.
    if (!none.usePrinter()) {
        EXPECT_EQ(failure().first, vb::Err::Printer);
        EXPECT_EQ(engine.lastErrorNumber(), reportNoPrinter);
    }

    PrintSurface failing;
    // The folders in this path do not exist, so the PDF cannot be created. This stands in for a
    // printer that is there but fails, and needs no real one.
    failing.usePdfFile(dir.filePath("no/such/folder/report.pdf"));
    engine.printerSurface = [&] { return &failing; };
    EXPECT_EQ(failure().first, vb::Err::Printer);
    EXPECT_EQ(engine.lastErrorNumber(), reportPrinterFailed);
    // After the failure the surface must not be left in the middle of a document.
    EXPECT_FALSE(failing.isDocumentOpen());
}

// Columns narrow enough for any font to fit a portrait page at their widths in characters,
// so that each value wraps where its characters say.
const char kLongValuesReport[] = R"([Report]
Title=Long Values
Query=SELECT DeviceName, Manufacturer, DeviceDescriptor FROM chassisObjects
Sort=DeviceName

[Column1]
Heading=Key
Field=DeviceName
Width=4

[Column2]
Heading=Maker
Field=Manufacturer
Width=10

[Column3]
Heading=Description
Field=DeviceDescriptor
Width=12
)";

// Adds to the base fixture a report with narrow columns, a preview surface and ways to replace the
// devices. Most tests write devices, run the preview and read back the rows that were drawn, with
// their pages, positions and lines.
class LongValuesTest : public ReportEngineTest {
protected:
    void SetUp() override {
        // The base fixture must be set up first: it creates the database and also names its own
        // report, which the next line replaces.
        ReportEngineTest::SetUp();
        engine.reportFile = writeReport("long.rpt", kLongValuesReport);
        engine.previewSurface = [this]() -> PrintSurface & { return surface; };
        surface.usePdfFile({});
    }

    // The devices of the export: name, manufacturer, description and (where given) category
    // of each.
    void writeDevices(const QList<QVariantList> &devices) {
        // The devices given here replace those in the table, including the three from the base
        // fixture. One transaction around the inserts keeps SQLite from committing every row to
        // disk separately, which matters with hundreds of rows.
        const dao::ConnectionPtr conn = dao::openConnection(data, false);
        conn->execute("BEGIN");
        conn->execute("DELETE FROM chassisObjects");
        for (QVariantList device : devices) {
            // Pads a device given without a category with a null value, so that there is one value
            // for each of the four placeholders. The loop takes its devices by value to allow
            // this.
            device.resize(4);
            dao::Statement(conn, "INSERT INTO chassisObjects (DeviceName, Manufacturer, DeviceDescriptor, "
                                 "DeviceCategory) VALUES (?, ?, ?, ?)")
                .run(device);
        }
        conn->execute("COMMIT");
        conn->close();
    }

    // How many rows of one line a page holds, in this machine's fonts.
    qsizetype rowsPerPage() {
        // Draws 200 one-line rows and counts those on the first page. The answer is right only if
        // 200 rows overflow a page, so callers check it against a limit well below that. This
        // replaces the devices and runs the current report: call it before writing a test's own
        // devices or changing the report.
        QList<QVariantList> devices;
        for (int i = 0; i < 200; ++i)
            devices.append({key(i), "Kestrel", "Pentium"});
        writeDevices(devices);
        const QList<kvtest::DrawnRow> rows = previewRows();
        return std::count_if(rows.cbegin(), rows.cend(),
                             [](const kvtest::DrawnRow &row) { return row.page == 0; });
    }

    // Works for reports whose columns are headed Key, Maker and Description, as the drawn texts
    // are sorted into rows and cells by those headings. It runs whatever report and devices are
    // set at the time.
    QList<kvtest::DrawnRow> previewRows() {
        engine.destination = toWindow;
        engine.run();
        return kvtest::drawnRows(surface.document(), "Key", {"Maker", "Description"});
    }

    // Three digits with leading zeros, as in R007 for 7, make the report's sort by name follow the
    // numbers. The result is four characters, just the width of the Key column, so a key does not
    // wrap for numbers up to 999.
    static QString key(int n) { return QStringLiteral("R%1").arg(n, 3, 10, QChar(u'0')); }
    // Lines as a test failure shows them.
    static std::string shown(const QStringList &lines) { return lines.join(u'|').toStdString(); }

    // One surface takes the pages of successive runs in a test. The counts of drawn rows rely on a
    // run replacing the pages of the one before, not adding to them.
    PrintSurface surface;
};

// Maker is 10 characters wide and Description 12. Lines break at blanks, which are dropped, or
// after a hyphen, which stays on the upper line. A word too long for the column starts on a new
// line and is cut at the width: the 26 characters of Pentium133notebookcomputer become 12, 12 and
// 2. A line break within the value is kept.
TEST_F(LongValuesTest, AValueWiderThanItsColumnGoesOnToFurtherLinesOfItsRow) {
    const struct {
        const char *why;
        QVariant maker, description;
        QStringList makerLines, descriptionLines;
    } cases[] = {
        {"exactly the width", "Kestrel Co", QVariant(), {"Kestrel Co"}, {}},
        {"one longer, unbroken", "KestrelComp", "Pentium 133", {"KestrelCom", "p"}, {"Pentium 133"}},
        {"one longer, two words",
         "Kestrel Com",
         "Pentium 133 notebook",
         {"Kestrel", "Com"},
         {"Pentium 133", "notebook"}},
        {"a word longer than the column",
         "Corvel Networks",
         "Pentium133notebookcomputer",
         {"Corvel", "Networks"},
         {"Pentium133no", "tebookcomput", "er"}},
        {"a long word after a short one, a hyphen",
         "Allied-Telesyn",
         "notebook ABCDEFGHIJKLMNOPQ",
         {"Allied-", "Telesyn"},
         {"notebook", "ABCDEFGHIJKL", "MNOPQ"}},
        {"blanks at the break, lines of the value's own",
         "Corvel   Networks",
         "line one\nline two",
         {"Corvel", "Networks"},
         {"line one", "line two"}},
        {"a long manufacturer and a long description",
         "Kestrel Computing Corporation",
         "Pentium 133 notebook computer with docking station",
         {"Kestrel", "Computing", "Corporatio", "n"},
         {"Pentium 133", "notebook", "computer", "with docking", "station"}},
        {"the row after a wrapped one", "Kestrel", "Pentium", {"Kestrel"}, {"Pentium"}},
    };
    QList<QVariantList> devices;
    for (int i = 0; i < int(std::size(cases)); ++i)
        devices.append({key(i), cases[i].maker, cases[i].description});
    writeDevices(devices);
    const QList<kvtest::DrawnRow> rows = previewRows();
    // The rows are read by index from here on, so a different count ends the test. The keys rise
    // with the case number, so row i belongs to case i.
    ASSERT_EQ(rows.size(), qsizetype(std::size(cases)));
    // The first row takes one line: the next starts a line below it.
    const double lineHeight = rows[1].top - rows[0].top;
    ASSERT_GT(lineHeight, 0);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.why);
        const kvtest::DrawnRow &row = rows[i];
        EXPECT_EQ(row.key, key(i));
        EXPECT_EQ(shown(row.lines("Maker")), shown(c.makerLines));
        EXPECT_EQ(shown(row.lines("Description")), shown(c.descriptionLines));
        // The cases take 19 lines between them, few enough for the first page. Positions can
        // therefore be compared directly, without a page break in between.
        EXPECT_EQ(row.pages, QSet<int>{0});
        // Each further line a line below the one before; the next row below the last.
        for (const QString &heading : {QStringLiteral("Maker"), QStringLiteral("Description")}) {
            const QList<kvtest::DrawnText> lines = row.cells.value(heading);
            for (int n = 0; n < lines.size(); ++n)
                EXPECT_NEAR(lines[n].y, row.top + n * lineHeight, 0.01) << heading.toStdString() << n;
        }
        // A row is as tall as its tallest cell, and at least one line even where a cell is empty.
        // The long manufacturer takes 4 lines and its description 5, so the next row starts 5
        // lines further down.
        const qsizetype height = std::max({qsizetype(1), c.makerLines.size(), c.descriptionLines.size()});
        if (i + 1 < rows.size()) {
            EXPECT_NEAR(rows[i + 1].top, row.top + height * lineHeight, 0.01);
        }
    }
}

TEST_F(LongValuesTest, ARowThatWrapsAtAPageBottomGoesWholeToTheNextPage) {
    const qsizetype perPage = rowsPerPage();
    ASSERT_GT(perPage, 5);
    // Confirms that the 200 rows used for measuring did overflow the first page, without which
    // perPage would not be the capacity of a page.
    ASSERT_LT(perPage, 150);

    // A page of one-line rows but the last line, then a row of three lines, then a row
    // taller than a page, which alone is parted between pages.
    QStringList tall;
    // Each word has ten characters, so two with a blank between them need 21 and cannot share a
    // line of 12: one word makes one line. With 40 lines to a page this gives 60, a page and a
    // half. The changing last digit shows up lines that are lost or out of order.
    for (qsizetype n = 0; n < perPage + perPage / 2; ++n)
        tall.append(QStringLiteral("abcdefghi%1").arg(n % 10));
    QList<QVariantList> devices;
    for (int i = 0; i < perPage - 1; ++i)
        devices.append({key(i), "Kestrel", "Pentium"});
    // One line is left on the first page, while this row needs three: its maker wraps to two lines
    // and its description to three.
    devices.append({key(perPage - 1), "Kestrel Computing", "Pentium 133 notebook computer"});
    devices.append({key(perPage), "Kestrel", "Pentium"});
    devices.append({key(perPage + 1), "Corvel", tall.join(u' ')});
    devices.append({key(perPage + 2), "Allied", "Telesyn"});
    writeDevices(devices);
    const QList<kvtest::DrawnRow> rows = previewRows();
    ASSERT_EQ(rows.size(), perPage + 3);
    for (qsizetype i = 0; i < perPage - 1; ++i)
        EXPECT_EQ(rows[i].page, 0) << i;
    const kvtest::DrawnRow &wrapped = rows[perPage - 1];
    EXPECT_EQ(wrapped.page, 1);
    EXPECT_EQ(wrapped.pages, QSet<int>{1});
    EXPECT_EQ(wrapped.top, rows[0].top); // at the top of the page, below the headings
    EXPECT_EQ(shown(wrapped.lines("Maker")), "Kestrel|Computing");
    EXPECT_EQ(shown(wrapped.lines("Description")), "Pentium 133|notebook|computer");
    // The short row follows the moved one on the same page, so moving a row does not start a page
    // for it alone.
    EXPECT_EQ(rows[perPage].page, 1);

    const kvtest::DrawnRow &taller = rows[perPage + 1];
    EXPECT_EQ(shown(taller.lines("Description")), shown(tall));
    // Where the tall row begins is left open; it only has to be spread over two pages or more with
    // none of its lines missing.
    EXPECT_GE(taller.pages.size(), 2);
    const kvtest::DrawnRow &last = rows[perPage + 2];
    EXPECT_EQ(shown(last.lines("Maker")), "Allied");
    EXPECT_EQ(last.page, surface.pageCount() - 1);
    // The row after the tall one goes on below its last lines, on the same page, and not on a page
    // of its own.
    EXPECT_TRUE(taller.pages.contains(last.page));
}

TEST_F(LongValuesTest, AGroupHeadingGoesToTheNextPageWithItsWrappedFirstRow) {
    // Measured while the report without groups is still set, so the number counts plain rows with
    // no group heading among them.
    const qsizetype perPage = rowsPerPage();
    ASSERT_GT(perPage, 8);
    // The grouped report is made from the ungrouped one. The query has to return DeviceCategory as
    // well, since the group goes by that field, and the group section may follow the columns.
    engine.reportFile =
        writeReport("grouped.rpt", QByteArray(kLongValuesReport)
                                       .replace("SELECT DeviceName", "SELECT DeviceCategory, DeviceName")
                                       .append("\n[Group]\nField=DeviceCategory\nHeading=Category: %1\n"));
    // A heading takes a line and a half: the first group leaves three and a half to four and
    // a half lines, room for the second's heading and a line, not for its row of three.
    QList<QVariantList> devices;
    for (int i = 0; i < perPage - 5; ++i)
        devices.append({key(i), "Kestrel", "Pentium", "A"});
    devices.append({key(perPage), "Kestrel Computing", "Pentium 133 notebook computer", "B"});
    devices.append({key(perPage + 1), "Corvel", "Pentium", "B"});
    writeDevices(devices);
    const QList<kvtest::DrawnRow> rows = previewRows();
    // The drawn rows include the two group headings: one for A, its perPage - 5 devices, one for B
    // and its two devices. With 40 rows to a page that is 39, and the heading of B is at index 36,
    // right after the last device of A at 35.
    ASSERT_EQ(rows.size(), perPage - 5 + 4);
    const kvtest::DrawnRow &heading = rows[perPage - 5 + 1];
    EXPECT_EQ(heading.key, "Category: B");
    EXPECT_EQ(rows[perPage - 5].page, 0);
    // The heading would have fitted on the first page by itself. It moves because its group's
    // first row does not fit below it, and a heading must not stand at the foot of a page without
    // a row.
    EXPECT_EQ(heading.page, 1);
    const kvtest::DrawnRow &first = rows[perPage - 5 + 2];
    EXPECT_EQ(first.page, 1);
    EXPECT_EQ(shown(first.lines("Description")), "Pentium 133|notebook|computer");
}

TEST_F(LongValuesTest, EveryPrintFileCarriesTheWholeValue) {
    writeDevices(
        {{"R1", "Kestrel Computing Corporation", "Pentium 133 notebook computer with docking station"},
         {"R2", "Corvel Networks", "Allied Telesyn hub"}});
    // These types do not wrap, so each value must be found in one piece. The text format does wrap
    // at the column width and is compared line by line further down.
    for (const int type : {CommaSeparated, TabSeparated, DifFormat, TabSeparatedText}) {
        SCOPED_TRACE(type);
        const QByteArray file = printToFile(type);
        for (const char *value :
             {"Kestrel Computing Corporation", "Pentium 133 notebook computer with docking station",
              "Corvel Networks", "Allied Telesyn hub"})
            EXPECT_TRUE(file.contains(value)) << value << " in " << file.toStdString();
    }
    // The printed pages as text: each value on the lines of its row, within its column.
    EXPECT_EQ(printToFile(TextFormat).toStdString(), "Long Values\n\n"
                                                     "Key  Maker      Description\n"
                                                     "---- ---------- ------------\n"
                                                     "R1   Kestrel    Pentium 133\n"
                                                     "     Computing  notebook\n"
                                                     "     Corporatio computer\n"
                                                     "     n          with docking\n"
                                                     "                station\n"
                                                     "R2   Corvel     Allied\n"
                                                     "     Networks   Telesyn hub\n");
}

// A text page holds 56 lines below its title and headings.
TEST_F(LongValuesTest, TextFormatKeepsAWrappedRowOnOnePage) {
    QList<QVariantList> devices;
    // Fifty-five rows of one line leave one of the 56 free. The last device needs three, so the
    // whole row has to go to the second page and the free line stays empty.
    for (int i = 0; i < 55; ++i)
        devices.append({key(i), "Kestrel", "Pentium"});
    devices.append({key(55), "Kestrel", "Pentium 133 notebook computer"});
    writeDevices(devices);
    // Pages are parted by a form feed. Exactly two pieces also means that none follows the last
    // page, as that would add an empty third piece.
    const QList<QByteArray> pages = printToFile(TextFormat).split('\f');
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].endsWith("R054 Kestrel    Pentium\n"));
    EXPECT_TRUE(pages[1].endsWith("R055 Kestrel    Pentium 133\n"
                                  "                notebook\n"
                                  "                computer\n"))
        << pages[1].toStdString();
}

// Short words in a column one character wide, a word a line, beside a key column as wide as
// a column may be, so that each line of Text Format is wide too.
const char kWordsReport[] = R"([Report]
Title=Words
Query=SELECT DeviceName, DeviceDescriptor FROM chassisObjects

[Column1]
Heading=Key
Field=DeviceName
Width=200

[Column2]
Heading=Words
Field=DeviceDescriptor
Width=1
)";

// Two characters for each word, so that ten million words are a string of twenty million
// characters. The blank at the end makes no line of its own.
QString words(qint64 count) {
    return QStringLiteral("a ").repeated(count);
}

// A value of modest size can wrap into far more lines than memory holds. The test runs it against
// the preview, the printer and the text format, and expects each to refuse it before any output is
// begun.
TEST_F(LongValuesTest, AValueOfTenMillionWordsInANarrowColumnIsRefusedBeforeItFillsTheMemory) {
    engine.reportFile = writeReport("words.rpt", kWordsReport);
    writeDevices({{"R1", QVariant(), words(10'000'000)}});
    PrintSurface printer;
    printer.usePdfFile(dir.filePath("words.pdf"));
    engine.printerSurface = [&] { return &printer; };
    engine.printFileType = TextFormat;
    engine.printFile = dir.filePath("words.txt");
    // Measured only after the value has been written to the database, so that building it does not
    // count. The peak is reset first; what it rises to above the level taken next is the cost of
    // the three runs.
    kvtest::resetPeakResident();
    const double before = kvtest::residentMegabytes();
    const struct {
        const char *output;
        int destination;
    } cases[] = {{"preview", toWindow}, {"printer", toPrinter}, {"Text Format", toFile}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output);
        engine.destination = c.destination;
        const auto [number, text] = failure();
        EXPECT_EQ(number, vb::Err::OutOfMemory);
        EXPECT_EQ(engine.lastErrorNumber(), 0);
        EXPECT_TRUE(text.contains("words.rpt")) << text.toStdString();
        EXPECT_TRUE(text.contains("more lines than a report can hold")) << text.toStdString();
        EXPECT_FALSE(text.endsWith(u'.')) << "the failure box ends the sentence";
    }
    // Ten million lines would take gigabytes; the refusal holds a few times the value.
    EXPECT_LT(kvtest::peakResidentMegabytes() - before, 256);
    // Nothing was begun on any of the three outputs: no page in the preview, no open document or
    // PDF for the printer, no text file.
    EXPECT_EQ(surface.pageCount(), 0);
    EXPECT_FALSE(printer.isDocumentOpen());
    EXPECT_FALSE(QFile::exists(dir.filePath("words.pdf")));
    EXPECT_FALSE(QFile::exists(engine.printFile));
}

TEST_F(LongValuesTest, AValueThatWrapsJustInsideTheBoundStillRuns) {
    engine.reportFile = writeReport("words.rpt", kWordsReport);
    // The bound is in bytes, so dividing it by the bytes of one line gives how many lines a value
    // may add beyond its first. If the division came to 10, a value of 11 words would run and one
    // of 12 would be refused. The wide key column makes the lines long, which keeps the number of
    // words needed small.
    const qint64 further = kReportWrapBytes / textFormatLineBytes(readReportFile(engine.reportFile).columns);
    writeDevices({{"R1", QVariant(), words(further + 1)}});
    // The word column is the last one, so each wrapped line ends in the single letter and a line
    // end, and counting those counts the lines.
    EXPECT_EQ(printToFile(TextFormat).count("a\n"), further + 1);

    // Without this the second run would be refused for the existing file, not for its size, and
    // the last check would find the file of the first run.
    QFile::remove(engine.printFile);
    writeDevices({{"R1", QVariant(), words(further + 2)}});
    EXPECT_EQ(failure().first, vb::Err::OutOfMemory);
    EXPECT_FALSE(QFile::exists(engine.printFile));
}

// The pages draw the column headings again on each page, and measure a group's first row
// before its heading: each is held to the bound as the rows are.
TEST_F(LongValuesTest, HeadingsAndAGroupsFirstRowThatWrapPastTheBoundAreRefused) {
    // In a column one character wide this unbroken heading wraps into 600,000 lines, while the
    // value below it takes just two. So it is the heading that passes the bound.
    const QByteArray longHeading(600'000, 'a');
    const struct {
        const char *why;
        QByteArray report;
        QString words;
    } cases[] = {
        {"a column heading", QByteArray(kWordsReport).replace("Heading=Words", "Heading=" + longHeading),
         "a b"},
        {"a group's first row",
         QByteArray(kWordsReport)
             .replace("SELECT DeviceName", "SELECT DeviceCategory, DeviceName")
             .append("\n[Group]\nField=DeviceCategory\nHeading=Category: %1\n"),
         words(600'000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        engine.reportFile = writeReport("words.rpt", c.report);
        // The category is given here because the second report groups by it; the first does not
        // read it.
        writeDevices({{"R1", QVariant(), c.words, "Hub"}});
        const auto [number, text] = failure();
        EXPECT_EQ(number, vb::Err::OutOfMemory);
        EXPECT_TRUE(text.contains("more lines than a report can hold")) << text.toStdString();
        // The refusal comes while heights are being measured, before the first page is started on
        // the surface.
        EXPECT_EQ(surface.pageCount(), 0);
    }
}

// Needs neither database nor engine, so it does without the fixture. An empty value shows as
// nothing in a text column but as N in a yes/no column. Money keeps two decimals and thousands
// commas, while Number rounds to two decimals and drops needless zeros: 12.345 gives 12.35 and
// 12.0 gives 12. Text that holds a number is formatted as one, and text that is no date passes
// through a date column unchanged.
TEST(ReportValueFormat, ValuesShowAsTheirColumnSays) {
    const struct {
        QVariant value;
        ReportFormat format;
        const char *shown;
    } cases[] = {
        {QVariant(), ReportFormat::Text, ""},
        {QVariant(), ReportFormat::YesNo, "N"},
        {qint64(1), ReportFormat::YesNo, "Y"},
        {qint64(0), ReportFormat::YesNo, "N"},
        {1234567.891, ReportFormat::Money, "1,234,567.89"},
        {12.0, ReportFormat::Number, "12"},
        {12.345, ReportFormat::Number, "12.35"},
        {2.6, ReportFormat::Integer, "3"},
        {45000.0, ReportFormat::Date, "2023-03-15"},
        {QString("n/a"), ReportFormat::Date, "n/a"},
        {QString("7"), ReportFormat::Money, "7.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(formatReportValue(c.value, c.format), QString::fromUtf8(c.shown));
    }
}

} // namespace
} // namespace print
