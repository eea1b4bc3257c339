// DvcDatabaseTest.cpp - a device database window over a copy of the sample database:
// the lazy tree and its manufacturers, groupings, a database that a merge holds locked,
// the filter command through the dialog, a restored clause kept for the layout, drags
// only in the select state, and its caption strip.
#include "design/palettes/HelperCaption.h"
#include "design/palettes/cDatabaseWindow.h"
#include "design/palettes/cHelperWindow.h"
#include "design/palettes/frmDBFilter.h"
#include "design/palettes/frmDvcDatabase.h"
#include "design/palettes/frmPalMenu.h"
#include "design/palettes/tests/CaptionClicks.h"
#include "design/palettes/tests/SampleCopy.h"
#include "foundation/AnswerProvider.h"
#include "foundation/modResource.h"
#include "platform/controls/ControlDrag.h"
#include "platform/dao/Database.h"
#include "platform/dao/Sqlite.h"
#include "platform/win/ScreenTwips.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace kvdesign;

// Runs a frmDvcDatabase over a copied database and watches it through the callbacks it is given:
// status texts, progress steps with the pointer at each, and a script that plays the user in the
// filter dialog. A test usually starts a fill with RefreshProductFamily or SortBy, then reads the
// tree and caption found in the form by object name. To change the data behind the window, a test
// opens template.kdt in the run folder on a connection of its own. The later fixtures build on
// this one: one adds a connection that locks the database, one makes the test the helper host, and
// one on top of that answers the popup menus.
class DvcDatabase : public ::testing::Test {
protected:
    DvcDatabase() {
        DvcDatabaseServices services;
        services.inSelectState = [this] { return selectState; };
        services.showStatus = [this](const QString &text) { status << text; };
        // The pointer is noted at the same moment as the percentage, so the two lists match entry
        // for entry. No override cursor is noted as the plain arrow.
        services.showProgress = [this](int percent) {
            progress << percent;
            const QCursor *pointer = QGuiApplication::overrideCursor();
            pointers << (pointer ? pointer->shape() : Qt::ArrowCursor);
        };
        // The dialog is shown without waiting in a loop of its own, so the script can press its
        // buttons and the call returns straight after.
        services.runFilterDialog = [this](frmDBFilter &dialog) {
            dialog.show();
            if (filterScript)
                filterScript(dialog);
        };
        services.menus = &menus;
        form = std::make_unique<frmDvcDatabase>(kvpalettestest::copyOfSampleDatabase(run), services, 1);
        tree = form->findChild<QTreeWidget *>("msDvcDbase");
        caption = form->findChild<QLabel *>("lblCaption");
    }
    kvtest::RunDir run;
    bool selectState = true;
    QStringList status;
    QList<int> progress;
    QList<Qt::CursorShape> pointers; // the pointer at each progress step
    std::function<void(frmDBFilter &)> filterScript;
    frmPalMenu menus;
    // Declared after the run folder, the recorded lists and the menus, so it is destroyed before
    // the things its callbacks refer to.
    std::unique_ptr<frmDvcDatabase> form;
    // The tree and the caption label belong to the form and are gone once it is reset.
    QTreeWidget *tree;
    QLabel *caption;
};

TEST_F(DvcDatabase, LazyManufacturersOpenOneAtATime) {
    form->RefreshProductFamily();
    EXPECT_EQ(caption->text(), "Database");
    ASSERT_GT(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *first = tree->topLevelItem(0);
    // The one child with an empty text is a placeholder that lets the node be expanded; the
    // devices are read on expansion and take its place.
    ASSERT_EQ(first->childCount(), 1);
    EXPECT_TRUE(first->child(0)->text(0).isEmpty());
    first->setExpanded(true);
    EXPECT_GT(first->childCount(), 1);
    EXPECT_TRUE(first->child(0)->text(0).contains(" -- ("));

    // This grouping is filled in one go, so the first group has children without being expanded.
    form->SortBy(1);
    EXPECT_GT(tree->topLevelItem(0)->childCount(), 0);
    EXPECT_TRUE(status.last().startsWith("There are "));
}

TEST_F(DvcDatabase, AFullFillShowsProgressUnderTheHourglass) {
    form->SortBy(2);
    ASSERT_GT(progress.size(), 2);
    EXPECT_EQ(progress.last(), 0) << "the progress bar is hidden after the fill";
    // The closing 0 has to come off first: a run that ends in 100, 0 would not count as sorted,
    // and its last step would not be 100.
    progress.removeLast();
    EXPECT_EQ(progress.last(), 100);
    EXPECT_TRUE(std::is_sorted(progress.cbegin(), progress.cend()));
    // The matching entry goes from the pointer list too, since the step that hides the bar is not
    // required to run under the hourglass.
    pointers.removeLast();
    EXPECT_TRUE(std::all_of(pointers.cbegin(), pointers.cend(),
                            [](Qt::CursorShape p) { return p == Qt::WaitCursor; }));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pointer is put back";

    progress.clear();
    form->SortBy(0); // the lazy tree reads only the manufacturers, without progress
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(DvcDatabase, AnEmptyDatabaseSaysSoInABox) {
    // The form is already made at this point, but the tree is filled by the call below, so that
    // fill finds the table empty.
    dao::OpenDatabase(run.path("template.kdt")).Execute("DELETE FROM chassisObjects");
    // No answer is queued; the box still counts as asked and its prompt can be read.
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider provider(&answers);
    form->RefreshProductFamily();
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().prompt, "No device database records.");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "[no records found]");
}

TEST_F(DvcDatabase, AManufacturerWhoseDevicesAreGoneSaysSoAndKeepsItsPlaceholder) {
    form->RefreshProductFamily();
    QTreeWidgetItem *first = tree->topLevelItem(0);
    // The rows go after the tree is filled, so the manufacturer's node is still there to open
    // while its devices are not.
    dao::OpenDatabase(run.path("template.kdt")).Execute("DELETE FROM chassisObjects");
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider provider(&answers);
    // The notice is added as a new top-level line behind the existing ones, so its index is the
    // number of lines counted before the expansion.
    const int roots = tree->topLevelItemCount();
    first->setExpanded(true);
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().prompt, "No device database records.");
    ASSERT_EQ(tree->topLevelItemCount(), roots + 1);
    EXPECT_EQ(tree->topLevelItem(roots)->text(0), "[no records found]");
    ASSERT_EQ(first->childCount(), 1);
    EXPECT_TRUE(first->child(0)->text(0).isEmpty()) << "the next expansion asks again";
}

// Answers as scripted, each answer once the user has waited for what meanwhile does.
class AnswersAfterWaiting : public kv::ScriptedAnswers {
public:
    // meanwhile runs before the scripted answer is handed back, so whatever it frees is free when
    // the window acts on that answer. It runs at each question for as long as it is set.
    kv::UserAnswer answer(const kv::Question &question) override {
        if (meanwhile)
            meanwhile();
        return ScriptedAnswers::answer(question);
    }
    std::function<void()> meanwhile;
};

// A merge holds the device database locked while the window reads it: the window says so
// and offers to try again, where it would show an empty database.
class BusyDvcDatabase : public DvcDatabase {
protected:
    BusyDvcDatabase() : merge(dao::OpenDatabase(run.path("template.kdt"))) {
        // With no waiting time a read of the locked database fails at once instead of holding up
        // the test.
        dao::setBusyTimeout(0);
        // The exclusive transaction keeps the window's own connection from reading until a test
        // executes ROLLBACK.
        merge.Execute("BEGIN EXCLUSIVE");
    }
    // The waiting time is set for the dao layer and not for one connection, so the old value is
    // put back for the tests that follow.
    ~BusyDvcDatabase() override { dao::setBusyTimeout(m_waited); }
    // Tests compare the whole list, so a second box, such as one saying the database is empty,
    // would show up as well.
    QStringList prompts() const {
        QStringList texts;
        for (const kv::Question &question : answers.asked())
            texts << question.prompt;
        return texts;
    }
    const QString busy = kv::GetResString(4210);
    dao::Database merge;
    AnswersAfterWaiting answers;
    // Declared after the answers it points to, so it stops providing them before they are
    // destroyed.
    kv::ScopedAnswerProvider provider{&answers};

private:
    // Read as the members are initialised, which is before the constructor's body sets the time to
    // 0; reading it there after that call would save the 0.
    int m_waited = dao::busyTimeout();
};

TEST_F(BusyDvcDatabase, TheFirstFillAsksAndFillsOnRetryOnceTheMergeIsDone) {
    answers.then(kv::UserAnswer::click(0)); // Retry
    // The order is: the read fails, the box is asked, the lock is released, Retry is returned, and
    // the second read succeeds. That makes exactly one question.
    answers.meanwhile = [this] { merge.Execute("ROLLBACK"); };
    // As the program starts: a window made, then kick-started with no filter.
    colDatabaseWindows windows([this](int) { return form.get(); });
    windows.NewDatabaseWindow().KickStart(QString());
    ASSERT_EQ(prompts(), QStringList{busy});
    EXPECT_EQ(answers.last().buttons, (QStringList{"&Retry", "Cancel"}));
    ASSERT_GT(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *first = tree->topLevelItem(0);
    // The fill after a retry must leave the same lazy tree as an undisturbed one, so a node still
    // has to open into its devices.
    first->setExpanded(true);
    EXPECT_GT(first->childCount(), 1);
    EXPECT_TRUE(first->child(0)->text(0).contains(" -- ("));
}

TEST_F(BusyDvcDatabase, CancelLeavesATreeThatSaysTheDatabaseIsBusy) {
    answers.then(kv::UserAnswer::click(1)); // Cancel
    form->SortBy(1);
    EXPECT_EQ(prompts(), QStringList{busy}) << "no box says the database is empty";
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "[device database busy]");
    EXPECT_EQ(status.last(), kv::GetResString(4211));

    // Once the lock is gone the next fill reads without a box, so the count of questions stays at
    // the one that was cancelled.
    merge.Execute("ROLLBACK");
    form->SortBy(2);
    EXPECT_GT(tree->topLevelItemCount(), 1) << "a later fill reads the database";
    EXPECT_EQ(answers.asked().size(), 1);
}

// A double-click on the busy line reads again, asking again while the merge goes on; any
// other line of the tree reads nothing.
TEST_F(BusyDvcDatabase, ADoubleClickOnTheBusyLineReadsAgain) {
    // The clicks are aimed at the middle of a node's rectangle, so the tree has to be laid out on
    // a shown form.
    form->show();
    // The first click of a double-click arrives as a click, the second as the double-click.
    const auto doubleClick = [this](QTreeWidgetItem *node) {
        const QPoint at = tree->visualItemRect(node).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    };
    answers.then(kv::UserAnswer::click(1)); // Cancel
    form->SortBy(1);
    ASSERT_EQ(tree->topLevelItemCount(), 1);

    // Each Cancel serves one question. The double-click adds one question in all, so the plain
    // click that comes before it must not start a read.
    answers.then(kv::UserAnswer::click(1)); // Cancel
    doubleClick(tree->topLevelItem(0));
    EXPECT_EQ(answers.asked().size(), 2) << "asked again while the merge goes on";
    EXPECT_EQ(answers.last().prompt, busy);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "[device database busy]");

    merge.Execute("ROLLBACK");
    // The line is fetched again instead of being kept from before, as the refill in between is
    // free to replace it.
    doubleClick(tree->topLevelItem(0));
    EXPECT_EQ(answers.asked().size(), 2) << "read at once when free";
    ASSERT_GT(tree->topLevelItemCount(), 1);
    // The read started by the double-click keeps the grouping of the fill that was cancelled.
    EXPECT_EQ(form->intSortBy, 1);
    EXPECT_TRUE(status.last().startsWith("There are "));

    QTreeWidgetItem *group = tree->topLevelItem(0);
    const int groups = tree->topLevelItemCount();
    group->setExpanded(true);
    // The lock is taken again so that any read would give itself away with another question.
    merge.Execute("BEGIN EXCLUSIVE");
    doubleClick(group->child(0));
    EXPECT_EQ(answers.asked().size(), 2) << "a device line reads nothing";
    EXPECT_EQ(tree->topLevelItemCount(), groups);
}

TEST_F(BusyDvcDatabase, AManufacturerOpenedWhileBusyAsksAndOpensOnceFree) {
    // The fixture starts out locked. The lock is let go for the first fill and taken again before
    // the node is opened, so the expansion is what meets it.
    merge.Execute("ROLLBACK");
    form->RefreshProductFamily();
    QTreeWidgetItem *first = tree->topLevelItem(0);
    merge.Execute("BEGIN EXCLUSIVE");
    answers.then(kv::UserAnswer::click(1)); // Cancel
    first->setExpanded(true);
    EXPECT_EQ(prompts(), QStringList{busy});
    // A node that stayed expanded would ignore the next setExpanded(true), and the second attempt
    // further down would read nothing.
    EXPECT_FALSE(first->isExpanded()) << "closed over its placeholder";
    ASSERT_EQ(first->childCount(), 1);
    EXPECT_TRUE(first->child(0)->text(0).isEmpty());
    EXPECT_EQ(status.last(), kv::GetResString(4211));

    answers.then(kv::UserAnswer::click(0)); // Retry
    answers.meanwhile = [this] { merge.Execute("ROLLBACK"); };
    first->setExpanded(true);
    // Two in all: one cancelled at the first expansion, one retried at the second.
    EXPECT_EQ(answers.asked().size(), 2);
    EXPECT_GT(first->childCount(), 1);
    EXPECT_TRUE(first->child(0)->text(0).contains(" -- ("));
}

// A damaged or missing database is no busy one: nothing asks to try again.
TEST_F(DvcDatabase, ADamagedOrMissingDatabaseAsksNothing) {
    const QString path = run.path("template.kdt");
    // The cases run in this order on the same path: the file is first overwritten with 4096 bytes
    // that are no database, then removed.
    const struct {
        const char *database;
        std::function<void()> make;
    } cases[] = {
        {"damaged", [&] { kvtest::writeFile(path, QByteArray(4096, 'x')); }},
        {"missing", [&] { QFile::remove(path); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.database);
        c.make();
        kv::ScriptedAnswers answers;
        kv::ScopedAnswerProvider provider(&answers);
        form->RefreshProductFamily();
        EXPECT_TRUE(answers.asked().isEmpty());
        EXPECT_EQ(tree->topLevelItemCount(), 0);
        // Both cases end like a filter that matches nothing: an empty tree and a status text,
        // without a box and without a line saying that no records were found.
        EXPECT_EQ(status.last(), "No device database records meet your filter criteria.");
    }
}

TEST_F(DvcDatabase, FilterCommandNarrowsTheTree) {
    form->RefreshProductFamily();
    const int manufacturers = tree->topLevelItemCount();
    filterScript = [](frmDBFilter &dialog) {
        auto *makers = dialog.findChild<QListWidget *>("List1(1)");
        // NoUpdate moves the current item and leaves the selection alone, so the two calls below
        // decide by themselves what is selected.
        makers->setCurrentItem(makers->item(1), QItemSelectionModel::NoUpdate);
        makers->item(0)->setSelected(false);
        makers->item(1)->setSelected(true);
        // Command2(0) applies the criteria; Command2(1), used further down, cancels the dialog.
        dialog.findChild<QPushButton *>("Command2(0)")->click();
    };
    form->MnuFindFilter_Click();
    EXPECT_TRUE(form->DBWhere.startsWith("WHERE ([Manufacturer] IN ("));
    EXPECT_EQ(caption->text(), "Database [Filtered]");
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    // One line alone proves nothing if the tree had one to begin with, so the unfiltered count
    // must have been larger.
    EXPECT_LT(tree->topLevelItemCount(), manufacturers);

    const QString before = form->DBWhere;
    filterScript = [](frmDBFilter &dialog) { dialog.findChild<QPushButton *>("Command2(1)")->click(); };
    form->MnuFindFilter_Click();
    EXPECT_EQ(form->DBWhere, before) << "Cancel leaves the tree as it was";
}

TEST_F(DvcDatabase, RestoredClauseIsSavedAgain) {
    // A restored clause is kept as text: layoutTail gives it back unchanged for saving, whereas
    // whereClause is made from the filter's own criteria and stays empty.
    form->setWhereClause("WHERE [DeviceCategory] = 'Hub'");
    form->RefreshProductFamily();
    EXPECT_EQ(form->layoutTail(), "WHERE [DeviceCategory] = 'Hub'");
    EXPECT_EQ(form->whereClause(), "") << "the filter's own criteria are still empty";
    EXPECT_EQ(caption->text(), "Database [Filtered]");
    ASSERT_GT(tree->topLevelItemCount(), 0);
    // Any child must be a device line ending in "(Hub)"; the empty placeholder of the unfiltered
    // tree would fail here.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            EXPECT_TRUE(tree->topLevelItem(i)->child(j)->text(0).endsWith("(Hub)"));
    // The first clause is cut off after its bracket and the second carries another statement
    // behind a semicolon. Both must end as an empty tree with the usual status text.
    for (const char *broken : {"WHERE (", "WHERE 1; DELETE FROM chassisObjects"}) {
        SCOPED_TRACE(broken);
        form->setWhereClause(broken);
        form->RefreshProductFamily();
        EXPECT_EQ(tree->topLevelItemCount(), 0);
        EXPECT_EQ(status.last(), "No device database records meet your filter criteria.");
    }
}

TEST_F(DvcDatabase, DragsOnlyDevicesInTheSelectState) {
    // This grouping fills its nodes at once, so the first child of a group is a device line
    // without an expansion.
    form->SortBy(2);
    QTreeWidgetItem *group = tree->topLevelItem(0);
    tree->setCurrentItem(group);
    EXPECT_EQ(form->startDeviceDrag(), nullptr) << "a group node starts no drag";
    tree->setCurrentItem(group->child(0));
    // The form asks through a callback whenever a drag is about to start, so changing the member
    // is enough to leave the select state.
    selectState = false;
    EXPECT_EQ(form->startDeviceDrag(), nullptr);
    EXPECT_EQ(status.last(), "Cannot drag from the device database. Switch to Select mode.");
    selectState = true;
    // startDeviceDrag hands over a plain pointer, and the caller has to delete the data.
    std::unique_ptr<QMimeData> data(form->startDeviceDrag());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(status.last(), "Drag this device to the design sheet.");
    const auto drag = controls::controlDragOf(data.get());
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag->control, "msDvcDbase");
    EXPECT_GT(drag->item.toLongLong(), 0);
    // No drop follows to finish this drag, so the test ends it itself.
    controls::endControlDrag();
}

TEST_F(DvcDatabase, PressSelectsTheNodeUnderTheMouse) {
    form->show();
    form->SortBy(2);
    QTreeWidgetItem *group = tree->topLevelItem(0);
    // A line below a closed node has no rectangle to click on.
    group->setExpanded(true);
    QTreeWidgetItem *device = group->child(0);
    const QPoint at = tree->visualItemRect(device).center();
    selectState = false;
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(status.last(), "Cannot drag from the device database. Switch to Select mode.");
    EXPECT_NE(tree->currentItem(), device) << "nothing else happens";
    // The same press at the same point is repeated, so the change of state is the one thing that
    // can make the device current.
    selectState = true;
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(tree->currentItem(), device);
}

// The caption strip: pushpin, roll-up and close by their images, the caption colours,
// and the menu labels.
class DvcDatabaseChrome : public DvcDatabase, public HelperHost {
protected:
    DvcDatabaseChrome() : helpers(*this) {
        // The scale is fixed before the form is registered and shown, so conversions from twips do
        // not depend on the screen: 15 twips are one pixel.
        win::setTwipsPerPixel(15, 15);
        // Registering comes before the chrome tests use ObjHelper(), which they expect to be set.
        form->registerHelper(helpers);
        form->onUnload = [this] { ++unloaded; };
        form->show();
    }
    // The form takes itself off the helper list as it closes, so it goes before the list.
    ~DvcDatabaseChrome() override { form.reset(); }
    // There is no dock in these tests, so the form floats.
    QWidget *DockLeftPosition() override { return nullptr; }
    void releaseDockPosition(QWidget *) override {}
    void ShowStatusMessage(const QString &text) override { status << text; }
    void focusMainWindow() override { ++mainFocused; }
    void click(const char *image) { clickCaptionImage(*form, image); }
    colHelperWindows helpers;
    int unloaded = 0;
    int mainFocused = 0;
};

TEST_F(DvcDatabaseChrome, PushpinRollUpAndClose) {
    ASSERT_NE(form->ObjHelper(), nullptr);
    EXPECT_FALSE(form->ObjHelper()->booNoMove());
    click("imgPushpin");
    EXPECT_TRUE(form->ObjHelper()->booNoMove());

    // A known height to come back to: 400 shrinks to the strip and at most 2 pixels more, then
    // must be 400 again.
    form->resize(240, 400);
    click("imgRollup");
    EXPECT_TRUE(form->booRolledUp());
    const int strip = form->findChild<QWidget *>("Shape1")->height();
    EXPECT_LE(form->height(), strip + 2);
    EXPECT_EQ(form->maximumHeight(), form->height()) << "it cannot be dragged taller";
    EXPECT_FALSE(tree->isVisible());
    click("imgRollup");
    EXPECT_FALSE(form->booRolledUp());
    EXPECT_EQ(form->height(), 400);
    EXPECT_TRUE(tree->isVisible());

    // It is rolled up again on purpose, so that closing has something to undo.
    click("imgRollup");
    click("imgClose");
    // Closing reports through onUnload and leaves the form object with the fixture, so its state
    // can still be read below.
    EXPECT_EQ(unloaded, 1);
    EXPECT_EQ(mainFocused, 1);
    EXPECT_TRUE(helpers.items().isEmpty());
    EXPECT_FALSE(form->booRolledUp()) << "it closes unrolled, so its height is saved open";
}

TEST_F(DvcDatabaseChrome, CaptionColoursAndDockedName) {
    auto *strip = form->findChild<HelperCaption *>("Shape1");
    // The helper is told, not the strip; the strip must follow it in both directions.
    form->ObjHelper()->Activate();
    EXPECT_TRUE(strip->isActive());
    form->ObjHelper()->Deactivate();
    EXPECT_FALSE(strip->isActive());
    // The text before the first fill. RefreshProductFamily changes it to "Database", and the
    // docked button takes the same words.
    EXPECT_EQ(caption->text(), "Device Database");

    form->RefreshProductFamily();
    auto *dockedName = form->findChild<QPushButton *>("cmdDockedName");
    EXPECT_EQ(dockedName->text(), "Database");
    // The button takes the strip's place, so one is visible exactly when the other is not.
    form->showDockedName(true);
    EXPECT_TRUE(dockedName->isVisible());
    EXPECT_FALSE(strip->isVisible());
    int filterOpened = 0;
    filterScript = [&](frmDBFilter &dialog) {
        ++filterOpened;
        dialog.findChild<QPushButton *>("Command2(1)")->click();
    };
    // Clicking the docked name opens the filter dialog, and the script cancels it, so just the
    // opening is counted.
    dockedName->click();
    EXPECT_EQ(filterOpened, 1);
}

// The labels and the caption open the menu host's menus, prepared for a database window.
class DvcDatabaseMenus : public DvcDatabaseChrome {
protected:
    DvcDatabaseMenus() {
        // Takes the place of a menu that waits for the user: it notes which menu was to open and
        // triggers the chosen action while the menu counts as up.
        menus.services.popupMenu = [this](QMenu &menu, const QPoint &) {
            popups << menu.objectName();
            EXPECT_EQ(menus.host, form.get()) << "the window is the host while its menu is up";
            // The choice is cleared before it is triggered, so it serves one popup. With none set,
            // the menu is prepared and closes with nothing chosen.
            if (QAction *choose = std::exchange(chosen, nullptr))
                choose->trigger();
        };
        menus.services.newDatabaseWindow = [this] { ++newWindows; };
        form->RefreshProductFamily();
    }
    QAction *item(const char *name) { return menus.item(QLatin1String(name)); }
    // Label 0 opens the file menu and label 1 the view menu.
    void pressLabel(int index) {
        QTest::mouseClick(form->findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(index)), Qt::LeftButton);
    }
    QStringList popups;
    QAction *chosen = nullptr;
    int newWindows = 0;
};

TEST_F(DvcDatabaseMenus, TheViewLabelGroupsTheTreeWithTheChoiceChecked) {
    // The action is picked before the label is pressed, because the popup is handled within the
    // click.
    chosen = item("mnuViewSortByChoice(1)");
    pressLabel(1);
    ASSERT_EQ(popups, QStringList{"mnuView"});
    EXPECT_EQ(form->intSortBy, 1);
    EXPECT_GT(tree->topLevelItem(0)->childCount(), 0);

    // No action is chosen this time: the menu is opened so that its check marks and visible items
    // are set for the grouping picked before.
    pressLabel(1);
    EXPECT_TRUE(item("mnuViewSortByChoice(1)")->isChecked());
    EXPECT_FALSE(item("mnuViewSortByChoice(0)")->isChecked());
    for (const char *hidden : {"mnuViewDock(0)", "mnuViewDock(1)", "mnuviewsep1", "mnuViewFilter(1)"}) {
        SCOPED_TRACE(hidden);
        EXPECT_FALSE(item(hidden)->isVisible());
    }
    for (const char *shown : {"mnuViewSort", "mnuViewFilter(0)", "mnuviewsep0", "mnuViewSuggest"}) {
        SCOPED_TRACE(shown);
        EXPECT_TRUE(item(shown)->isVisible());
    }
    EXPECT_FALSE(item("mnuViewSuggest")->isEnabled()) << "no wizard in this program to show";

    // Going back to 0 shows that the choice works in both directions and is not stuck at the first
    // one made.
    chosen = item("mnuViewSortByChoice(0)");
    pressLabel(1);
    EXPECT_EQ(form->intSortBy, 0);
}

TEST_F(DvcDatabaseMenus, TheViewLabelFilters) {
    int filterOpened = 0;
    filterScript = [&](frmDBFilter &dialog) {
        ++filterOpened;
        dialog.findChild<QPushButton *>("Command2(1)")->click();
    };
    chosen = item("mnuViewFilter(0)");
    pressLabel(1);
    EXPECT_EQ(filterOpened, 1);
}

TEST_F(DvcDatabaseMenus, TheFileLabelOpensAnotherWindowOrClosesThisOne) {
    chosen = item("mnuDBFileAnother");
    pressLabel(0);
    ASSERT_EQ(popups, QStringList{"mnuDBFile"});
    EXPECT_EQ(newWindows, 1);
    // Opening another window must leave this one alone; the count rises when Close is chosen
    // below.
    EXPECT_EQ(unloaded, 0);

    chosen = item("mnuDBFileClose");
    pressLabel(0);
    EXPECT_EQ(unloaded, 1);
    EXPECT_TRUE(helpers.items().isEmpty());
}

TEST_F(DvcDatabaseMenus, AltOpensTheFileMenu) {
    // The key goes to the tree, which is where the focus would be, and must still reach the
    // window's file menu.
    QTest::keyClick(tree, Qt::Key_Alt);
    EXPECT_EQ(popups, QStringList{"mnuDBFile"});
}

TEST_F(DvcDatabaseMenus, ACaptionClickOpensTheWholeMenuWithTheDatabaseFileMenu) {
    // The view menu is opened first, so the whole menu has to come up right after another popup
    // has prepared the same items.
    pressLabel(1);
    QTest::mouseClick(caption, Qt::LeftButton);
    ASSERT_EQ(popups, (QStringList{"mnuView", "MainMenu"}));
    // The host has two file menus, and for a database window its own one is shown in place of the
    // general one.
    EXPECT_FALSE(menus.MnuFile->menuAction()->isVisible());
    EXPECT_TRUE(menus.mnuDBFile->menuAction()->isVisible());
    EXPECT_TRUE(menus.mnuViewSort->menuAction()->isVisible());
    EXPECT_FALSE(item("mnuViewDock(0)")->isVisible());
}

} // namespace
