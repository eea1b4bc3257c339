// DefinitionsTest.cpp - import definition files: saved from the mapping screen for a text,
// a dBase and an Access source and applied again; saving over a file; the recent list;
// a save that fails; definition files that are missing, foreign, damaged or of an unknown
// source type; a source declined, missing or without its table; stored fields that the
// table lacks; and the browse for a definition file.
#include "foundation/MessageBox.h"
#include "import/DefinitionFile.h"
#include "import/SourceTypes.h"
#include "import/tests/ImportFixture.h"
#include "platform/win/FaultPoints.h"
#include "platform/win/Profile.h"
#include "testing/Faults.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvimport::test {
namespace {

using Entries = QList<QPair<QString, QString>>;

// Drives the wizard through its event methods and checks definition files from both ends: what a
// save on the mapping screen writes, and what applying a definition from the first screen does.
// The fixture's helpers form the path: mapSource reaches screen 3 and maps three fields, save
// writes the definition, reload starts a new wizard, and apply chooses the definition and goes on.
// File choices and message box answers must be queued before the click that uses them, since that
// click runs through its dialogs before it returns.
struct Source {
    int type;
    const char *table; // as the definition stores it
    const char *x, *y, *name;
};

class DefinitionsTest : public WizardTest {
protected:
    // Screen 3 over a source of the type, its table chosen, X, Y and the name mapped to
    // rows 1, 2 and 25 (User Field 1); the source file.
    QString mapSource(const Source &source) {
        const QString file = installation->data(QStringLiteral("sources/") + fileNameOf(source.type));
        kvtest::writeFile(file, devicesFile(source.type));
        // An ASSERT returns without a value and so cannot stand in a function that returns a
        // QString. After a failure here the mapping steps still run.
        EXPECT_EQ(toScreenThree(source.type, file), 3);
        // The fields belong to the table, so it is picked before any of them is mapped.
        if (source.type == srcAccess)
            wizard->List2_Click(int(wizard->view.List2.items.indexOf("Devices")));
        map(source.x, 1);
        map(source.y, 2);
        map(source.name, 25);
        return file;
    }
    // The path is returned whether or not the save succeeded, so callers check the file or the
    // prompts themselves.
    QString save(const QString &name) {
        const QString path = installation->data(QStringLiteral("defs/") + name);
        ui.files.push_back(path);
        wizard->Command2_Click();
        return path;
    }
    QString kvdesignIni() const { return installation->install + "KVDESIGN.INI"; }
    Entries recentEntries() const {
        return win::GetPrivateProfileSection("Recent Import Files", kvdesignIni());
    }
    // The new wizard knows only what was stored on disk. Form_Unload comes first because the
    // assignment builds the new wizard before it destroys the old one.
    void reload() {
        wizard->Form_Unload();
        wizard = std::make_unique<ImportWizard>(ui);
        wizard->Form_Load();
    }
    // Screen 1 with the definition chosen, then Next.
    void apply(const QString &definition) {
        wizard->OptionButton_Click(1);
        wizard->Combo1_Change(definition);
        wizard->NextButton_Click();
    }
    // The number is the button's position in the question box: 0 for Yes, 1 for No.
    void answerYes() { installation->answers.then(kv::UserAnswer::click(0)); }
    void answerNo() { installation->answers.then(kv::UserAnswer::click(1)); }
    // Checks the controls as well as the screen number, so that an apply that gave up halfway
    // cannot leave parts of the mapping screen showing.
    void expectScreenOne() {
        EXPECT_EQ(wizard->currentScreen, 1);
        EXPECT_TRUE(wizard->view.OptionButton[1].visible);
        EXPECT_TRUE(wizard->view.Combo1.visible);
        EXPECT_FALSE(wizard->view.Grid1Visible);
        EXPECT_EQ(wizard->view.HelpContextID, 11717);
    }
    QString writeDefinition(const QString &name, const QByteArray &content) {
        const QString path = installation->data(QStringLiteral("defs/") + name);
        kvtest::writeFile(path, content);
        return path;
    }
};

TEST_F(DefinitionsTest, ADefinitionSavedForEachKindOfSourceIsAppliedAgain) {
    // The text source's table is the working copy j456123.txt with "#" in place of the dot, and
    // its fields are numbered from Column_1. The name is the first field there, so X and Y are the
    // second and third.
    const Source sources[] = {{srcText, "j456123#txt", "Column_2", "Column_3", "Column_1"},
                              {6, "inventory", "X", "Y", "NAME"},
                              {srcAccess, "Devices", "X", "Y", "Name"}};
    for (const Source &source : sources) {
        SCOPED_TRACE(source.type);
        const QString file = mapSource(source);
        const QString definition = save(QStringLiteral("type%1.kdi").arg(source.type));
        EXPECT_EQ(ui.dialogs.last().title, "Save Import Definition");
        EXPECT_TRUE(ui.dialogs.last().forSaving);
        EXPECT_EQ(ui.dialogs.last().filter, "Import Definition Files (*.kdi)|*.kdi");
        EXPECT_EQ(ui.dialogs.last().fileName, "*.kdi");
        EXPECT_EQ(ui.dialogs.last().defaultExt, "kdi");
        // The user's own text file, never the working copy; only the associated rows.
        EXPECT_EQ(GetIniValue("database", "type", definition), QString::number(source.type));
        EXPECT_EQ(GetIniValue("database", "fileName", definition), file);
        EXPECT_EQ(GetIniValue("database", "dataTable", definition), source.table);
        // The keys come in the order of the property rows, 1, 2 and 25.
        EXPECT_EQ(
            win::GetPrivateProfileSection("Association", definition),
            Entries({{"X Coordinate", source.x}, {"Y Coordinate", source.y}, {"User Field 1", source.name}}));
        EXPECT_EQ(win::GetPrivateProfileSectionNames(definition), QStringList({"database", "Association"}));

        reload();
        EXPECT_EQ(wizard->view.Combo1.text, definition); // the last one saved
        answerYes();
        apply(definition);
        ASSERT_EQ(wizard->currentScreen, 3);
        EXPECT_EQ(installation->prompts().last(), "Use " + file + " for data source?");
        EXPECT_EQ(installation->answers.last().title, "Kavolent Draftwell - Import Wizard");
        EXPECT_EQ(installation->answers.last().style, kv::vbYesNo | kv::vbQuestion);
        EXPECT_EQ(wizard->globalImportType, source.type);
        EXPECT_EQ(wizard->tableName, source.table);
        const PropertyMapping &m = wizard->mapping();
        EXPECT_EQ(m.grid().text(1, 1), source.x);
        EXPECT_EQ(m.grid().text(2, 1), source.y);
        EXPECT_EQ(m.grid().text(25, 1), source.name);
        EXPECT_EQ(m.grid().text(3, 1), "");
        // associatedField holds an index into List2, so looking the entry up must give the field's
        // name again. fieldUsed is indexed the same way and counts 1 for a field mapped once.
        EXPECT_EQ(wizard->view.List2.items.value(m.associatedField[25]), source.name);
        EXPECT_EQ(m.fieldUsed[m.associatedField[1]], 1);
        EXPECT_TRUE(m.xCoordinateSet);
        EXPECT_TRUE(m.yCoordinateSet);
        EXPECT_TRUE(wizard->view.Command2.enabled);
        EXPECT_TRUE(wizard->view.Command2.visible);
        EXPECT_TRUE(wizard->view.NextButton.enabled);
        EXPECT_EQ(wizard->view.HelpContextID, 11719);
        wizard->NextButton_Click();
        ASSERT_EQ(wizard->currentScreen, 4);
        // Property rows and device grid columns are numbered differently: row 25 lands in column
        // 49, while row 1 lands in column 1. The third device has no X, which arrives as an empty
        // text.
        EXPECT_EQ(deviceColumn(49), QStringList({"Hub", "Router", "Bare"}));
        EXPECT_EQ(deviceColumn(1), QStringList({"100", "300", ""}));
        // The next source needs a wizard that is back on its first screen with nothing mapped.
        reload();
    }
    // All three rounds share one installation, so the list has gained one entry for each source.
    EXPECT_EQ(recentEntries().size(), 3);
}

TEST_F(DefinitionsTest, SavingOverADefinitionReplacesItWhole) {
    // The old file holds a key in a section that is written again and a section that is not.
    // Writing key by key into it would keep both, and Serial Number=OLD would come back as an
    // association when the definition is applied.
    const QString path =
        writeDefinition("old.kdi", "; notes\n[database]\ntype=6\n[Association]\nSerial Number=OLD\n"
                                   "[Other]\nkey=value\n");
    mapSource({srcText, "", "Column_2", "Column_3", "Column_1"});
    save("old.kdi");
    EXPECT_EQ(win::GetPrivateProfileSectionNames(path), QStringList({"database", "Association"}));
    EXPECT_EQ(GetIniValue("Association", "Serial Number", path), "");
    EXPECT_EQ(GetIniValue("database", "type", path), "1");
}

TEST_F(DefinitionsTest, ACancelledSaveWritesNothing) {
    mapSource({srcText, "", "Column_2", "Column_3", "Column_1"});
    wizard->Command2_Click(); // no file chosen
    EXPECT_TRUE(QDir(installation->data("defs")).isEmpty());
    EXPECT_TRUE(recentEntries().isEmpty());
}

// Slots are looked at from the first on. Meeting the same path before an empty slot changes
// nothing; otherwise the first empty slot is filled, even if the path is listed further down.
TEST_F(DefinitionsTest, TheRecentListFillsOnlyItsFirstEmptySlot) {
    // Slots 1, 3 and 4 hold definitions; 2 is empty.
    for (int slot : {1, 3, 4})
        win::WritePrivateProfileString("Recent Import Files", QStringLiteral("Recent File %1").arg(slot),
                                       installation->data(QStringLiteral("defs/d%1.kdi").arg(slot)),
                                       kvdesignIni());
    reload();
    mapSource({srcText, "", "Column_2", "Column_3", "Column_1"});
    save("d4.kdi"); // listed in slot 4, but slot 2 comes first
    // The array counts from 0 and the stored keys from 1, so index 1 is "Recent File 2". The path
    // now stands in slots 2 and 4.
    EXPECT_EQ(wizard->recentImportFiles[1], installation->data("defs/d4.kdi"));
    save("d1.kdi"); // listed before any empty slot: nothing changes
    save("new.kdi");
    // Slots 1 to 4 are taken by now, so the new definition goes into slot 5, index 4.
    EXPECT_EQ(wizard->recentImportFiles[4], installation->data("defs/new.kdi"));
    const Entries entries = recentEntries();
    ASSERT_EQ(entries.size(), 5);
    // The section is read in the order of its lines, not of the slot numbers. Keys 1, 3 and 4 were
    // written first, so slot 2 is the fourth entry.
    EXPECT_EQ(entries[3], (QPair<QString, QString>("Recent File 2", installation->data("defs/d4.kdi"))));
    EXPECT_EQ(entries[4], (QPair<QString, QString>("Recent File 5", installation->data("defs/new.kdi"))));
    // With every slot taken, an eleventh definition is saved but not listed.
    for (int i = 6; i <= 10; ++i)
        save(QStringLiteral("n%1.kdi").arg(i));
    save("eleventh.kdi");
    EXPECT_TRUE(QFileInfo::exists(installation->data("defs/eleventh.kdi")));
    EXPECT_EQ(recentEntries().size(), 10);
    for (const QString &recent : wizard->recentImportFiles)
        EXPECT_NE(recent, installation->data("defs/eleventh.kdi"));
}

TEST_F(DefinitionsTest, AFailedSaveIsShownKeepsTheOldFileAndIsNotListed) {
    mapSource({srcText, "", "Column_2", "Column_3", "Column_1"});
    const QByteArray old = "[database]\ntype=2\n";
    const QString readOnly = writeDefinition("locked.kdi", old);
    // The folder stays writable, so only the file's own mode can cause the refusal.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString renameFails = writeDefinition("rename.kdi", old);
    // An ordinary file stands where a folder is needed, so no path below it can be created.
    const QString blocker = writeDefinition("file", "not a folder");
    struct Case {
        QString path, reason;
    } cases[] = {
        {readOnly, "Permission denied"},
        {renameFails, "Disk full"},
        {blocker + "/under.kdi", "Path not found"},
    };
    // Only the rename onto rename.kdi fails, with ENOSPC, which the message shows as "Disk full".
    // Returning 0 lets every other call through, so the other two cases fail for their own
    // reasons.
    kvtest::FaultScope faults([&](win::faults::Point point, const QString &path, qint64) {
        return point == win::faults::Point::Rename && path == renameFails ? ENOSPC : 0;
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ui.files.push_back(c.path);
        wizard->Command2_Click();
        EXPECT_EQ(installation->prompts().last(),
                  "Error with import definition " + c.path + ": " + c.reason + ".");
        EXPECT_EQ(installation->answers.last().title, "Kavolent Draftwell - Import Wizard");
        // The path under the blocker has no file, so there is no old content to compare.
        if (QFileInfo(c.path).isFile()) {
            EXPECT_EQ(kvtest::readFile(c.path), old);
        }
        EXPECT_EQ(wizard->currentScreen, 3);
    }
    EXPECT_FALSE(QFileInfo::exists(blocker + "/under.kdi"));
    EXPECT_TRUE(recentEntries().isEmpty());
    // The three files are locked.kdi, rename.kdi and the blocker. Hidden files are counted too, so
    // a temporary file left by a failed save would show up even if its name began with a dot.
    EXPECT_EQ(QDir(installation->data("defs")).entryList(QDir::Files | QDir::Hidden).size(),
              3); // nothing beside
}

TEST_F(DefinitionsTest, DefinitionsThatCannotBeUsedKeepTheFirstScreen) {
    const QString folder = installation->data("defs/folder.kdi");
    QDir().mkpath(folder);
    QByteArray junk(300, '\0');
    // 7 shares no factor with 256, so the 300 bytes include every byte value, zero bytes and line
    // ends among them. For example, i = 37 gives 259, stored as 3.
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char(i * 7);
    // A type that is absent is quoted as "". The upper-case [DATABASE] and TYPE still give "one"
    // in the message, which shows that section and key names match without regard to case.
    const struct Case {
        QString file, reason;
    } cases[] = {
        {folder, "Path/File access error"},
        {writeDefinition("none.kdi", "[database]\nfileName=/x.txt\n"),
         "the data source type \"\" is not one of 0 to 8"},
        {writeDefinition("nine.kdi", "[database]\ntype=9\n"),
         "the data source type \"9\" is not one of 0 to 8"},
        {writeDefinition("word.kdi", "[DATABASE]\nTYPE=one\n"),
         "the data source type \"one\" is not one of 0 to 8"},
        {writeDefinition("minus.kdi", "[database]\ntype=-1\n"),
         "the data source type \"-1\" is not one of 0 to 8"},
        {writeDefinition("binary.kdi", junk), "the data source type \"\" is not one of 0 to 8"},
        {writeDefinition("empty.kdi", ""), "the data source type \"\" is not one of 0 to 8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The count before the call proves that each file brings exactly one message. One wizard
        // serves all cases, so each also shows that the failure before it left the wizard usable.
        const qsizetype asked = installation->prompts().size();
        apply(c.file);
        ASSERT_EQ(installation->prompts().size(), asked + 1);
        EXPECT_EQ(installation->prompts().last(),
                  "Error with import definition " + c.file + ": " + c.reason + ".");
        expectScreenOne();
    }
    // The type is refused before any source is asked for, so no file dialog may have opened.
    EXPECT_TRUE(ui.dialogs.isEmpty());
}

TEST_F(DefinitionsTest, ADeclinedOrMissingSourceIsChosenAgain) {
    const QString text = installation->data("sources/devices.txt");
    kvtest::writeFile(text, devicesFile(srcText));
    const QString other = installation->data("sources/other.txt");
    // This row has three values as well, so Column_2 and Column_3 exist in the other file and the
    // stored associations still fit it.
    kvtest::writeFile(other, csvLines({"Switch,5,6"}));
    const QString definition = writeDefinition(
        "text.kdi", QStringLiteral("[database]\ntype=1\nfileName=%1\ndataTable=J456123#TXT\n[Association]\n"
                                   "x coordinate=Column_2\nY Coordinate=Column_3\n")
                        .arg(text)
                        .toUtf8());
    // No: another file is chosen, with the type's own dialog.
    answerNo();
    ui.files.push_back(other);
    apply(definition);
    ASSERT_EQ(wizard->currentScreen, 3);
    EXPECT_EQ(ui.dialogs.last().title, "Choose Text File for Import");
    EXPECT_EQ(wizard->originalTextFile, other);
    EXPECT_EQ(wizard->mapping().grid().text(1, 1), "Column_2"); // keys match without regard to case
    // Screen 3 was reached through a definition, so Previous goes straight to screen 1 and not to
    // the list of source types.
    wizard->Previous_Click();
    expectScreenOne();
    // No, and the dialog cancelled: back to screen 1.
    answerNo();
    // Nothing is queued in ui.files this time, which makes the dialog count as cancelled.
    apply(definition);
    expectScreenOne();
    // Yes to a source that is gone: text 1135, then the dialog.
    QFile::remove(text);
    answerYes();
    ui.files.push_back(other);
    apply(definition);
    EXPECT_TRUE(
        installation->prompts().contains("Data source " + text + " does not exist.  Please choose another."));
    EXPECT_EQ(wizard->currentScreen, 3);
}

TEST_F(DefinitionsTest, ALongFileNameIsReadWhole) {
    // The two folder names and the file name alone come to 133 characters. A path cut short on
    // reading would name no file and bring up the "does not exist" message.
    const QString dbf = installation->data(QString(60, 'a') + "/" + QString(60, 'b') + "/inventory.dbf");
    kvtest::writeFile(dbf, devicesFile(6));
    // Guards the premise: with a shorter path the test would pass without proving anything.
    ASSERT_GT(dbf.size(), 99);
    const QString definition = writeDefinition(
        "long.kdi",
        QStringLiteral("[database]\ntype=6\nfileName=%1\ndataTable=inventory\n").arg(dbf).toUtf8());
    answerYes();
    apply(definition);
    EXPECT_EQ(wizard->currentScreen, 3);
    EXPECT_EQ(wizard->importDatabasePath, dbf);
    EXPECT_FALSE(installation->prompts().join('\n').contains("does not exist"));
}

TEST_F(DefinitionsTest, StoredFieldsTheTableLacksAreSkippedOneByOne) {
    const QString dbf = installation->data("sources/inventory.dbf");
    kvtest::writeFile(dbf, devicesFile(6));
    const QString definition = writeDefinition(
        "fields.kdi",
        QStringLiteral("[database]\ntype=6\nfileName=%1\ndataTable=inventory\n[Association]\n"
                       "X Coordinate=x\nY Coordinate=Y\nSerial Number=GONE\nUser Field 1=NAME\n")
            .arg(dbf)
            .toUtf8());
    answerYes();
    apply(definition);
    ASSERT_EQ(wizard->currentScreen, 3);
    // The first prompt is the question whether to use the data source; the rest are the messages
    // about fields.
    const QStringList prompts = installation->prompts().mid(1);
    // The field name "x" does not match the table's "X": field names are compared with regard to
    // case, although the keys of the definition are not.
    EXPECT_EQ(
        prompts,
        QStringList({"Database field x not found in current database table.  Skipping association",
                     "Database field GONE not found in current database table.  Skipping association"}));
    const PropertyMapping &m = wizard->mapping();
    EXPECT_EQ(m.grid().text(1, 1), "");
    EXPECT_FALSE(m.xCoordinateSet);
    // Y comes after the skipped X and is still mapped, so a missing field does not end the loop
    // over the associations.
    EXPECT_TRUE(m.yCoordinateSet);
    EXPECT_EQ(m.grid().text(25, 1), "NAME");
}

TEST_F(DefinitionsTest, ADefinitionWhoseTableIsGoneReturnsToTheFirstScreen) {
    const QString mdb = installation->data("sources/inventory.mdb");
    kvtest::writeFile(mdb, devicesFile(srcAccess));
    // The database itself opens, but its table is Devices, so the definition fails only when
    // Assets is looked up.
    const QString definition = writeDefinition(
        "gone.kdi", QStringLiteral("[database]\ntype=0\nfileName=%1\ndataTable=Assets\n").arg(mdb).toUtf8());
    answerYes();
    apply(definition);
    EXPECT_EQ(installation->prompts().last(),
              "Database " + mdb +
                  " doesn't contain table Assets. Please use a database that matches definition.");
    expectScreenOne();
}

TEST_F(DefinitionsTest, BrowsingPutsTheChosenDefinitionIntoTheBox) {
    wizard->OptionButton_Click(1);
    wizard->Combo1_Change("/before.kdi");
    // The button that saves a definition on the mapping screen browses for one here. With no file
    // queued the dialog is cancelled, and the text already in the box must survive.
    wizard->Command2_Click(); // cancelled
    EXPECT_EQ(wizard->view.Combo1.text, "/before.kdi");
    ASSERT_EQ(ui.dialogs.size(), 1);
    EXPECT_EQ(ui.dialogs[0].filter, "KVD Import Defs (*.kdi)|*.kdi");
    EXPECT_EQ(ui.dialogs[0].defaultExt, "kdi");
    EXPECT_EQ(ui.dialogs[0].title, "Choose Import Definition");
    EXPECT_FALSE(ui.dialogs[0].forSaving);
    // The path goes into the box just as chosen, upper-case ending included, and the file need not
    // exist at this point.
    ui.files.push_back("/defs/chosen.KDI");
    wizard->Command2_Click();
    EXPECT_EQ(wizard->view.Combo1.text, "/defs/chosen.KDI");
}

} // namespace
} // namespace kvimport::test
