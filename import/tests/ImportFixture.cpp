/*
 * Builds the surroundings in which the wizard's tests run and moves the wizard through its first
 * screens. An Installation writes the configuration files and redirects log, settings messages and
 * locale, all of them global to the process, until its destructor puts them back. WizardTest
 * creates it before the wizard and destroys it after, since the wizard reads that configuration
 * and logs through those hooks. File choices are queued in FakeUi before the click that asks for
 * them. The remaining functions produce the same three devices in each source format.
 */
#include "import/tests/ImportFixture.h"

#include "foundation/Log.h"
#include "foundation/Program.h"
#include "foundation/Settings.h"
#include "import/SourceTypes.h"
#include "platform/common/SuiteVersion.h"
#include "platform/dao/sources/tests/BiffWriter.h"
#include "platform/dao/sources/tests/DbfWriter.h"
#include "platform/dao/sources/tests/JetWriter.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>

namespace kvimport::test {

// The run is counted before the hook is called, so a hook that reads the counter sees its own run
// included.
void FakeUi::processEvents() {
    ++eventRuns;
    if (onEvents)
        onEvents();
}

// Cancel is either an empty queue or a queued empty choice; the latter allows a Cancel followed by
// a real file. The choice is moved out before pop_front, which destroys the element.
std::optional<QString> FakeUi::chooseFile(const FileDialogSetup &dialog) {
    dialogs.append(dialog);
    if (files.empty())
        return std::nullopt;
    const std::optional<QString> chosen = std::move(files.front());
    files.pop_front();
    return chosen;
}

Installation::Installation() {
    kv::setProgram(kv::ProgramId::Import);
    kv::setApplicationTitle(QStringLiteral("Import"));
    kv::resetSettings();
    kv::resetLogMemory();
    // The writer holds a pointer to this object, so the destructor has to remove it before the
    // object goes.
    kv::setLogWriter([this](int, const QString &line) { log.append(line); });
    kv::setSettingsUi({[this](const QString &text, bool) { log.append(text); }, [] {}});
    // Dates such as 2/15/1999 and prices such as 19.5 in the test data are read by the default
    // locale, so it must not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Asking for a path makes the folders above it. The x is only there for that, and cutting it
    // off leaves the folder's name with its closing slash.
    install = dir.path(QStringLiteral("install/x"));
    install.chop(1);
    const QString database = install + QStringLiteral("template.kdt");
    kvtest::writeFile(database);
    kvtest::writeFile(
        dir.winDir() + QStringLiteral("/KVCOMM.INI"),
        QStringLiteral("[Installation]\nDevice Database=%1\nLast Revision=3.0.0\n").arg(database).toUtf8());
    kvtest::writeFile(dir.winDir() + QStringLiteral("/WIN.INI"),
                      QStringLiteral("[Kavolent::Design32]\nPath=%1\n").arg(install).toUtf8());
}

Installation::~Installation() {
    kv::setLogWriter({});
    kv::setSettingsUi({});
    kv::resetSettings();
    QLocale::setDefault(QLocale::system());
    kv::setProgram(kv::ProgramId::Design);
}

// Overwrites the KVCOMM.INI from the constructor, so it has to be called before the program that
// should read it starts. The two-argument arg fills both places of %2: version 3.1.2 would give
// Last Revision=3.1.2 and Code Revision=3.1.2.0.
void Installation::useSampleDeviceDatabase() {
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(kvcomm::kVersionMajor)
                                .arg(kvcomm::kVersionMinor)
                                .arg(kvcomm::kVersionRevision);
    kvtest::writeFile(
        dir.winDir() + QStringLiteral("/KVCOMM.INI"),
        QStringLiteral("[Installation]\nDevice Database=%1\nLast Revision=%2\nCode Revision=%2.0\n")
            .arg(kvtest::sampleDeviceDatabase(), version)
            .toUtf8());
}

QString Installation::data(const QString &relative) const {
    return dir.path(QStringLiteral("data/") + relative);
}

QStringList Installation::prompts() const {
    QStringList shown;
    for (const kv::Question &q : answers.asked())
        shown.append(q.prompt);
    return shown;
}

// Names come without their folders, and hidden files count too. They are sorted because a
// directory is listed in no fixed order.
QStringList Installation::installFiles() const {
    QStringList files;
    QDirIterator it(install, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QFileInfo(it.next()).fileName());
    files.sort();
    return files;
}

int rowTop(int row) {
    return row * 20;
}

void WizardTest::SetUp() {
    installation = std::make_unique<Installation>();
    wizard = std::make_unique<ImportWizard>(ui);
    wizard->Form_Load();
}

// A test may have destroyed the wizard itself, hence the check.
void WizardTest::TearDown() {
    if (wizard)
        wizard->Form_Unload();
    wizard.reset();
    installation.reset();
}

// The source type constants serve as positions in the list, so a type is chosen by clicking at its
// own number.
void WizardTest::toScreenTwo(int type) {
    ASSERT_EQ(wizard->currentScreen, 1);
    wizard->OptionButton_Click(0);
    wizard->NextButton_Click();
    ASSERT_EQ(wizard->currentScreen, 2);
    wizard->List2_Click(type);
}

// The file is queued first because the dialog is answered inside NextButton_Click. The screen is
// returned, not asserted, so a test can also expect a source to be refused.
int WizardTest::toScreenThree(int type, const QString &file) {
    toScreenTwo(type);
    ui.files.push_back(file);
    wizard->NextButton_Click();
    return wizard->currentScreen;
}

// The steps follow a real drag: select, press, move, drop. The drop takes no position and relies
// on the last DragOver. Row 2 spans 40 to 60, so the drag is reported at 50.
void WizardTest::map(int field, int row) {
    wizard->List2_Click(field);
    EXPECT_TRUE(wizard->list2_MouseDown(1));
    wizard->Grid1_DragOver(rowMiddle(row), rowTop);
    wizard->Grid1_DragDrop();
}

void WizardTest::map(const QString &field, int row) {
    const int position = int(wizard->view.List2.items.indexOf(field));
    ASSERT_GE(position, 0) << field.toStdString();
    map(position, row);
}

QStringList WizardTest::deviceColumn(int column) const {
    QStringList texts;
    const controls::GridModel &grid = wizard->deviceGrid().grid();
    for (int row = 1; row < grid.rows(); ++row)
        texts.append(grid.text(row, column));
    return texts;
}

// The forms differ where the formats do: text has no heading line, dBase has upper-case names and
// dates written as 19990215, and Access and Excel carry further tables or sheets beside the
// devices. The third device is empty except for its name, to cover nulls in each column type.
QByteArray devicesFile(int type) {
    const QVariant N; // Null
    const QDateTime bought1(QDate(1999, 2, 15), QTime(0, 0)), bought2(QDate(2003, 11, 2), QTime(0, 0));
    switch (type) {
    case srcAccess: {
        sourcetest::JetTable devices{"Devices",
                                     {{"Name", sourcetest::JetText},
                                      {"X", sourcetest::JetLong},
                                      {"Y", sourcetest::JetDouble},
                                      {"Bought", sourcetest::JetDate},
                                      {"Price", sourcetest::JetCurrency}},
                                     {{"Hub", 100, 200.0, bought1, 19.5},
                                      {"Router", 300, 400.5, bought2, 1250.0},
                                      {"Bare", N, N, N, N}}};
        sourcetest::JetTable lower{"msysLowerCase", {{"A", sourcetest::JetLong}}, {{1}}};
        sourcetest::JetTable system{"MSysAccessStorage", {{"Id", sourcetest::JetLong}}, {{5}}, true};
        return sourcetest::jet4File({devices, lower, system});
    }
    case srcText:
        return csvLines({"Hub,100,200,2/15/1999,19.5", "Router,300,400.5,11/2/2003,1250", "Bare,,,,"});
    case srcExcel:
        return sourcetest::biff5Workbook({{"Devices",
                                           {{"Name", "X", "Y", "Bought", "Price"},
                                            {"Hub", 100, 200, QDate(1999, 2, 15), 19.5},
                                            {"Router", 300, 400.5, QDate(2003, 11, 2), 1250},
                                            {"Bare", N, N, N, N}}},
                                          {"Other", {{"A"}, {1}}}});
    // Any type not named above gets a dBase file; fileNameOf falls back in the same way, so name
    // and content agree.
    default: {
        sourcetest::DbfSpec spec;
        spec.fields = {
            {"NAME", 'C', 10}, {"X", 'N', 6}, {"Y", 'N', 8, 1}, {"BOUGHT", 'D', 8}, {"PRICE", 'N', 9, 2}};
        spec.records = {{{"Hub", "100", "200.0", "19990215", "19.50"}},
                        {{"Router", "300", "400.5", "20031102", "1250.00"}},
                        {{"Bare", "", "", "", ""}}};
        return sourcetest::dbfFile(spec);
    }
    }
}

QString fileNameOf(int type) {
    switch (type) {
    case srcAccess:
        return "inventory.mdb";
    case srcText:
        return "inventory.txt";
    case srcExcel:
        return "inventory.xls";
    default:
        return "inventory.dbf";
    }
}

// Each line gets the ending, the last one too. Nothing is quoted, so a comma in a line starts a
// new field: "Bare,,,," has five.
QByteArray csvLines(const QStringList &lines, const char *lineEnd) {
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + lineEnd;
    return bytes;
}

} // namespace kvimport::test
