// GridCommandsTest.cpp - the spreadsheet form's commands as the menus call them by
// name, its buttons, header gestures and keys, and its window events, over the fixture
// sheet.
#include "design/views/tests/SpreadsheetFixture.h"

#include "design/model/fakes/RecordingStates.h"
#include "design/sheet/fakes/RecordingNeighbours.h"
#include "platform/vb/VbError.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace kvsheettest {
namespace {

// Each test starts from a filled spreadsheet with empty call records. Commands go in by name and
// gestures as signals emitted on the grids; results are read from the grid models, the clipboard
// and the ordered call lists of the shell, the states and the tool windows.
class GridCommandsTest : public SpreadsheetTest {
protected:
    void SetUp() override {
        SpreadsheetTest::SetUp();
        sheets.sheetNotes = &sheetNotes;
        buildSheet();
        fillAll(*top);
        // Building and filling the sheet may leave calls in the records. Clearing them last lets
        // the tests compare whole lists and counts with what their own commands did.
        shell.calls.clear();
        states.calls.clear();
        toolCalls.clear();
        // The clipboard is shared by the whole process, so text from an earlier test could
        // otherwise pass for a result.
        QGuiApplication::clipboard()->clear();
    }
    // The command as the menus run it: by name, through the form's interface.
    void command(const char *name) {
        // Going through a SheetForm reference keeps the test to what the menus can reach, whatever
        // the concrete form offers besides.
        SheetForm &asMenusSeeIt = *grid;
        asMenusSeeIt.CallCommand(QLatin1String(name));
    }
    controls::Grid &gridNamed(const QString &name) const {
        auto *g = grid->findChild<controls::Grid *>(name);
        EXPECT_NE(g, nullptr) << name.toStdString();
        return *g;
    }
    QString lastStatus() const {
        const QStringList shown = shell.callsTo(QStringLiteral("ShowStatusMessage"));
        return shown.isEmpty() ? QStringLiteral("<none>") : shown.constLast().mid(19);
    }
    // The texts of a column from row 1 down.
    QStringList columnTexts(int g, int column) const {
        QStringList texts;
        for (int r = 1; r < gridModel(g).rows(); ++r)
            texts.append(gridModel(g).text(r, column));
        return texts;
    }
    // An x inside the column of grid g, in the grid's own coordinates.
    int xOfColumn(int g, int column) const {
        // Walks the view pixel by pixel and returns the leftmost x that the grid itself assigns to
        // the column, so it holds for whatever widths and column order are current. A column
        // scrolled out of view fails the test.
        const controls::Grid &view = *grid->Grid1[size_t(g)];
        for (int x = 0; x < view.width(); ++x)
            if (view.gridColumnAt(x) == column)
                return x;
        ADD_FAILURE() << "column " << column << " not on the screen";
        return -1;
    }
    // Two pixels below the top edge of row 0, which is the header.
    int yOfHeader(int g) const { return grid->Grid1[size_t(g)]->rowTop(0) + 2; }
    // The form sees a key before the control that has it.
    bool sendKey(QWidget *to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent event(type, key, modifiers);
        // sendEvent delivers at once, before it returns, so the event can live on the stack and
        // its accepted flag can be read afterwards.
        QCoreApplication::sendEvent(to, &event);
        return event.isAccepted();
    }
    // Selects the whole of a column, as a click on its header does, and double-clicks.
    void doubleClickHeader(int g, int column) {
        controls::GridModel &m = gridModel(g);
        // The double-click signal carries no position, so the form has to tell the column from the
        // selection. It must span rows 1 to the last; a single selected cell does not count as a
        // header click.
        m.setSelection(1, column, m.rows() - 1, column);
        emit grid->Grid1[size_t(g)]->cellDoubleClicked();
    }
    // Empties the grid below its header.
    void emptyGrid(int g) {
        controls::GridModel &m = gridModel(g);
        // Removes from the bottom up and stops when only row 0, the header, is left.
        while (m.rows() > 1)
            m.removeRow(m.rows() - 1);
    }
};

TEST_F(GridCommandsTest, EveryCommandOfTheFormIsReachedByNameAndOthersAreError438) {
    // The last name repeats an earlier one in capitals: commands are looked up without regard to
    // case.
    for (const char *name :
         {"miFileSave_Click", "miFileSaveAs_Click", "miFileClose_Click", "miFilePrint_Click",
          "miFilePrintPreview_Click", "miFilePageSetup_Click", "miFileNewCollection_Click", "miFileImportSheet_Click",
          "miEditUndo_Click", "miViewFilterVisibleDevices_Click", "miEditSelectAll_Click", "miEditCopy_Click",
          "miEditCopyEntireTable_Click", "miViewSort_Click", "miViewSpreadsheet_Click", "MIEDITCOPY_CLICK"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(grid->hasCommand(QLatin1String(name)));
    }
    // "miEditCopy" lacks the "_Click" ending, so a name that is merely the start of a command is
    // refused too.
    for (const char *name : {"miEditCut_Click", "miDeviceLayout_Click", "miEditCopy"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(grid->hasCommand(QLatin1String(name)));
        // hasCommand and CallCommand have to agree: a name denied by the first raises the error in
        // the second, and a call that returns normally fails the test.
        try {
            command(name);
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), vb::Err::NoSuchMember);
        }
    }
    // The ones present for the menus' sake change nothing.
    for (const char *name : {"miFileImportSheet_Click", "miEditUndo_Click", "miViewFilterVisibleDevices_Click"}) {
        SCOPED_TRACE(name);
        command(name);
    }
    // Asking hasCommand for the names above ran none of them, and the three commands just run
    // reached neither the shell nor the states.
    EXPECT_TRUE(shell.calls.isEmpty());
    EXPECT_TRUE(states.calls.isEmpty());
}

TEST_F(GridCommandsTest, SaveOfAnUntitledDesignInAnyCaseGoesThroughSaveAs) {
    fakes::ScriptedSaveAs saveAs;
    sheets.saveAsDialog = &saveAs;
    // The untitled prefix from the string table with a number, the same in capitals, and in small
    // letters with a word after it. All three must count as untitled.
    for (const QString &name : {kv::GetResString(2530) + QStringLiteral("3"), QStringLiteral("UNTITLED: 3"),
                                QStringLiteral("untitled: plan")}) {
        SCOPED_TRACE(name.toStdString());
        design->setStrFileName(name);
        shell.calls.clear();
        states.calls.clear();
        // No answer was queued for the dialog, which the scripted dialog treats as a cancel.
        command("miFileSave_Click"); // cancelled in the dialog
        EXPECT_EQ(saveAs.shown.size(), 1);
        saveAs.shown.clear();
        EXPECT_EQ(lastStatus(), kv::GetResString(2531));
        EXPECT_TRUE(states.calls.contains(QStringLiteral("SetState: ") + StateName(ST_SavingFile)));
        // Even a cancelled save has to leave the saving state, or the program would stay in it.
        EXPECT_EQ(states.calls.constLast(), QStringLiteral("ResetToBaseState"));
    }
    // saveAs is a local of this test, so the pointer to it is taken back before it goes out of
    // scope.
    sheets.saveAsDialog = nullptr;
}

TEST_F(GridCommandsTest, SaveOfANamedDesignWritesItsFile) {
    fakes::ScriptedSaveAs saveAs;
    sheets.saveAsDialog = &saveAs;
    const QString path = run.path(QStringLiteral("plan.kds"));
    saveAs.answers.push_back(path);
    // Save As gives the design its file name; the plain Save further down relies on that name to
    // write without asking.
    command("miFileSaveAs_Click");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(design->strFileName(), path);
    // With the first file gone, finding it again later proves that the second command wrote it.
    QFile::remove(path);
    shell.calls.clear();
    states.calls.clear();

    command("miFileSave_Click");
    EXPECT_EQ(saveAs.shown.size(), 1); // only the Save As
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(2095)));
    // The saving state has to be the first call and the reset the last; what comes between is left
    // open.
    EXPECT_EQ(states.calls.constFirst(), QStringLiteral("SetState: ") + StateName(ST_SavingFile));
    EXPECT_EQ(states.calls.constLast(), QStringLiteral("ResetToBaseState"));
    sheets.saveAsDialog = nullptr;
}

TEST_F(GridCommandsTest, PrintCommandsUseThePrintServicesAndReturnToTheBaseState) {
    // The default form has none: the commands only end in the base state.
    command("miFilePrint_Click");
    command("miFilePrintPreview_Click");
    command("miFilePageSetup_Click");
    // Three commands but two resets, and no other state call: one of the three leaves the states
    // alone when there are no print services.
    EXPECT_EQ(states.calls, (QStringList{"ResetToBaseState", "ResetToBaseState"}));
}

TEST_F(GridCommandsTest, SelectAllAndCopyEntireTablePutTheWholeGridOnTheClipboard) {
    controls::GridModel &devices = gridModel(DeviceGrid);
    // Puts the cursor away from the corner, so that a command which left the selection alone would
    // be noticed.
    devices.setCurrentCell(2, 3);
    command("miEditSelectAll_Click");
    EXPECT_EQ(lastStatus(), kv::GetResString(3692));
    // The selection starts at row 0 and column 0, so the header and the row numbers are part of
    // it.
    EXPECT_EQ(devices.selectionTop(), 0);
    EXPECT_EQ(devices.selectionLeft(), 0);
    EXPECT_EQ(devices.selectionBottom(), devices.rows() - 1);
    EXPECT_EQ(devices.selectionRight(), devices.columns() - 1);

    // Select All has just changed the selection, so the cursor is set anew; the copy must bring it
    // back to this cell.
    devices.setCurrentCell(2, 3);
    command("miEditCopyEntireTable_Click");
    EXPECT_EQ(lastStatus(), kv::GetResString(3695));
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    // One line for each row, header included, and no line break after the last: a trailing one
    // would make split return an extra empty entry. It is an ASSERT because lines is indexed by
    // row below.
    ASSERT_EQ(lines.size(), devices.rows());
    for (int r = 0; r < devices.rows(); ++r) {
        SCOPED_TRACE(r);
        const QStringList cells = lines[r].split(QLatin1Char('\t'));
        // Cells are separated by tabs in the same way, so a row of n columns has n - 1 tabs.
        // Columns 0 and 3 then serve as samples of the contents.
        ASSERT_EQ(cells.size(), devices.columns());
        EXPECT_EQ(cells[0], devices.text(r, 0));
        EXPECT_EQ(cells[3], devices.text(r, 3));
    }
    // The cursor is back where it was, alone.
    EXPECT_EQ(devices.row(), 2);
    EXPECT_EQ(devices.column(), 3);
    // Copying the table selects more than one cell on the way; the selection must shrink back to
    // the cursor cell.
    EXPECT_EQ(devices.selectionRow(), 2);
    EXPECT_EQ(devices.selectionColumn(), 3);
    // The list covers both commands, so between them the working state is set once and reset once.
    EXPECT_EQ(states.calls, (QStringList{QStringLiteral("SetState: ") + StateName(ST_Working), "ResetToBaseState"}));
}

TEST_F(GridCommandsTest, CopyTakesTheSelectedRangeOrTheCursorCellAlone) {
    // The edit commands act on the grid of the tab in view, so the media tab has to be chosen
    // first.
    chooseTab(MediaGrid);
    controls::GridModel &media = gridModel(MediaGrid);
    media.setCurrentCell(1, 2);
    command("miEditCopy_Click");
    // A single cell is copied bare, without a tab or line break after it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), media.text(1, 2));
    EXPECT_EQ(lastStatus(), kv::GetResString(3694));

    // The arguments are top, left, bottom and right. Rows 1 to 2 by columns 1 to 2 give four
    // cells: a tab within each row and one line break between the rows.
    media.setSelection(1, 1, 2, 2);
    command("miEditCopy_Click");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), media.text(1, 1) + QLatin1Char('\t') + media.text(1, 2) +
                                                         QLatin1Char('\n') + media.text(2, 1) + QLatin1Char('\t') +
                                                         media.text(2, 2));
}

TEST_F(GridCommandsTest, EmptyGridsOnlySayThereIsNoTable) {
    // A grid with only its header row counts as empty.
    emptyGrid(DeviceGrid);
    command("miEditSelectAll_Click");
    EXPECT_EQ(lastStatus(), kv::GetResString(3693));
    // A marker text: if it is still there after the command, the clipboard was not touched, not
    // even emptied.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    command("miEditCopyEntireTable_Click");
    EXPECT_EQ(lastStatus(), kv::GetResString(3696));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    shell.calls.clear();
    command("miViewSort_Click");
    emit grid->Grid1[DeviceGrid]->cellDoubleClicked();
    EXPECT_TRUE(shell.calls.isEmpty());
    // The sort order stays unset, so the first sort after the grid is filled again still starts as
    // a first sort.
    EXPECT_FALSE(grid->fill().varSortOrder[DeviceGrid].isValid());
}

TEST_F(GridCommandsTest, HeaderDoubleClicksSortDescendingThenAlternateAndUnsortRestoresTheFilling) {
    const int name = 3; // any text column
    // The texts and row numbers as filled are the reference for the unsorting at the end.
    const QStringList filled = columnTexts(DeviceGrid, name);
    const QStringList rowNumbers = columnTexts(DeviceGrid, 0);
    const QString title = gridModel(DeviceGrid).text(0, name);
    QStringList descending = filled;
    // With the operands swapped, a goes first when b is the smaller, which gives descending order.
    // Case is ignored: "b" comes before "A".
    std::sort(descending.begin(), descending.end(),
              [](const QString &a, const QString &b) { return b.compare(a, Qt::CaseInsensitive) < 0; });

    doubleClickHeader(DeviceGrid, name);
    EXPECT_EQ(columnTexts(DeviceGrid, name), descending);
    // The message has two parts: 2866 with the column's title, then 2867 for descending or 2868
    // for ascending.
    EXPECT_EQ(lastStatus(), kv::GetResString(2866, {title}) + kv::GetResString(2867));
    // 6 is kept after a descending sort and 5 after an ascending one; the next header double-click
    // reads it to pick the other direction.
    EXPECT_EQ(grid->fill().varSortOrder[DeviceGrid].toInt(), 6);
    EXPECT_EQ(gridModel(DeviceGrid).row(), 1);

    // The next double-click on any header of the grid sorts ascending.
    const int other = 1;
    // The direction belongs to the grid, not to the column. The three double-clicks give 6, 5, 6
    // although the second one is on another column.
    doubleClickHeader(DeviceGrid, other);
    EXPECT_EQ(lastStatus(), kv::GetResString(2866, {gridModel(DeviceGrid).text(0, other)}) + kv::GetResString(2868));
    EXPECT_EQ(grid->fill().varSortOrder[DeviceGrid].toInt(), 5);
    doubleClickHeader(DeviceGrid, name);
    EXPECT_EQ(grid->fill().varSortOrder[DeviceGrid].toInt(), 6);
    // The other grids keep their own order.
    EXPECT_FALSE(grid->fill().varSortOrder[MediaGrid].isValid());

    // A double-click on a cell alone sorts nothing.
    gridModel(DeviceGrid).setCurrentCell(2, name);
    emit grid->Grid1[DeviceGrid]->cellDoubleClicked();
    EXPECT_EQ(grid->fill().varSortOrder[DeviceGrid].toInt(), 6);

    gridModel(DeviceGrid).setCurrentCell(2, name);
    // This button and miViewSort_Click both bring back the filled order, and the cursor keeps its
    // row and column.
    grid->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(columnTexts(DeviceGrid, name), filled);
    EXPECT_EQ(columnTexts(DeviceGrid, 0), rowNumbers);
    EXPECT_EQ(gridModel(DeviceGrid).row(), 2);
    EXPECT_EQ(gridModel(DeviceGrid).column(), name);

    // Sorts once more, so that the menu command has something to undo.
    doubleClickHeader(DeviceGrid, name);
    command("miViewSort_Click");
    EXPECT_EQ(columnTexts(DeviceGrid, name), filled);
}

TEST_F(GridCommandsTest, AltDraggingAHeaderMovesTheColumnWithItsKey) {
    QList<QPair<QString, bool>> drags; // grid, icon given
    // Records each drag the form starts; no real drag runs, so the tests emit the drop themselves.
    onColumnDrag = [&](controls::Grid &g, const QPixmap &icon) { drags.append({g.objectName(), !icon.isNull()}); };
    controls::Grid &devices = gridNamed(QStringLiteral("Grid1_0"));
    const int from = 3, to = 1;
    const QString title = devices.text(0, from);
    // The key identifies the column wherever it stands. Title and key must travel together, or the
    // column would show one field and be taken for another.
    const qint64 key = devices.gridModel().columnKey(from);

    // Without Alt, or below the header, a press starts nothing.
    emit devices.mousePressed(Qt::LeftButton, {}, QPoint(xOfColumn(DeviceGrid, from), yOfHeader(DeviceGrid)));
    emit devices.mousePressed(Qt::LeftButton, Qt::AltModifier,
                              QPoint(xOfColumn(DeviceGrid, from), devices.rowTop(1) + 2));
    EXPECT_TRUE(drags.isEmpty());
    EXPECT_TRUE(devices.tag().isEmpty());

    emit devices.mousePressed(Qt::LeftButton, Qt::AltModifier,
                              QPoint(xOfColumn(DeviceGrid, from), yOfHeader(DeviceGrid)));
    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(drags[0], qMakePair(QStringLiteral("Grid1_0"), true));
    // From press to drop the grid's tag holds the number of the dragged column as text; an empty
    // tag means no drag is on its way.
    EXPECT_EQ(devices.tag(), QStringLiteral("3"));
    EXPECT_EQ(lastStatus(), kv::GetResString(2873));

    // The drop lands 30 pixels lower than the header point used for the press: its x picks the
    // target column, and it need not hit the header.
    emit devices.dropped(&devices, QPoint(xOfColumn(DeviceGrid, to), yOfHeader(DeviceGrid) + 30));
    EXPECT_EQ(devices.text(0, to), title);
    EXPECT_EQ(devices.gridModel().columnKey(to), key);
    EXPECT_TRUE(devices.tag().isEmpty());
    // The cursor follows the moved column, to its first row below the header.
    EXPECT_EQ(devices.row(), 1);
    EXPECT_EQ(devices.column(), to);
    EXPECT_EQ(lastStatus(), kv::GetResString(2869));

    // A drop on the row numbers moves nothing.
    emit devices.mousePressed(Qt::LeftButton, Qt::AltModifier,
                              QPoint(xOfColumn(DeviceGrid, 2), yOfHeader(DeviceGrid)));
    // Read after the move above, since column 2 may hold another field by now.
    const QString second = devices.text(0, 2);
    emit devices.dropped(&devices, QPoint(xOfColumn(DeviceGrid, 0), yOfHeader(DeviceGrid)));
    EXPECT_EQ(lastStatus(), kv::GetResString(2870));
    EXPECT_EQ(devices.text(0, 2), second);

    // A drop with no column on its way empties the status line.
    emit devices.dropped(&devices, QPoint(xOfColumn(DeviceGrid, 2), yOfHeader(DeviceGrid)));
    EXPECT_EQ(shell.calls.constLast(), QStringLiteral("ShowStatusMessage: "));

    // The port grid's columns stay where they are.
    chooseTab(PortGrid);
    controls::Grid &ports = gridNamed(QStringLiteral("Grid1_2"));
    emit ports.mousePressed(Qt::LeftButton, Qt::AltModifier, QPoint(xOfColumn(PortGrid, 2), yOfHeader(PortGrid)));
    // Still the two drags from the device grid; the press on the port grid added none.
    EXPECT_EQ(drags.size(), 2);
    EXPECT_TRUE(ports.tag().isEmpty());
}

TEST_F(GridCommandsTest, AUserResizeAutoSizesTheColumnsWhileTheBoxIsTicked) {
    controls::Grid &devices = gridNamed(QStringLiteral("Grid1_0"));
    auto *autosize = grid->findChild<QCheckBox *>(QStringLiteral("chkAutosize"));
    // A width too narrow for the texts, so that automatic sizing has to widen the column.
    devices.gridModel().setColumnWidth(3, 4);
    autosize->setChecked(false);
    emit devices.userResized(-1, 3);
    EXPECT_EQ(devices.gridModel().columnWidth(3), 4);
    autosize->setChecked(true);
    emit devices.userResized(-1, 3);
    // Only a growth is checked, since the exact width depends on the texts and the font.
    EXPECT_GT(devices.gridModel().columnWidth(3), 4);
}

TEST_F(GridCommandsTest, KeysGoToTheMenuBarAndF6ToTheNextHelperWindow) {
    auto *input = grid->findChild<QLineEdit *>(QStringLiteral("txtInput_0"));
    // F6 is taken by the form itself: it moves the focus on and is not passed to the menu bar.
    sendKey(input, QEvent::KeyPress, Qt::Key_F6);
    EXPECT_EQ(shell.callsTo(QStringLiteral("focusOnNext")).size(), 1);
    EXPECT_TRUE(shell.callsTo(QStringLiteral("MenuBarKeyDown")).isEmpty());

    // Text with the cursor at its end gives the Left key something visible to do: 3 becomes 2.
    input->setText(QStringLiteral("abc"));
    input->setCursorPosition(3);
    sendKey(input, QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(input->cursorPosition(), 2); // the box still has the key
    sendKey(input, QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    sendKey(input, QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier);
    // Sent to a grid instead of the input box, to show that the form passes on keys from its other
    // controls too.
    sendKey(&gridNamed(QStringLiteral("Grid1_0")), QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    // Asking for "MenuBarKey" collects both the Down and the Up calls, in order. The numbers are
    // the key code and the modifier mask: 37 is Left, 67 is C, 83 is S, and 2 stands for Ctrl.
    EXPECT_EQ(shell.callsTo(QStringLiteral("MenuBarKey")),
              (QStringList{"MenuBarKeyDown: 37 0", "MenuBarKeyDown: 67 2", "MenuBarKeyUp: 67 2",
                           "MenuBarKeyDown: 83 2"}));
}

TEST_F(GridCommandsTest, SelectionCountIsWhetherTheInputBoxHasSelectedText) {
    auto *input = grid->findChild<QLineEdit *>(QStringLiteral("txtInput_0"));
    input->setText(QStringLiteral("hub A"));
    input->deselect();
    EXPECT_EQ(grid->SelectionCount(), 0);
    input->setSelection(0, 3);
    // Three characters are selected but the result is 1: it says whether there is a selection, not
    // how long it is.
    EXPECT_EQ(grid->SelectionCount(), 1);
    // With the grids hidden the answer is 0 although the text in the box is still selected.
    for (controls::Grid *g : grid->Grid1)
        g->hide();
    EXPECT_EQ(grid->SelectionCount(), 0);
}

TEST_F(GridCommandsTest, ActivationFillsTheNotesWindowAndDeactivationEmptiesIt) {
    // Called directly, so the test does not depend on the window system granting activation.
    grid->activationChanged(true);
    EXPECT_TRUE(toolCalls.contains(QStringLiteral("Notes.Caption: ") +
                                   kv::GetResString(2474, {grid->windowTitle()})));
    EXPECT_EQ(shell.callsTo(QStringLiteral("SetMenusForForm")).size(), 1);
    toolCalls.clear();
    // A repeated report of the same state must do nothing, or the notes window would be filled
    // again without need.
    grid->activationChanged(true); // once for each change
    EXPECT_TRUE(toolCalls.isEmpty());

    grid->activationChanged(false);
    EXPECT_EQ(shell.callsTo(QStringLiteral("SetMenusForNoSheet")).size(), 1);
    // The whole list is compared: a caption for no sheet, then an empty text passed with False,
    // and nothing else.
    EXPECT_EQ(toolCalls, (QStringList{QStringLiteral("Notes.Caption: ") + kv::GetResString(2475),
                                      QStringLiteral("Notes.Text: , False")}));
}

TEST_F(GridCommandsTest, AnUnloadFromCodeEmptiesTheNotesWindowAndTheMenus) {
    grid->unloadFromCode();
    // The notes window and menus are dealt with during the unload itself, before the form is
    // deleted.
    EXPECT_EQ(shell.callsTo(QStringLiteral("SetMenusForNoSheet")).size(), 1);
    EXPECT_TRUE(toolCalls.contains(QStringLiteral("Notes.Caption: ") + kv::GetResString(2475)));
    // The form is deleted only once pending events have run; after that the guarded pointer is
    // null.
    settle();
    EXPECT_TRUE(grid.isNull());
}

TEST_F(GridCommandsTest, TheCloseRequestUnloadsTheValidationWindowAndStaysLoaded) {
    // Tells the fake dialogs that the validation window is open, the case in which it has to be
    // unloaded along with the close.
    dialogs.validationLoaded = true;
    dialogs.calls.clear();
    grid->close();
    EXPECT_TRUE(dialogs.calls.contains(QStringLiteral("UnloadErrorDisplay")));
    // Closing the window is not an unload: the form object lives on and keeps its link to the
    // sheet, unlike after unloadFromCode.
    EXPECT_FALSE(grid.isNull());
    EXPECT_EQ(grid->SheetWindow(), top.get());

    // The form is still there after the first close, so the same one can be closed again. With no
    // validation window loaded, it must not ask for the unload.
    dialogs.validationLoaded = false;
    dialogs.calls.clear();
    grid->close();
    EXPECT_FALSE(dialogs.calls.contains(QStringLiteral("UnloadErrorDisplay")));
}

} // namespace
} // namespace kvsheettest
