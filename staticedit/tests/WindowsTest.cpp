// WindowsTest.cpp - the frame and the editor windows driven by their controls: start,
// open, the grid's price check, save and close, the Exit questions, the status strip.
#include "staticedit/MDIPrice.h"

#include "foundation/AnswerProvider.h"
#include "foundation/Help.h"
#include "foundation/HelpWindow.h"
#include "foundation/ProgramStart.h"
#include "foundation/Settings.h"
#include "resources/sampledb/SampleDatabase.h"
#include "staticedit/Chooser.h"
#include "staticedit/EditorDatabase.h"
#include "staticedit/EditorWindow.h"
#include "staticedit/tests/Fixtures.h"
#include "staticedit/tests/MessageRecorder.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace kvstatic {

namespace {

// Answers the next chooser when it shows: pick(chooser) then a click on a button.
void whenChooserShows(std::function<void(Chooser &)> pick) {
    // A chooser runs its own event loop and does not return until it is closed, so this has to be
    // queued before it opens; the timer then fires inside that loop. The lambda copies pick
    // because this function has long returned by then.
    QTimer::singleShot(0, [pick] {
        auto *chooser = qobject_cast<Chooser *>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        pick(*chooser);
    });
}

// Looks for any kind of button, so it serves the radio buttons of the chooser as well as push
// buttons. A missing name fails here and leaves only this helper, not the test.
void click(QWidget &form, const char *name) {
    auto *button = form.findChild<QAbstractButton *>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

void choosePalette(Chooser &c, const QString &file) {
    click(c, "Option1_2");
    auto *files = c.findChild<QListWidget *>(QStringLiteral("File1"));
    const auto items = files->findItems(file, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << file.toStdString();
    files->setCurrentItem(items.first());
    // Setting the current item does not emit itemClicked, which a real mouse click would, so the
    // signal is sent by hand for the chooser to take the file.
    emit files->itemClicked(items.first());
    click(c, "Command1_0");
}

// Builds an installation in the run folder and drives the real frame against it. The frame is
// declared last, so it would go before the recorder and the program state it uses even without the
// explicit reset in TearDown.
class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        install = run.path("install");
        database = install + QStringLiteral("/template.kdt");
        fixtures::writeDeviceDatabase(database, 30, 5);
        fixtures::writePalette(install + QStringLiteral("/PALETTES/office.kdp"));
        fixtures::writePalette(install + QStringLiteral("/PALETTES/lab.kdp"));
        // The two INI files tell the program where the installation and its device database are;
        // the tests never pass these paths to the frame.
        kvtest::writeFile(run.winDir() + QStringLiteral("/WIN.INI"),
                          QStringLiteral("[Kavolent::Design32]\nPath=%1\n").arg(install).toUtf8());
        kvtest::writeFile(run.winDir() + QStringLiteral("/KVCOMM.INI"),
                          QStringLiteral("[Installation]\nDevice Database=%1\nLast Revision=3.0.0\n")
                              .arg(database)
                              .toUtf8());
        // Drops settings remembered from an earlier test. It comes after the files are written and
        // before the frame exists, so that the first reading finds this run's paths.
        kv::resetSettings();
        frame = std::make_unique<MDIPrice>(program);
    }
    void TearDown() override {
        // Whatever is left closes without questions.
        messages.answers.clear();
        // Answers each message that has no queued answer. No lets a changed editor close without
        // saving; a Cancel would keep the frame open.
        messages.onOther = [](const Message &) { return int(kv::vbNo); };
        frame->close();
        frame.reset();
        // Override cursors form a stack in the application and would outlive the frame, so they
        // are taken off until none is left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        kv::resetSettings();
    }
    // Null when no editor is active, which is how the tests see that the last one has closed.
    EditorWindow *activeEditor() const {
        auto *area = frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"));
        QMdiSubWindow *sub = area->activeSubWindow();
        return sub ? qobject_cast<EditorWindow *>(sub->widget()) : nullptr;
    }
    void openWith(std::function<void(Chooser &)> pick) {
        // The answer is queued first: the click on Open returns only after the chooser is gone.
        whenChooserShows(std::move(pick));
        frame->MnuFileOpen_Click();
    }
    // Types text into a cell of the active editor's grid and presses a key.
    QLineEdit *typeInto(EditorWindow &editor, int row, int column, const QString &text,
                        int key = Qt::Key_Return) {
        QTableView *grid = editor.grid();
        const QModelIndex index = grid->model()->index(row, column);
        grid->setCurrentIndex(index);
        grid->edit(index);
        // The name belongs to the line edit the grid opens for a cell. A cell that cannot be
        // edited opens none, and the caller gets null.
        auto *cell = grid->findChild<QLineEdit *>(QStringLiteral("Table1Editor"));
        if (!cell)
            return nullptr;
        cell->setText(text);
        QTest::keyClick(cell, Qt::Key(key));
        QApplication::processEvents(); // the grid takes a finished cell on its next turn
        // Looked up again instead of returning cell, which may be gone once its text was accepted.
        // A result that is not null means the text was refused and the cell is still open.
        return grid->findChild<QLineEdit *>(QStringLiteral("Table1Editor"));
    }
    double firstPrice(const QString &path) {
        return fixtures::readValue(
                   path, QStringLiteral("SELECT PurchasePrice FROM chassisObjects ORDER BY "
                                        "ManufacturerTag COLLATE NOCASE, PartNumber COLLATE NOCASE"))
            .toDouble();
    }

    kvtest::RunDir run;
    MessageRecorder messages;
    ProgramState program = startedState();
    QString install, database;
    std::unique_ptr<MDIPrice> frame;
};

} // namespace

// The chooser comes before the frame is shown, so a cancelled first choice ends the start with
// false, no window and no editor.
TEST_F(Frame, CancellingTheFirstChooserEndsWithNothingShown) {
    whenChooserShows([](Chooser &c) { click(c, "Command1_1"); });
    EXPECT_FALSE(frame->MDIForm_Load());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(frame->intDeviceEditorCount(), 0);
}

TEST_F(Frame, ChoosingTheDevicesShowsTheFrameWithTheirEditor) {
    // OK without touching an option: the devices are the chooser's first choice.
    whenChooserShows([](Chooser &c) { click(c, "Command1_0"); });
    ASSERT_TRUE(frame->MDIForm_Load());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Kavolent Static Field Editor"));
    EditorWindow *editor = activeEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("DeviceEditor"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Device Database Devices"));
    // The grid's window and the frame carry the program's icon, not the toolkit's.
    const QImage icon = kv::ProgramIcon(kv::ProgramId::Static).pixmap(16, 16).toImage();
    auto *sub = frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"))->activeSubWindow();
    EXPECT_EQ(sub->windowIcon().pixmap(16, 16).toImage(), icon);
    EXPECT_EQ(frame->windowIcon().pixmap(16, 16).toImage(), icon);
    EXPECT_EQ(frame->intDeviceEditorCount(), 1);
    EXPECT_TRUE(program.booDevicesOpen);
    QStringList headers;
    for (int c = 0; c < 6; ++c)
        headers << editor->grid()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers,
              (QStringList{"Mfg Name", "Part #", "Description", "Price", "Alt Mfg Name", "Alt Part #"}));
    EXPECT_EQ(editor->grid()->model()->rowCount(), 30);
    QStringList menus;
    for (QAction *a : frame->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Window", "&Help"})); // the editor's menus replace the frame's
    EXPECT_EQ(editor->findChild<QAction *>(QStringLiteral("MnuFileSave"))->text(),
              QStringLiteral("&Save Changes and Close"));
    EXPECT_EQ(editor->findChild<QAction *>(QStringLiteral("MnuWindowArrange_1"))->text(),
              QStringLiteral("Tile &Horizontally"));
    // The description column must be given more room than the manufacturer's, and the manufacturer
    // itself may not be edited.
    EXPECT_GT(editor->grid()->columnWidth(2), editor->grid()->columnWidth(0));
    EXPECT_FALSE(editor->grid()->model()->flags(editor->grid()->model()->index(0, 0)) & Qt::ItemIsEditable);
}

// Takes one price the whole way: refused as text, accepted as a number, held in the working copy,
// saved to the target and read back by a new editor.
TEST_F(Frame, PriceCheckInTheGridAndSaveThatSurvivesAReopen) {
    whenChooserShows([](Chooser &c) { click(c, "Command1_0"); });
    ASSERT_TRUE(frame->MDIForm_Load());
    EditorWindow *editor = activeEditor();
    ASSERT_NE(editor, nullptr);

    QLineEdit *still = typeInto(*editor, 0, 3, QStringLiteral("abc"));
    EXPECT_TRUE(messages.saw(69));
    EXPECT_NE(still, nullptr); // the cell keeps its editor
    EXPECT_FALSE(editor->session()->booChanged());
    // Types into the same line edit as before, without opening the cell again, which works only
    // because the refusal left it in place.
    still->setText(QStringLiteral("12.50"));
    QTest::keyClick(still, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(editor->session()->booChanged());
    EXPECT_DOUBLE_EQ(firstPrice(editor->session()->strTempPath()), 12.5);
    EXPECT_NE(firstPrice(database), 12.5); // the target waits for the save

    messages.answer(66, kv::vbOK);
    editor->findChild<QAction *>(QStringLiteral("MnuFileSave"))->trigger();
    // Lets the events of the closing window run, so that the editor is gone before it is looked
    // for.
    QApplication::processEvents();
    EXPECT_EQ(activeEditor(), nullptr);
    EXPECT_FALSE(program.booDevicesOpen);
    EXPECT_DOUBLE_EQ(firstPrice(database), 12.5);
    EXPECT_TRUE(QFile::exists(install + QStringLiteral("/template.bak")));

    openWith([](Chooser &c) { click(c, "Command1_0"); });
    ASSERT_NE(activeEditor(), nullptr);
    // The file holds the number 12.5; the grid gives it back with two decimals, as "12.50".
    EXPECT_EQ(
        activeEditor()->grid()->model()->data(activeEditor()->grid()->model()->index(0, 3), Qt::EditRole),
        QStringLiteral("12.50"));
    EXPECT_EQ(frame->intDeviceEditorCount(), 2); // a new slot; the closed editor's stays
    EXPECT_TRUE(frame->DeviceEditors().at(0).isNull());
}

// The refusal shown as a real modal box with its own event loop, which takes the focus
// from the cell editor: closing the box leaves the same editor open, with the focus and
// the refused text, and nothing was written.
TEST_F(Frame, ARefusedPriceKeepsItsCellOpenThroughARealMessageBox) {
    whenChooserShows([](Chooser &c) { click(c, "Command1_0"); });
    ASSERT_TRUE(frame->MDIForm_Load());
    EditorWindow *editor = activeEditor();
    ASSERT_NE(editor, nullptr);
    // Qt reports a focus widget only for an active window, so the frame has to be active before
    // the cell can take the focus.
    QApplication::setActiveWindow(frame.get());
    QTableView *grid = editor->grid();
    const QModelIndex index = grid->model()->index(0, 3);
    const QVariant before = grid->model()->data(index, Qt::EditRole);
    grid->setCurrentIndex(index);
    grid->edit(index);
    // A QPointer turns null when its object is deleted. A plain pointer could not show that the
    // cell's editor died while the box was up.
    const QPointer<QLineEdit> cell = grid->findChild<QLineEdit *>(QStringLiteral("Table1Editor"));
    ASSERT_TRUE(cell);
    cell->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), cell.data());
    cell->setText(QStringLiteral("abc"));

    kv::ScopedAnswerProvider user(nullptr); // the box shows; a timer answers it
    QString shownText;
    bool focusLeftTheCell = false;
    // Queues itself again until the box has the focus or the turns run out, so it needs a name it
    // can call. Capturing by reference is enough, because the key press below returns only after
    // the box was answered.
    std::function<void(int)> answerWhenFocused = [&](int turnsLeft) {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Window activation arrives through the event loop: wait turns, not time.
        if (!box->isAncestorOf(QApplication::focusWidget()) && turnsLeft > 0) {
            QTimer::singleShot(0, [&, turnsLeft] { answerWhenFocused(turnsLeft - 1); });
            return;
        }
        focusLeftTheCell = QApplication::focusWidget() != cell.data();
        shownText = box->text();
        click(*box, "MsgBoxButton1");
    };
    // Has to be queued before the key press: the box opens inside that call and blocks it until
    // the timer clicks the button.
    QTimer::singleShot(0, [&] { answerWhenFocused(100); });
    QTest::keyPress(cell.data(), Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_EQ(shownText, Text(69));
    EXPECT_TRUE(focusLeftTheCell) << "the box had the focus, as on a real screen";
    ASSERT_TRUE(cell) << "the editor was deleted under the refusal";
    EXPECT_EQ(grid->findChild<QLineEdit *>(QStringLiteral("Table1Editor")), cell.data());
    // The window gives the focus back to its focus widget once it is active again.
    EXPECT_EQ(cell->window()->focusWidget(), cell.data());
    EXPECT_EQ(cell->text(), QStringLiteral("abc"));
    // The refused text is selected as a whole, so the next key typed replaces it.
    EXPECT_EQ(cell->selectedText(), QStringLiteral("abc"));
    EXPECT_EQ(grid->model()->data(index, Qt::EditRole), before);
    EXPECT_FALSE(editor->session()->booChanged());
}

TEST_F(Frame, APriceOfTheSampleDatabaseSurvivesAReopen) {
    // Replaces the small fixture database with one built from the sample data, before the frame
    // opens it.
    sampledb::buildSampleDatabase(database, kvtest::sourceDir() + QStringLiteral("/resources/sampledb/data"));
    const int devices =
        fixtures::readValue(database, QStringLiteral("SELECT count(*) FROM chassisObjects")).toInt();
    whenChooserShows([](Chooser &c) { click(c, "Command1_0"); });
    ASSERT_TRUE(frame->MDIForm_Load());
    EditorWindow *editor = activeEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->grid()->model()->rowCount(), devices);
    // Manufacturer and part number identify the record in the saved file, where a row number of
    // the grid means nothing.
    const QString tag = editor->grid()->model()->index(2, 0).data().toString();
    const QString part = editor->grid()->model()->index(2, 1).data().toString();
    // Typed as the user's locale writes it: 1234.5 becomes "1,234.50" in US English and "1.234,50"
    // in German. The file must hold the plain number 1234.5 in either case.
    typeInto(*editor, 2, 3, QLocale().toString(1234.5, 'f', 2));
    messages.answer(66, kv::vbOK);
    editor->findChild<QAction *>(QStringLiteral("MnuFileSave"))->trigger();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(fixtures::readValue(database,
                                         QStringLiteral("SELECT PurchasePrice FROM chassisObjects WHERE "
                                                        "ManufacturerTag = ? AND PartNumber = ?"),
                                         {tag, part})
                         .toDouble(),
                     1234.5);
    openWith([](Chooser &c) { click(c, "Command1_0"); });
    ASSERT_NE(activeEditor(), nullptr);
    const QAbstractItemModel *model = activeEditor()->grid()->model();
    EXPECT_EQ(model->index(2, 1).data().toString(), part);
    EXPECT_EQ(model->index(2, 3).data(Qt::EditRole).toString(), QLocale().toString(1234.5, 'f', 2));
}

// Saving tries to finish the open cell first. Its text is no price, so the save ends with text 65
// and the editor stays, before a backup is made.
TEST_F(Frame, ASaveWithAnOpenInvalidCellIsRefused) {
    whenChooserShows([](Chooser &c) { click(c, "Command1_0"); });
    ASSERT_TRUE(frame->MDIForm_Load());
    EditorWindow *editor = activeEditor();
    QLineEdit *cell = typeInto(*editor, 1, 3, QStringLiteral("1,2,3"));
    ASSERT_NE(cell, nullptr);
    // Pressing Enter in the cell already produced a refusal. Clearing it leaves only what the save
    // itself reports.
    messages.messages.clear();
    messages.answer(66, kv::vbOK);
    editor->MnuFileSave_Click();
    EXPECT_TRUE(messages.saw(65));
    EXPECT_EQ(activeEditor(), editor); // stays open
    EXPECT_FALSE(QFile::exists(install + QStringLiteral("/template.bak")));
}

TEST_F(Frame, ADatabaseRefusalInTheGridIsReportedOnce) {
    whenChooserShows([](Chooser &c) { click(c, "Command1_0"); });
    ASSERT_TRUE(frame->MDIForm_Load());
    EditorWindow *editor = activeEditor();
    // Locks the working copy, not the target, because the grid writes there. The next edit is
    // therefore refused by the database and not by a check of the text.
    dao::ConnectionPtr other = OpenDatabaseFile(editor->session()->strTempPath(), false);
    Exec(other, QStringLiteral("BEGIN EXCLUSIVE"));
    messages.messages.clear();
    // Column 4 is not a price, so the text passes through to the database.
    typeInto(*editor, 0, 4, QStringLiteral("Acme"));
    // Released before the checks, so that a failed ASSERT does not leave the working copy locked
    // while the frame closes.
    Exec(other, QStringLiteral("ROLLBACK"));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith(QStringLiteral("Database error: 3050:")));
    EXPECT_EQ(messages.messages[0].title, Text(50)); // the program's default title
    EXPECT_FALSE(editor->session()->booChanged());
}

TEST_F(Frame, PalettesBesideTheDatabaseAndTheChooserRules) {
    // Option1_1 chooses the cards, which have an editor of their own beside those for devices and
    // palettes.
    whenChooserShows([](Chooser &c) { click(c, "Option1_1"), click(c, "Command1_0"); });
    ASSERT_TRUE(frame->MDIForm_Load());
    ASSERT_NE(frame->cardEditor(), nullptr);
    EXPECT_EQ(frame->cardEditor()->windowTitle(), QStringLiteral("Device Database Cards"));
    EXPECT_TRUE(program.booCardsOpen);

    openWith([](Chooser &c) {
        // With the cards of the device database open, its devices can no longer be chosen, and the
        // chooser starts on the palettes.
        EXPECT_FALSE(c.findChild<QRadioButton *>(QStringLiteral("Option1_0"))->isEnabled());
        EXPECT_TRUE(c.findChild<QRadioButton *>(QStringLiteral("Option1_2"))->isChecked());
        choosePalette(c, QStringLiteral("office.kdp"));
    });
    ASSERT_NE(activeEditor(), nullptr);
    EXPECT_EQ(activeEditor()->windowTitle(), QStringLiteral("Device Palette office.kdp"));

    // The same palette again is refused; the dialog stays until cancelled.
    openWith([](Chooser &c) {
        choosePalette(c, QStringLiteral("office.kdp"));
        // The refused choice must leave the chooser on screen. The Cancel that follows is needed,
        // because the click on Open returns only when the chooser closes.
        EXPECT_TRUE(c.isVisible());
        click(c, "Command1_1");
    });
    EXPECT_TRUE(messages.saw(98));
    EXPECT_EQ(frame->editorWindows().size(), 2);

    openWith([](Chooser &c) { choosePalette(c, QStringLiteral("lab.kdp")); });
    EXPECT_EQ(frame->editorWindows().size(), 3);
    // The two palettes count as device editors; the card editor is the third window but is not in
    // this count.
    EXPECT_EQ(frame->intDeviceEditorCount(), 2);
}

TEST_F(Frame, TheWindowMenuShowsTheEditorsNamesAsWritten) {
    fixtures::writePalette(install + QStringLiteral("/PALETTES/R&D lab.kdp"));
    whenChooserShows([](Chooser &c) { choosePalette(c, QStringLiteral("R&D lab.kdp")); });
    ASSERT_TRUE(frame->MDIForm_Load());
    ASSERT_NE(activeEditor(), nullptr);
    auto *menu = activeEditor()->findChild<QMenu *>(QStringLiteral("MnuWindow"));
    // The list of windows is filled in when the menu is about to show. Sending the signal does
    // that without opening a popup, which would wait for input.
    emit menu->aboutToShow();
    QStringList shown; // as the menu lays out its entries: a single "&" marks a key
    for (const QAction *entry : menu->actions())
        if (entry->isCheckable())
            shown << entry->iconText();
    EXPECT_EQ(shown, QStringList{"Device Palette R&D lab.kdp"});
}

// Exit asks the editors one after another and closes each as it is answered. A Cancel at the
// second stops the exit but does not bring back the first, whose changes were dropped.
TEST_F(Frame, ExitAsksEachChangedEditorAndCancelKeepsTheProgram) {
    whenChooserShows([](Chooser &c) { choosePalette(c, QStringLiteral("office.kdp")); });
    ASSERT_TRUE(frame->MDIForm_Load());
    typeInto(*activeEditor(), 0, 3, QStringLiteral("5"));
    openWith([](Chooser &c) { choosePalette(c, QStringLiteral("lab.kdp")); });
    typeInto(*activeEditor(), 0, 3, QStringLiteral("6"));
    ASSERT_EQ(frame->editorWindows().size(), 2);

    int asked = 0;
    messages.onOther = [&](const Message &m) {
        // Only the questions about saving are counted; anything else gets OK, so it cannot disturb
        // the order of the answers.
        if (!m.text.startsWith(QStringLiteral("Save ")))
            return int(kv::vbOK);
        return ++asked == 1 ? int(kv::vbNo) : int(kv::vbCancel);
    };
    frame->MnuFileExit_Click();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->editorWindows().size(), 1);

    // Yes saves the last one, and the program ends.
    messages.onOther = [](const Message &) { return int(kv::vbYes); };
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(Frame, StatusStripKeepsTheModePanelAtTheRightEnd) {
    whenChooserShows([](Chooser &c) { click(c, "Command1_0"); });
    ASSERT_TRUE(frame->MDIForm_Load());
    auto *box = frame->findChild<QWidget *>(QStringLiteral("StatusBox"));
    auto *mode = frame->findChild<QLabel *>(QStringLiteral("ModePanel"));
    auto *status = frame->findChild<QLabel *>(QStringLiteral("StatusPanel"));
    frame->resize(700, 400);
    QApplication::processEvents();
    // QRect::right() is left plus width minus 1: a panel of width 100 starting at 600 ends at 699
    // in a box of 700.
    EXPECT_EQ(mode->geometry().right(), box->contentsRect().width() - 1);
    EXPECT_EQ(status->geometry().left(), 0);
    EXPECT_EQ(status->width() + mode->width(), box->contentsRect().width());
    const QRect before = mode->geometry();
    frame->showMinimized();
    // Resizes the box while the frame is minimized. The panels must not follow such a size, and
    // restoring the frame lays them out again.
    box->resize(box->width() + 50, box->height());
    EXPECT_EQ(mode->geometry(), before);
    frame->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(mode->geometry().right(), box->contentsRect().width() - 1);
}

TEST_F(Frame, HelpFromTheMenuAndTheChooserShowsTheEditorsTopic) {
    whenChooserShows([](Chooser &c) { click(c, "Command1_0"); });
    ASSERT_TRUE(frame->MDIForm_Load());
    activeEditor()->findChild<QAction *>(QStringLiteral("MnuHelpHelp"))->trigger();
    ASSERT_NE(kv::helpWindow(), nullptr);
    EXPECT_EQ(kv::helpWindow()->context(), 11715);
    EXPECT_TRUE(kv::helpWindow()->topicFound());
    // Closed so that the window found in the second half is one opened from the chooser.
    kv::helpWindow()->close();

    openWith([](Chooser &c) {
        click(c, "Command1_2");
        ASSERT_NE(kv::helpWindow(), nullptr);
        // The chooser is modal and blocks other windows except its own children. The help has to
        // be a child of it to be usable while the choice is open.
        EXPECT_EQ(kv::helpWindow()->parentWidget(), &c);
        EXPECT_TRUE(kv::helpWindow()->topicFound());
        click(c, "Command1_1");
    });
}

// The text is built without a frame. Its three lines are separated by a carriage return and a line
// feed, and the second ends with the program's version in parentheses.
TEST_F(Frame, AboutNamesTheProgramAndItsVersions) {
    const QStringList lines = MDIPrice::AboutText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Kavolent Static Field Editor"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Version ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" (") + kv::programVersion() + QLatin1Char(')')));
    MDIPrice::MnuHelpAbout_Click();
    EXPECT_EQ(messages.messages.last().title, QStringLiteral("Kavolent"));
}

} // namespace kvstatic
