// ImportWindowTest.cpp - the wizard's window driven offscreen by its controls' names:
// screens 1 to 4 with each source type through the real file dialog, fields dragged onto
// the property grid, Delete, the device grid's tracking of a dragged type, a device type
// pressed in the outline and dropped on a row, type-ahead in the outline, help and Cancel.
#include "foundation/Help.h"
#include "foundation/HelpWindow.h"
#include "foundation/ScreenMetrics.h"
#include "import/Import.h"
#include "import/SourceTypes.h"
#include "import/tests/ImportFixture.h"
#include "import/tests/ImportWindowDriver.h"
#include "platform/controls/Grid.h"
#include "platform/controls/Outline.h"
#include "platform/controls/Timer.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "testing/ReplaceQuestion.h"
#include "testing/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QTimer>

namespace kvimport::test {
namespace {

// Shows a real Import form over a fresh installation and works it as a user would, by clicking,
// dragging and typing on controls found by name. The helpers build on one another: toScreenThree
// writes the given lines to d.txt and walks to the field list, toScreenFour also maps the first
// column and goes on to the device grid, and reloadWithDevices swaps in a filled device database
// first. The tests then read the results from the controls themselves or from form->wizard(). A
// file dialog is modal, so its answer has to be arranged before the click that opens it.
class ImportWindowTest : public ::testing::Test, protected ImportWindowDriver {
protected:
    // The installation comes first because the form is created over it. Fifteen twips to a pixel
    // is 96 dots per inch (1440 / 15), set before the form is built so that sizes do not depend on
    // the machine's screen.
    void SetUp() override {
        installation = std::make_unique<Installation>();
        kv::setTwipsPerPixel(15, 15);
        form = std::make_unique<Import>();
        form->show();
    }
    // The reverse of SetUp: the form goes while the installation it was created over still exists.
    void TearDown() override {
        form.reset();
        installation.reset();
    }

    QString status() { return control<QLabel>("ImportStatus")->text(); }
    // Reads one column from row 1 down, since row 0 holds the headings. Empty cells come back as
    // empty strings, so comparing with a list also checks the number of device rows.
    QStringList deviceColumn(int column) {
        auto *grid = control<controls::Grid>("Grid2");
        QStringList texts;
        for (int row = 1; row < grid->rows(); ++row)
            texts.append(grid->text(row, column));
        return texts;
    }

    // The window loaded again over a device database of three manufacturers' devices.
    void reloadWithDevices() {
        // The old window goes before its database file is replaced. Control pointers fetched
        // before this call point into the destroyed window, so tests look their controls up again
        // afterwards.
        form.reset();
        const QString path = installation->install + "template.kdt";
        QFile::remove(path);
        dao::Database db = dao::CreateDeviceDatabase(path);
        // Each string is a finished VALUES list with its own quotes, in the order manufacturer,
        // name, category. Acme gets two devices and the others one each, so a test can tell a
        // manufacturer's row from its children.
        for (const char *values : {"'Acme', 'Hub 8', 'Hub'", "'Acme', 'Router 2', 'Router'",
                                   "'Beta', 'Switch', 'Switch'", "'Cobalt', 'Qube', 'Server'"})
            db.Execute(QStringLiteral("INSERT INTO chassisObjects (Manufacturer, DeviceName, DeviceCategory) "
                                      "VALUES (%1)")
                           .arg(QLatin1String(values)));
        // Closed before the new window is created, so that it loads from a finished file.
        db.Close();
        form = std::make_unique<Import>();
        form->show();
    }
    // On to screen 3 with the lines of a text source.
    void toScreenThree(const QStringList &lines) { toTextScreenThree(installation->data("d.txt"), lines); }
    // On to screen 4 with the lines of a text source, the first column as Serial Number.
    void toScreenFour(const QStringList &lines = {"a", "b", "c"}) {
        // One association is enough to open Next, and row 3 of the property grid feeds device
        // column 6, which is where the tests look for the imported lines.
        toScreenThree(lines);
        dragField("Column_1", 3);
        click("NextButton");
        // A failed ASSERT leaves only this helper; the calling test runs on, so its later failures
        // may be mere consequences of this one.
        ASSERT_EQ(form->wizard().currentScreen, 4);
    }
    // A negative index means that nothing is selected; the null string returned then compares
    // equal to "".
    QString outlineItem() {
        auto *outline = control<controls::Outline>("ImportOutline");
        return outline->listIndex() < 0 ? QString() : outline->list(outline->listIndex());
    }

    std::unique_ptr<Installation> installation;
};

TEST_F(ImportWindowTest, EveryControlIsThereByName) {
    // The returned pointers are dropped here: looking each control up by name and type is the
    // whole exercise.
    for (const char *name : {"OptionButton_0", "OptionButton_1", "OptionButton_2", "Command2", "Previous",
                             "NextButton", "Cancel", "Help"})
        control<QAbstractButton>(name);
    for (const char *name : {"Label1", "Label2", "Label3", "ImportStatus"})
        control<QLabel>(name);
    control<QComboBox>("Combo1");
    control<QListWidget>("List2");
    control<controls::Grid>("Grid1");
    control<controls::Grid>("Grid2");
    control<controls::Outline>("ImportOutline");
    EXPECT_EQ(form->windowTitle(), "New Device Import");
    // The status texts begin with a space, and the comparison is exact.
    EXPECT_EQ(status(), " Define a new import mapping or use a saved mapping");
    EXPECT_TRUE(control<QLabel>("Label2")->isVisible());
    // The third option button exists, as the loop above needs, but stays hidden on screen 1.
    EXPECT_FALSE(control<QWidget>("OptionButton_2")->isVisible());
    EXPECT_FALSE(control<QWidget>("Previous")->isEnabled());
    EXPECT_FALSE(control<QWidget>("Combo1")->isEnabled());
    EXPECT_TRUE(control<QAbstractButton>("OptionButton_0")->isChecked());
    // Choosing the stored definition opens the box of definitions and the browse button together.
    click("OptionButton_1");
    EXPECT_TRUE(control<QWidget>("Combo1")->isEnabled());
    EXPECT_TRUE(control<QWidget>("Command2")->isEnabled());
}

// One window serves every source type in turn. Each pass has to end on screen 1, and leftovers of
// one type, such as its field list or mapping, would show up in the next pass.
TEST_F(ImportWindowTest, ScreensOneToFourWithEachSourceType) {
    // The screens swap controls in place: the window keeps the size it has.
    QApplication::processEvents();
    // Taken after the pending events have run, so that the first layout is already part of the
    // reference size.
    const QSize size = form->size();
    const auto keepsItsSize = [&] { EXPECT_EQ(form->size(), size); };
    for (int type = 0; type < kSourceTypeCount; ++type) {
        SCOPED_TRACE(type);
        // A folder of its own for each type, such as type0/, keeps the passes' source files apart.
        const QString path = installation->data(QStringLiteral("type%1/").arg(type) + fileNameOf(type));
        kvtest::writeFile(path, devicesFile(type));
        click("NextButton");
        ASSERT_EQ(form->wizard().currentScreen, 2);
        EXPECT_TRUE(control<QWidget>("List2")->isVisible());
        // The rows of the source list stand in the order of the type numbers, so the type serves
        // as the row.
        control<QListWidget>("List2")->setCurrentRow(type);
        // Arranged before the click, because click does not return while the dialog is open.
        answerFileDialog(path);
        click("NextButton");
        ASSERT_EQ(form->wizard().currentScreen, 3);
        EXPECT_TRUE(control<QWidget>("Grid1")->isVisible());
        keepsItsSize();
        // The field names depend on the source. Access and Excel keep them as written, once a
        // table is chosen; delimited text has no names and gets numbered columns; the remaining
        // types give them in capitals.
        QStringList fields = {"Name", "X", "Y", "Bought", "Price"};
        if (type == srcAccess || type == srcExcel)
            chooseInList("Devices");
        else if (type == srcText)
            fields = {"Column_1", "Column_2", "Column_3", "Column_4", "Column_5"};
        else
            fields = {"NAME", "X", "Y", "BOUGHT", "PRICE"};
        EXPECT_EQ(control<QListWidget>("List2")->count(), 5);
        // Next stays closed until a field is associated with a property.
        EXPECT_FALSE(control<QWidget>("NextButton")->isEnabled());
        // The property row for each field in turn: the name goes to row 3, X to 1, Y to 2, the
        // purchase date to 6 and the price to 7. On screen 4 these rows turn up in other columns:
        // row 3 in column 6, row 2 in column 2 and row 6 in column 21.
        const int rows[] = {3, 1, 2, 6, 7};
        for (int i = 0; i < 5; ++i)
            dragField(fields[i], rows[i]);
        // The fourth field, index 3, was dropped on row 6, so its name must stand there in the
        // second column.
        EXPECT_EQ(control<controls::Grid>("Grid1")->text(6, 1), fields[3]);
        EXPECT_TRUE(control<QWidget>("NextButton")->isEnabled());
        click("NextButton");
        ASSERT_EQ(form->wizard().currentScreen, 4);
        EXPECT_TRUE(control<QWidget>("Grid2")->isVisible());
        EXPECT_TRUE(control<QWidget>("ImportOutline")->isVisible());
        EXPECT_FALSE(control<QWidget>("Grid1")->isVisible());
        EXPECT_EQ(control<QAbstractButton>("NextButton")->text(), "Finish Import");
        EXPECT_EQ(status(), " Set the device types by dragging from the Device Database to the grid");
        // The third device has a name but no Y value or date. It still gets its row, with empty
        // cells in the columns checked below.
        EXPECT_EQ(deviceColumn(6), QStringList({"Hub", "Router", "Bare"}));
        EXPECT_EQ(deviceColumn(2), QStringList({"200", "400.5", ""}));
        EXPECT_EQ(deviceColumn(21), QStringList({"2/15/1999", "11/2/2003", ""}));
        keepsItsSize();
        // Three steps back, from screen 4 over 3 and 2 to 1, where the next pass begins.
        for (int i = 0; i < 3; ++i)
            click("Previous");
        ASSERT_EQ(form->wizard().currentScreen, 1);
    }
    // Checked once after the loop, so a message box raised in any pass fails the test.
    EXPECT_TRUE(installation->prompts().isEmpty());
}

TEST_F(ImportWindowTest, TheTableListKeepsItsTablesWhenItTakesTheFocus) {
    // Focus comes back to the list when the file dialog closes; that alone chooses no table.
    for (int type : {srcAccess, srcExcel}) {
        SCOPED_TRACE(type);
        const QString path = installation->data(QStringLiteral("focus%1/").arg(type) + fileNameOf(type));
        kvtest::writeFile(path, devicesFile(type));
        toSourceScreenThree(type, path);
        auto *list = control<QListWidget>("List2");
        // Sent by hand with the reason Qt gives when a window becomes active again, so the test
        // does not depend on real window activation offscreen.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(list, &focusIn);
        // Qt's item views make their first item current when they take the focus with none
        // current. Here that would count as choosing a table, and the list would turn into that
        // table's fields.
        EXPECT_EQ(list->currentRow(), -1);
        EXPECT_TRUE(list->findItems("Devices", Qt::MatchExactly).size() == 1);
        EXPECT_EQ(control<QLabel>("Label3")->text(), "Database Tables");
        chooseInList("Devices");
        // The same list now shows the five fields of the chosen table in place of the table names,
        // and its heading changes with it.
        EXPECT_EQ(control<QLabel>("Label3")->text(), "Fields in Devices");
        EXPECT_EQ(list->count(), 5);
        // Back over screen 2 to screen 1, from where the next type starts.
        click("Previous");
        click("Previous");
        ASSERT_EQ(form->wizard().currentScreen, 1);
    }
}

TEST_F(ImportWindowTest, TheWindowKeepsItsSizeFromScreenToScreen) {
    // A longer instruction on the status line wraps within it; the window does not grow.
    QApplication::processEvents();
    const QSize first = form->size();
    toScreenThree({"a", "b"});
    QApplication::processEvents(); // the layouts settle
    EXPECT_EQ(form->size(), first);
}

// A larger window gives the room to the grids: the lists beside them move right, the
// buttons below them move down, and Next keeps its place at the right edge.
TEST_F(ImportWindowTest, ALargerWindowGivesTheGridsTheRoom) {
    toScreenFour();
    QApplication::processEvents();
    // Equal limits would mean a fixed window, and the resize below would have no effect.
    EXPECT_GT(form->maximumWidth(), form->minimumWidth()) << "the user may resize the window";
    auto *grid = control<QWidget>("Grid2");
    auto *outline = control<QWidget>("ImportOutline");
    auto *next = control<QWidget>("NextButton");
    auto *help = control<QWidget>("Help");
    const QRect gridBefore = grid->geometry(), outlineBefore = outline->geometry(),
                nextBefore = next->geometry();
    const QRect helpBefore = help->geometry();
    // Grows the window by 300 across and 200 down; the four expectations below share out exactly
    // these amounts.
    form->resize(form->size() + QSize(300, 200));
    QApplication::processEvents();
    // adjusted moves only the right and bottom edges here, so the grid keeps its corner and takes
    // up the whole growth.
    EXPECT_EQ(grid->geometry(), gridBefore.adjusted(0, 0, 300, 200));
    // The outline is pushed 300 to the right at its old width and grows only downwards.
    EXPECT_EQ(outline->geometry(), outlineBefore.translated(300, 0).adjusted(0, 0, 0, 200));
    // Next follows the bottom right corner at its old size, while Help below follows only the
    // bottom edge.
    EXPECT_EQ(next->geometry(), nextBefore.translated(300, 200));
    EXPECT_EQ(help->geometry(), helpBefore.translated(0, 200));
    // Going back to the minimum size restores the first geometry, so the window must also open at
    // its minimum size.
    form->resize(form->minimumSize());
    QApplication::processEvents();
    EXPECT_EQ(grid->geometry(), gridBefore);
}

// Ctrl+A marks every row for a drop, Shift+Ctrl+End the current row down to the last.
TEST_F(ImportWindowTest, KeysMarkTheRowsOfALargeGrid) {
    // Three hundred rows, so that the keys have to mark rows far beyond those in view.
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines.append(QStringLiteral("row %1").arg(i));
    toScreenFour(lines);
    auto *grid = control<controls::Grid>("Grid2");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid->gridModel().selectionTop(), 1);
    EXPECT_EQ(grid->gridModel().selectionBottom(), 300);
    // Column 6 is the mapped column; an "A" taken as typing would have changed the text of the
    // current cell.
    EXPECT_EQ(grid->text(1, 6), "row 1") << "Ctrl+A types nothing";
    // From row 120 the marks must run to 300, which is 181 rows, and leave the 119 rows above
    // alone.
    grid->gridModel().setCurrentCell(120, 6);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(grid->gridModel().selectionTop(), 120);
    EXPECT_EQ(grid->gridModel().selectionBottom(), 300);
}

TEST_F(ImportWindowTest, DeleteOnThePropertyGridRemovesAnAssociation) {
    const QString path = installation->data("d.txt");
    kvtest::writeFile(path, csvLines({"a,1"}));
    // The walk to screen 3 is done step by step here, with the file already written and the
    // dialog's answer set before the second Next.
    click("NextButton");
    control<QListWidget>("List2")->setCurrentRow(srcText);
    answerFileDialog(path);
    click("NextButton");
    ASSERT_EQ(form->wizard().currentScreen, 3);
    dragField("Column_1", 4);
    auto *grid = control<controls::Grid>("Grid1");
    EXPECT_EQ(grid->text(4, 1), "Column_1");
    // Delete works on the grid's selection, so the associated cell is made current first.
    grid->gridModel().setCurrentCell(4, 1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->text(4, 1), "");
    // That was the only association, so going on and saving the definition are both closed again.
    EXPECT_FALSE(control<QWidget>("NextButton")->isEnabled());
    EXPECT_FALSE(control<QWidget>("Command2")->isEnabled());
}

TEST_F(ImportWindowTest, ADraggedDeviceTypeHighlightsTheRowUnderIt) {
    toScreenFour({"a", "b", "c", "d"});
    auto *grid = control<controls::Grid>("Grid2");
    auto *outline = control<controls::Outline>("ImportOutline");
    // The signal is emitted directly, with a point two pixels below the top of row 3, as if the
    // pointer had just entered that row.
    emit grid->dragOver(outline, QPoint(20, grid->rowTop(3) + 2), controls::DragOver);
    EXPECT_EQ(grid->row(), 3);
    // The grid has 59 columns, numbered 0 to 58, so the highlight spans the row to its last
    // column.
    EXPECT_EQ(grid->gridModel().selectionRight(), 58);
    // The same signal with the list as its source and row 1 under the pointer must leave the
    // highlight on row 3.
    emit grid->dragOver(control<QListWidget>("List2"), QPoint(20, grid->rowTop(1) + 2), controls::DragOver);
    EXPECT_EQ(grid->row(), 3); // only device types are tracked
    emit grid->dropped(outline, QPoint(20, grid->rowTop(3) + 2));
    EXPECT_FALSE(control<QWidget>("NextButton")->isEnabled()); // no device type was found
}

TEST_F(ImportWindowTest, ADevicePressedInTheOutlineAndDroppedSetsTheRow) {
    reloadWithDevices();
    toScreenFour();
    auto *grid = control<controls::Grid>("Grid2");
    auto *outline = control<controls::Outline>("ImportOutline");
    // Three manufacturers and four devices make seven entries; the devices count although no
    // manufacturer has been expanded here yet.
    ASSERT_EQ(outline->listCount(), 7);
    // The drag as the pointer carries it onto row 2 and lets go there.
    outline->setDragRunner([grid](controls::Outline &source, QMimeData *data) {
        // The runner takes the place of a real drag, which would own the data, so it has to delete
        // it itself.
        delete data;
        const QPoint at(20, grid->rowTop(2) + 2);
        emit grid->dragOver(&source, at, controls::DragEnter);
        emit grid->dragOver(&source, at, controls::DragOver);
        emit grid->dropped(&source, at);
    });
    // Expanded first, because a child of a collapsed entry has no rectangle on screen and the
    // press below would miss it.
    outline->setExpanded(0, true);
    // A manufacturer is not a device type: clicking it changes the instruction on the status line
    // and leaves the grid unmarked.
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                      outline->visualRect(outline->model()->index(0, 0)).center());
    EXPECT_EQ(status(), " Expand a manufacturer's devices by clicking on the \"+\" sign.");
    EXPECT_EQ(grid->text(2, 0), "");
    // Row 1 under the first manufacturer, which is Acme's second device, Router 2.
    const QRect router = outline->visualRect(outline->model()->index(1, 0, outline->model()->index(0, 0)));
    // The press alone starts the drag, and the runner finishes it before mousePress returns, so
    // the results can be checked at once without a release.
    QTest::mousePress(outline->viewport(), Qt::LeftButton, {}, router.center());
    EXPECT_EQ(
        status(),
        " Drag device Router 2 -- (Router) to the device grid to set the device type of the selected rows");
    // Column 0 carries a star for a row whose device type is set, and column 3 the device's name.
    EXPECT_EQ(grid->text(2, 0), "*");
    EXPECT_EQ(grid->text(2, 3), "Router 2");
    EXPECT_EQ(grid->text(2, 6), "b"); // mapped: as imported
    EXPECT_EQ(grid->text(1, 0), "");
    // One row with a device type is enough to open Finish Import, although row 1 has none.
    EXPECT_TRUE(control<QWidget>("NextButton")->isEnabled());
    grid->setFocus();
    // Delete takes away the star and the device name that the drop put there.
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->text(2, 0), "");
    EXPECT_EQ(grid->text(2, 3), "");
}

TEST_F(ImportWindowTest, LettersTypedOnScreenFourMoveTheOutlinesSelection) {
    reloadWithDevices();
    auto *outline = control<controls::Outline>("ImportOutline");
    // Type-ahead belongs to screen 4, so a letter typed on screen 1 must not be collected.
    QTest::keyClicks(control<QWidget>("NextButton"), "c"); // screen 1: nothing
    EXPECT_EQ(form->finder().Finder(), "");
    toScreenFour();
    // The starting point matters: the first manufacturer is selected, so the moves below cannot
    // pass by chance.
    ASSERT_EQ(outlineItem(), "Acme");
    auto *grid = control<controls::Grid>("Grid2");
    grid->setFocus();
    // Kept for comparison, since a letter that went into the grid as well would change this cell.
    const QString before = grid->text(1, 6);
    QTest::keyClicks(grid, "c"); // typed on the grid, for the outline
    EXPECT_EQ(outlineItem(), "Cobalt");
    EXPECT_EQ(grid->text(1, 6), before);
    // A letter starts the timer that ends the search word after a pause.
    EXPECT_TRUE(form->finder().Timer1().isActive());
    // The second letter is added to the first. No entry begins with "cb", so the selection stays
    // on Cobalt.
    QTest::keyClicks(outline, "b");
    EXPECT_EQ(form->finder().Finder(), "cb");
    EXPECT_EQ(outlineItem(), "Cobalt");
    // The timer's handler is called directly instead of waiting. It clears the collected letters,
    // so the next "b" starts a new word and finds Beta.
    form->finder().Timer1_Timer(); // two seconds without a key
    QTest::keyClicks(outline, "b");
    EXPECT_EQ(outlineItem(), "Beta");
    QTest::keyClick(outline, Qt::Key_Return);
    // Return expands Beta and moves on to its first device, which is why the manufacturer is found
    // one index above the selection.
    EXPECT_TRUE(outline->expanded(outline->listIndex() - 1));
    EXPECT_EQ(outlineItem(), "Switch -- (Switch)");
    QTest::keyClick(outline, Qt::Key_Up); // other keys are the outline's own
    EXPECT_EQ(outlineItem(), "Beta");
}

TEST_F(ImportWindowTest, SaveCurrentDefinitionAsksInASaveDialogAndBrowseInAnOpenOne) {
    toScreenThree({"a,1,2"});
    // Columns 2 and 3 go to the X and Y rows, so both coordinates are set.
    dragField("Column_2", 1);
    dragField("Column_3", 2);
    EXPECT_EQ(control<QAbstractButton>("Command2")->text(), "Save Current Definition");
    const QString definition = installation->data("defs/mine"); // the dialog adds ".kdi"
    // Starts as the opposite of the expected mode, so the check below fails if the lambda does not
    // run.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QString folder;
    // Queued before the click: click blocks in the dialog's own event loop, and that loop runs
    // this lambda.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // A failure here leaves only the lambda, not the test.
        ASSERT_NE(dialog, nullptr);
        mode = dialog->acceptMode();
        folder = dialog->directory().absolutePath();
        dialog->selectFile(definition);
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
    click("Command2");
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    // Compared as directories, so that a trailing separator in the installation path makes no
    // difference.
    EXPECT_EQ(QDir(folder), QDir(installation->install));
    ASSERT_TRUE(QFileInfo::exists(definition + ".kdi"));
    for (int i = 0; i < 3; ++i)
        click("Previous"); // back to screen 1, whose box lists the new definition
    click("OptionButton_1");
    // The path is listed with the extension that the save dialog added.
    EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), definition + ".kdi");
    answerFileDialog(definition + ".kdi");
    click("Command2"); // Browse For Definition
    EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), definition + ".kdi");
}

TEST_F(ImportWindowTest, SaveCurrentDefinitionAsksBeforeReplacingOneInTheProgramsOwnBox) {
    toScreenThree({"a,1,2"});
    dragField("Column_2", 1);
    const QString existing = installation->data("defs/kept.kdi");
    kvtest::writeFile(existing, "an earlier definition");
    // The click is handed over as a function, so that the helper can run it and deal with the
    // dialog and the question while the click is still blocked.
    const kvtest::ReplaceQuestion asked =
        kvtest::replaceQuestionOfFileDialog([&] { click("Command2"); }, existing);
    EXPECT_TRUE(asked.suitesDialog);
    EXPECT_TRUE(asked.suitesBox);
    EXPECT_EQ(asked.shown, "kept.kdi already exists. Do you want to overwrite it?");
    // After the question the user is in the file dialog again and can choose another name.
    EXPECT_TRUE(asked.backInTheDialog);
    // The old content is still there, so nothing was written before or after the question.
    EXPECT_EQ(kvtest::readFile(existing), "an earlier definition");
}

TEST_F(ImportWindowTest, HelpShowsTheTopicOfTheScreen) {
    click("Help");
    ASSERT_NE(kv::helpWindow(), nullptr);
    EXPECT_TRUE(kv::helpWindow()->isVisible());
    // The four screens use the contexts 11717 to 11720 in order. They are looked up directly here,
    // without walking to each screen.
    for (int context = 11717; context <= 11720; ++context)
        EXPECT_FALSE(kv::FindHelpTopic("KVDESIGN.HLP", context).isEmpty()) << context;
    // Closed so that it does not stay open into the next test.
    kv::helpWindow()->close();
}

TEST_F(ImportWindowTest, CancelClosesTheWindowAndTakesTheWorkingFilesAlong) {
    const QString path = installation->data("d.txt");
    kvtest::writeFile(path, csvLines({"a"}));
    click("NextButton");
    control<QListWidget>("List2")->setCurrentRow(srcText);
    answerFileDialog(path);
    click("NextButton");
    // The path is copied before Cancel, because the folder is gone afterwards. It ends in a
    // separator, so file names are appended directly.
    const QString folder = form->wizard().workFolder().path();
    EXPECT_TRUE(QFileInfo::exists(folder + "j456123.txt"));
    click("Cancel");
    // Cancel hides the form but does not delete it; the test still owns it and may ask it.
    EXPECT_FALSE(form->isVisible());
    // The whole folder must be gone, not just the working copy in it.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// The filter strings are pairs of caption and pattern divided by bars. A closing bar adds no empty
// filter, a caption that already shows its pattern stays as it is, and one without it gets the
// pattern in brackets, as in the second case.
TEST(DialogFilters, PairsBecomeQtFilters) {
    EXPECT_EQ(qtNameFilters("Access Databases (*.mdb)|*.mdb|All Files (*.*)|*.*|"),
              QStringList({"Access Databases (*.mdb)", "All Files (*.*)"}));
    EXPECT_EQ(qtNameFilters("Import Definition Files|*.kdi"),
              QStringList({"Import Definition Files (*.kdi)"}));
    EXPECT_TRUE(qtNameFilters("").isEmpty());
}

} // namespace
} // namespace kvimport::test
