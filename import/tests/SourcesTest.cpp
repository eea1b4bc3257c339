// SourcesTest.cpp - screens 1 to 4 with each of the nine source types, and the sources'
// edge cases: the table list, wide tables, comma counting, line ends, files that are no
// text, damaged and refused sources, refused values, nulls, names from other alphabets,
// stored definitions, and the working files of a text source.
#include "foundation/modResource.h"
#include "import/SourceTypes.h"
#include "import/tests/ImportFixture.h"
#include "platform/dao/sources/tests/BiffWriter.h"
#include "platform/dao/sources/tests/DbfWriter.h"
#include "platform/dao/sources/tests/JetWriter.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvimport::test {
namespace {

const QVariant N; // Null

// The tests drive the wizard's own handlers: write lays down a source file, toScreenThree picks
// its type and file and gives back the screen reached, map ties a listed field to a property, and
// NextButton_Click reads the records into the device grid. A result of 3 means the source was
// taken to the field screen, and 2 means the wizard went back to the choice of source.
class SourcesTest : public WizardTest {
protected:
    // The name may hold a folder, as in type3/..., to keep sources apart. Loops that write one
    // name again, such as wide.txt, count on the new bytes replacing the old.
    QString write(const QString &name, const QByteArray &bytes) {
        const QString path = installation->data(name);
        kvtest::writeFile(path, bytes);
        return path;
    }
    // Maps name, X, Y, date and price of the devices and reads them into the device grid.
    void mapDevicesAndRead(const QStringList &fields) {
        // The numbers given to map are not device grid columns. Property 3 lands in column 6, 1 in
        // column 1, 2 in column 2, 6 in column 21 and 7 in column 23, so a test has to map by one
        // number and check by the other.
        map(fields[0], 3);
        map(fields[1], 1);
        map(fields[2], 2);
        map(fields[3], 6);
        map(fields[4], 7);
        wizard->NextButton_Click();
    }
};

TEST_F(SourcesTest, EachSourceTypeFillsTheDeviceGrid) {
    // One wizard serves all the types in turn, so each round has to end on screen 1, where
    // toScreenThree can start again.
    for (int type = 0; type < kSourceTypeCount; ++type) {
        SCOPED_TRACE(type);
        // Each type gets a folder of its own because, for sources other than Access, Excel and
        // text, the folder is the database, and another type's files would otherwise lie in the
        // same one.
        const QString path = write(QStringLiteral("type%1/").arg(type) + fileNameOf(type), devicesFile(type));
        ASSERT_EQ(toScreenThree(type, path), 3);
        EXPECT_EQ(ui.dialogs.last().title, kv::GetResString(sourceType(type)->dialog.title));
        QStringList fields = {"Name", "X", "Y", "Bought", "Price"};
        // A database or workbook can hold several tables, so the list shows tables first and turns
        // to fields on a click. The table is looked up by name, as its place in the list depends
        // on what else the file holds.
        if (type == srcAccess || type == srcExcel) {
            EXPECT_TRUE(wizard->listShowsTables);
            EXPECT_EQ(wizard->view.Label3.caption, "Database Tables");
            wizard->List2_Click(int(wizard->view.List2.items.indexOf("Devices")));
            EXPECT_EQ(wizard->view.Label3.caption, "Fields in Devices");
        } else if (type == srcText) {
            // A text source is described with ColNameHeader=False, so its columns get made-up
            // names and its first line is read as a device.
            fields = {"Column_1", "Column_2", "Column_3", "Column_4", "Column_5"};
        } else {
            fields = {"NAME", "X", "Y", "BOUGHT", "PRICE"};
            EXPECT_EQ(wizard->view.Label3.caption, "Fields in inventory");
            EXPECT_EQ(wizard->importDatabase.Name(), QFileInfo(path).path()); // the folder, no trailing "/"
            EXPECT_EQ(wizard->importDatabase.Connect(), ReturnDBString(type));
        }
        ASSERT_FALSE(wizard->listShowsTables);
        EXPECT_EQ(wizard->view.List2.items, fields);
        mapDevicesAndRead(fields);
        ASSERT_EQ(wizard->currentScreen, 4) << installation->prompts().join("\n").toStdString();
        // The third device, Bare, has nothing but a name. Its nulls must come out as empty cells,
        // not as 0 or a default date.
        EXPECT_EQ(deviceColumn(6), QStringList({"Hub", "Router", "Bare"}));
        EXPECT_EQ(deviceColumn(1), QStringList({"100", "300", ""}));
        EXPECT_EQ(deviceColumn(2), QStringList({"200", "400.5", ""}));
        // Dates come out month first and without leading zeros, and prices without padding: 19.5,
        // not 19.50.
        EXPECT_EQ(deviceColumn(21), QStringList({"2/15/1999", "11/2/2003", ""}));
        EXPECT_EQ(deviceColumn(23), QStringList({"19.5", "1250", ""}));
        // No field was mapped to column 0, so reading must leave it empty in every row.
        EXPECT_EQ(deviceColumn(0), QStringList({"", "", ""}));
        EXPECT_TRUE(installation->prompts().isEmpty());
        // Three steps back lead from screen 4 to screen 1.
        for (int i = 0; i < 3; ++i)
            wizard->Previous_Click();
        ASSERT_EQ(wizard->currentScreen, 1);
    }
}

TEST_F(SourcesTest, SystemTablesAreLeftOutByExactCase) {
    ASSERT_EQ(toScreenThree(srcAccess, write("db.mdb", devicesFile(srcAccess))), 3);
    // The filter for system tables compares case: msysLowerCase stays in the list, where a filter
    // blind to case would hide it.
    EXPECT_EQ(wizard->view.List2.items, QStringList({"Devices", "msysLowerCase"}));
}

TEST_F(SourcesTest, WideTablesListTheirFirst200Fields) {
    struct Case {
        int columns;
        bool message;
    } cases[] = {{199, false}, {200, true}, {250, true}};
    // Prompts pile up over the rounds, so the 199 case, which expects no message, has to run
    // before the others. The message starts at 200 columns, where all of them are still listed.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.columns);
        QStringList values;
        // Column n holds the number n, so the value read back tells which column it came from.
        for (int i = 1; i <= c.columns; ++i)
            values.append(QString::number(i));
        ASSERT_EQ(toScreenThree(srcText, write("wide.txt", csvLines({values.join(',')}))), 3);
        EXPECT_EQ(wizard->numOfFields, c.columns);
        EXPECT_EQ(wizard->view.List2.items.size(), std::min(c.columns, 200));
        EXPECT_EQ(wizard->view.List2.items.last(), QStringLiteral("Column_%1").arg(std::min(c.columns, 200)));
        EXPECT_EQ(installation->prompts().contains(
                      "Import Field Lists are currently limited to the first 200 fields!"),
                  c.message);
        const int lastListed = std::min(c.columns, 200);
        // Fields count from 0: with 250 columns the last one listed is field 199, Column_200, and
        // the grid must show 200.
        map(lastListed - 1, 3); // the last field listed maps and reads
        wizard->NextButton_Click();
        ASSERT_EQ(wizard->currentScreen, 4);
        EXPECT_EQ(deviceColumn(6), QStringList({QString::number(lastListed)}));
        wizard->Previous_Click();
        wizard->Previous_Click();
        wizard->Previous_Click();
    }
}

TEST_F(SourcesTest, CommasDecideTheColumnsOfATextFile) {
    // The second line holds four values but five columns are made: its four commas, the quoted one
    // included, plus one. Counting this way can give a column too many but never one too few.
    const QString path = write("commas.txt", csvLines({"a,b", "\"c,d\",e,f,g", "h"}, "\n"));
    ASSERT_EQ(toScreenThree(srcText, path), 3);
    EXPECT_EQ(wizard->view.List2.items.size(), 5); // the quoted comma counts
    EXPECT_EQ(wizard->numOfRowsInFile, 3);
    map(0, 3);
    map(1, 4);
    wizard->NextButton_Click();
    ASSERT_EQ(wizard->currentScreen, 4);
    // The reader does honour the quotes, so "c,d" is one value and e falls into the second column.
    // The short record h gives null there, shown as an empty cell.
    EXPECT_EQ(deviceColumn(6), QStringList({"a", "c,d", "h"}));
    EXPECT_EQ(deviceColumn(7), QStringList({"b", "e", ""}));
    const QString schema = kvtest::readFile(wizard->workFolder().schemaPath());
    // MaxScanRows is the number of records counted, here 3. The end of the file is checked as
    // well, to show that no sixth column follows.
    EXPECT_TRUE(
        schema.startsWith("[j456123.txt]\nColNameHeader=False\nFormat=Delimited(,)\nMaxScanRows=3\n"));
    EXPECT_TRUE(schema.endsWith("Col5=Column_5 Char\n"));
}

TEST_F(SourcesTest, EveryLineEndEndsARecord) {
    struct Case {
        const char *name, *lineEnd;
    } cases[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same file name is written again with other line ends, so each round also shows that
        // nothing of the previous copy or its description is left in use.
        ASSERT_EQ(toScreenThree(srcText, write("ends.txt", csvLines({"a,1", "b,2", "c,3"}, c.lineEnd))), 3);
        EXPECT_EQ(wizard->numOfRowsInFile, 3);
        EXPECT_EQ(wizard->view.List2.items.size(), 2);
        map(0, 3);
        wizard->NextButton_Click();
        ASSERT_EQ(wizard->currentScreen, 4);
        EXPECT_EQ(deviceColumn(6), QStringList({"a", "b", "c"}));
        wizard->Previous_Click();
        wizard->Previous_Click();
        wizard->Previous_Click();
    }
}

// A quoted value may hold a line end: the record is one device, and the next record is
// the next device, not the value's second line failing its checks.
TEST_F(SourcesTest, AQuotedLineEndStaysInItsValue) {
    const QString path = write("quoted.csv", "\"ProCurve\r\nline two\",100\r\nHub,200\r\n");
    ASSERT_EQ(toScreenThree(srcText, path), 3);
    // The file has three physical lines but two records, since the CR LF inside the quotes belongs
    // to the value. The grid must keep both of its characters.
    EXPECT_EQ(wizard->numOfRowsInFile, 2);
    EXPECT_EQ(wizard->view.List2.items.size(), 2);
    map(0, 3);
    map(1, 5);
    wizard->NextButton_Click();
    ASSERT_EQ(wizard->currentScreen, 4) << installation->prompts().join("\n").toStdString();
    EXPECT_EQ(deviceColumn(6), QStringList({"ProCurve\r\nline two", "Hub"}));
    EXPECT_EQ(deviceColumn(9), QStringList({"100", "200"}));
    EXPECT_TRUE(installation->prompts().isEmpty());
}

// More columns than a table holds: the analysis refuses the file as the reader would,
// and the wizard goes back with its message.
TEST_F(SourcesTest, AFileWiderThanATableGoesBack) {
    const QString path =
        write("wide.csv", "a" + QByteArray(60000, ',') + "\n" + QByteArray("a\n").repeated(1000));
    EXPECT_EQ(toScreenThree(srcText, path), 2);
    EXPECT_EQ(
        installation->prompts(),
        QStringList({"Error Analyzing Text File wide.csv. Please make sure that this is a comma delimited "
                     "text file."}));
}

TEST_F(SourcesTest, TextFilesBeyond32767LinesAreReadWhole) {
    QByteArray bytes;
    // 33000 lies above 32767, the largest signed 16-bit number, so a row counter of that size
    // would overflow before the end.
    for (int i = 1; i <= 33000; ++i)
        bytes += "dev" + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
    ASSERT_EQ(toScreenThree(srcText, write("long.txt", bytes)), 3);
    map(0, 3);
    // Choosing and analysing the file may have shown progress too. Clearing the list here makes
    // its first entry belong to the read.
    ui.progress.clear();
    const int eventsBefore = ui.eventRuns;
    wizard->NextButton_Click();
    ASSERT_EQ(wizard->currentScreen, 4);
    // The grid has one heading row above the devices, so 33000 records make 33001 rows and the
    // last device stands in row 33000.
    EXPECT_EQ(wizard->deviceGrid().grid().rows(), 33001);
    EXPECT_EQ(wizard->deviceGrid().grid().text(33000, 6), "dev33000");
    // The long read shows how far it has come, lets the window paint, and ends the showing.
    EXPECT_GT(ui.eventRuns, eventsBefore);
    ASSERT_GE(ui.progress.size(), 2);
    EXPECT_EQ(ui.progress.first(), (QPair<qsizetype, qsizetype>(0, 33000)));
    EXPECT_EQ(ui.progress.last(), (QPair<qsizetype, qsizetype>(0, 0)));
}

TEST_F(SourcesTest, AFileThatIsNoTextGoesBackWithItsMessage) {
    // The length 16 has to be given: the bytes hold zeros, and without it the array would end at
    // the first of them, after 8 bytes.
    const QString path = write("picture.txt", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    EXPECT_EQ(toScreenThree(srcText, path), 2);
    EXPECT_EQ(
        installation->prompts(),
        QStringList({"Error Analyzing Text File picture.txt. Please make sure that this is a comma delimited "
                     "text file."}));
}

TEST_F(SourcesTest, ASourceThatDoesNotOpenShowsItsText) {
    struct Case {
        int type;
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {srcAccess, "not.mdb", "SQLite format 3\0 this is no Access file at all"},
        {srcExcel, "not.xls", "Name,X\nHub,1\n"},
        {3, "cut.dbf", devicesFile(3).left(40)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = int(installation->prompts().size());
        // A database or workbook that fails to open leaves the wizard on screen 3, unlike a text
        // file that fails its analysis, which sends it back to screen 2. Next is disabled there,
        // so going back is what remains.
        EXPECT_EQ(toScreenThree(c.type, write(c.name, c.bytes)), 3);
        // Prompts of earlier rounds are still in the list, so the count is compared with the one
        // taken before: exactly one new message for each source.
        ASSERT_EQ(installation->prompts().size(), before + 1);
        EXPECT_FALSE(installation->prompts().last().isEmpty());
        EXPECT_EQ(installation->answers.last().title, "Import");
        EXPECT_FALSE(wizard->view.NextButton.enabled);
        EXPECT_TRUE(wizard->listShowsTables); // nothing to drag from the list
        EXPECT_FALSE(wizard->list2_MouseDown(1));
        wizard->Previous_Click();
        wizard->Previous_Click();
    }
}

TEST_F(SourcesTest, AMissingFileOnScreenThreeGoesBack) {
    EXPECT_EQ(toScreenThree(srcText, installation->data("gone.txt")), 2);
    // Error 53 is Visual Basic's "File not found". It is looked for in the log, as this test
    // expects no certain prompt.
    EXPECT_TRUE(installation->log.filter("IMPORT: error #53").size() > 0);
}

TEST_F(SourcesTest, ARefusedValueStopsTheReadAndKeepsWhatWasRead) {
    const QString path = write("bad.txt", csvLines({"Hub,1,2", "Router,12a,4", "Switch,5,6"}));
    ASSERT_EQ(toScreenThree(srcText, path), 3);
    map(0, 3);
    map(1, 1);
    map(2, 2);
    wizard->NextButton_Click();
    EXPECT_EQ(wizard->currentScreen, 3);
    EXPECT_EQ(installation->prompts(),
              QStringList(
                  {"12a is not a valid value for X, cannot continue import. Please correct field mapping and "
                   "retry."}));
    // Fields are read in field order: the name of the refused record came first.
    EXPECT_EQ(deviceColumn(6), QStringList({"Hub", "Router", ""}));
    EXPECT_EQ(deviceColumn(1), QStringList({"1", "", ""}));
}

TEST_F(SourcesTest, NullsStayEmptyAndPassUnchecked) {
    const QString path = write("nulls.txt", csvLines({"Hub,,", ",7,"}));
    ASSERT_EQ(toScreenThree(srcText, path), 3);
    map(0, 3);
    map(1, 1);
    map(2, 2);
    // Field 2 is now mapped to two properties, Y and the date. It is null in both records, and an
    // empty text put through the number or date check would be refused.
    map(2, 6); // a date column
    wizard->NextButton_Click();
    ASSERT_EQ(wizard->currentScreen, 4);
    EXPECT_EQ(deviceColumn(6), QStringList({"Hub", ""}));
    EXPECT_EQ(deviceColumn(1), QStringList({"", "7"}));
    EXPECT_EQ(deviceColumn(21), QStringList({"", ""}));
    EXPECT_TRUE(installation->prompts().isEmpty());
}

TEST_F(SourcesTest, NamesWithQuotesBlanksAndOtherAlphabets) {
    const QString text =
        write(QString::fromUtf8("my \"best\" Geräte 日本.txt"), csvLines({QString::fromUtf8("Hüb 日本,1")}));
    ASSERT_EQ(toScreenThree(srcText, text), 3);
    // The caption shows the name of the file chosen, not that of the working copy the wizard
    // reads.
    EXPECT_EQ(wizard->view.Label3.caption, QString::fromUtf8("Fields in my \"best\" Geräte 日本.txt"));
    map(0, 3);
    wizard->NextButton_Click();
    ASSERT_EQ(wizard->currentScreen, 4);
    EXPECT_EQ(deviceColumn(6), QStringList({QString::fromUtf8("Hüb 日本")}));
    for (int i = 0; i < 3; ++i)
        wizard->Previous_Click();

    // Both the path and the sheet name hold an apostrophe, which would end a name early wherever
    // it is quoted with one. The first row of the sheet gives the field names, the second the one
    // record.
    const QString workbook =
        write(QString::fromUtf8("it's a book.xls"),
              sourcetest::biff5Workbook(
                  {{QString::fromUtf8("Geräte 'A'"), {{QString::fromUtf8("Größe"), "Name"}, {12, "x"}}}}));
    ASSERT_EQ(toScreenThree(srcExcel, workbook), 3);
    EXPECT_EQ(wizard->view.List2.items, QStringList({QString::fromUtf8("Geräte 'A'")}));
    wizard->List2_Click(0);
    EXPECT_EQ(wizard->view.List2.items, QStringList({QString::fromUtf8("Größe"), "Name"}));
    map(QString::fromUtf8("Größe"), 22);
    wizard->NextButton_Click();
    ASSERT_EQ(wizard->currentScreen, 4);
    EXPECT_EQ(deviceColumn(33), QStringList({"12"}));
}

TEST_F(SourcesTest, AStoredDefinitionFindsItsTableWithoutRegardToCase) {
    const QString path = write("stored.mdb", devicesFile(srcAccess));
    // The fields a stored definition would fill are set by hand, before the screens are set up.
    // SetupScreenThree then opens the source from them.
    wizard->usingStoredDefinition = true;
    wizard->globalImportType = srcAccess;
    wizard->importDatabasePath = path;
    wizard->tableName = "DEVICES";
    wizard->SetupScreenOne(false);
    wizard->currentScreen = 3;
    EXPECT_TRUE(wizard->SetupScreenThree(true, false));
    // The stored spelling DEVICES is replaced by the database's own, and the list goes straight to
    // the five fields without a stop at the tables.
    EXPECT_EQ(wizard->tableName, "Devices");
    EXPECT_EQ(wizard->view.List2.items.size(), 5);
    EXPECT_TRUE(wizard->view.NextButton.enabled);
    EXPECT_TRUE(ui.dialogs.isEmpty()); // no file dialog
}

TEST_F(SourcesTest, AStoredDefinitionNamingAMissingTableGoesBackToScreenOne) {
    const QString path = write("old/assets.dbf", devicesFile(6));
    wizard->OptionButton_Click(1);
    wizard->globalImportType = 6;
    wizard->importDatabasePath = path;
    wizard->tableName = "Gone";
    wizard->SetupScreenOne(false);
    wizard->currentScreen = 3;
    EXPECT_FALSE(wizard->SetupScreenThree(true, false));
    // The message names the folder, not assets.dbf, because for this type the folder is the
    // database and each file in it a table.
    EXPECT_EQ(installation->prompts(),
              QStringList({"Database " + QFileInfo(path).path() +
                           " doesn't contain table Gone. Please use a database that matches definition."}));
    EXPECT_EQ(wizard->currentScreen, 1);
    EXPECT_TRUE(wizard->view.OptionButton[1].visible);
}

TEST_F(SourcesTest, AStoredTextDefinitionIsAnalysedAgain) {
    const QString path = write("stored.txt", csvLines({"a,b,c"}));
    wizard->OptionButton_Click(1);
    wizard->globalImportType = srcText;
    wizard->importDatabasePath = path;
    wizard->SetupScreenOne(false);
    wizard->currentScreen = 3;
    EXPECT_TRUE(wizard->SetupScreenThree(true, false));
    EXPECT_EQ(wizard->view.List2.items.size(), 3);
    // The definition gives just the type and path of a text source. The working folder belongs to
    // this wizard, so schema.ini has to be written anew before the file can be read.
    EXPECT_TRUE(QFile::exists(wizard->workFolder().schemaPath()));
}

TEST_F(SourcesTest, WorkingFilesStayOutOfTheInstallFolderAndGoWithTheWindow) {
    const QString first = write("first.txt", csvLines({"one,1"}));
    ASSERT_EQ(toScreenThree(srcText, first), 3);
    const QString folder = wizard->workFolder().path();
    EXPECT_FALSE(folder.startsWith(installation->install));
    // The folder holds a copy of the user's data, so group and others may not read it, nor others
    // write to it. The path ends in a slash, which QDir drops before QFileInfo looks at it.
    EXPECT_EQ(QFileInfo(QDir(folder).path()).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              0);
    EXPECT_EQ(kvtest::readFile(folder + "j456123.txt"), kvtest::readFile(first));
    // The wizard reads the copy but remembers the chosen file. In the table name the dot of
    // j456123.txt becomes #, as Jet writes the names of text tables.
    EXPECT_EQ(wizard->originalTextFile, first);
    EXPECT_EQ(wizard->importDatabasePath, folder + "j456123.txt");
    EXPECT_EQ(wizard->tableName, "j456123#txt");

    // A second text file replaces the copy; the copy itself as the source stays as it is.
    wizard->Previous_Click();
    wizard->List2_Click(srcText);
    const QString second = write("second.txt", csvLines({"two,2,2"}));
    ui.files.push_back(second);
    wizard->NextButton_Click();
    EXPECT_EQ(kvtest::readFile(folder + "j456123.txt"), kvtest::readFile(second));
    wizard->Previous_Click();
    wizard->List2_Click(srcText);
    // Here source and target of the copy are one file. Replacing it blindly would delete it before
    // it is read; the three columns of two,2,2 show that its content survived.
    ui.files.push_back(folder + "j456123.txt");
    wizard->NextButton_Click();
    EXPECT_EQ(wizard->currentScreen, 3);
    EXPECT_EQ(wizard->view.List2.items.size(), 3);

    EXPECT_EQ(installation->installFiles(), QStringList({"template.kdt"}));
    // Unloading the window removes the folder, so all checks on its files have to come before this
    // line.
    wizard->Form_Unload();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(SourcesTest, TwoWizardsKeepTheirOwnWorkingCopies) {
    // The second wizard needs its own FakeUi, since the queue of files that answers the file
    // dialog belongs to it. Its steps are written out because toScreenThree drives the fixture's
    // wizard.
    FakeUi otherUi;
    ImportWizard other(otherUi);
    other.Form_Load();
    ASSERT_EQ(toScreenThree(srcText, write("a.txt", csvLines({"a"}))), 3);
    other.OptionButton_Click(0);
    other.NextButton_Click();
    other.List2_Click(srcText);
    otherUi.files.push_back(write("b.txt", csvLines({"b,b"})));
    other.NextButton_Click();
    ASSERT_EQ(other.currentScreen, 3);
    // Both copies bear the same file name, so separate folders are what keeps one wizard from
    // overwriting the other's source.
    EXPECT_NE(other.workFolder().path(), wizard->workFolder().path());
    EXPECT_EQ(wizard->view.List2.items.size(), 1);
    EXPECT_EQ(other.view.List2.items.size(), 2);
    other.Form_Unload();
}

} // namespace
} // namespace kvimport::test
