// SuggestWizardTest.cpp - the Device Suggestion Wizard driven by its controls' names
// over a copy of the sample device database: the steps, the port range checks, the
// vendor rule, the search with and without cards, Stop and the close box during a
// search, the drag of a result and Quick Look.
#include "design/model/fakes/RecordingStates.h"
#include "design/views/frmSuggestWizard.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Help.h"
#include "platform/controls/ControlDrag.h"
#include "platform/dao/Database.h"
#include "testing/LogCatcher.h"
#include "testing/RunDir.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kvdesign {
namespace {

// Each test gets its own copy of the sample database and drives the form through its widgets. A
// click on cmdNext runs the search to its end before it returns, so a test reads the results
// straight afterwards and can step into a running search only through duringSearch.
class SuggestWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        database = run.path(QStringLiteral("template.kdt"));
        ASSERT_TRUE(QFile::copy(kvtest::sampleDeviceDatabase(), database));
        // QFile::copy carries over the permissions of its source. A read-only sample would give a
        // copy that addDevice could not write to, so the owner's rights are set here.
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    }
    // The form holds a pointer to states and callbacks into the fixture, so it has to go before
    // the members do. When a test has already deleted it, the QPointer is null and the delete does
    // nothing.
    void TearDown() override { delete form.data(); }

    // The vendor list is filled while the form opens, so rows that a test adds for it must be in
    // the database before this call. The QPointer doesn't own the form: a test that opens a second
    // one deletes the first itself.
    frmSuggestWizard &open() {
        SuggestWizardServices services;
        services.deviceDatabase = database;
        services.states = &states;
        services.quickLookOpen = [this] { return quickLookOpen; };
        services.showInQuickLook = [this](qint64 row) { quickLookRows.append(row); };
        // Stands in for the event loop during a search. No real events are handled; the hook runs
        // inside the search, on the same call stack, which lets a test press Stop or close the
        // form at a known point.
        services.letEventsRun = [this] {
            ++eventRuns;
            if (duringSearch)
                duringSearch();
        };
        form = new frmSuggestWizard(std::move(services));
        form->show();
        return *form;
    }
    // Looks a widget up by its object name and its class together. The brackets in names such as
    // "picFrame(1)" are plain characters of the name, and a right name with the wrong widget class
    // finds nothing.
    template <class Control> Control *control(const char *name) {
        auto *found = form->findChild<Control *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // QPushButton::click does nothing on a disabled button, so a step that may not be left shows
    // up as an unchanged intStep.
    void next() { control<QPushButton>("cmdNext")->click(); }
    void back() { control<QPushButton>("cmdPrevious")->click(); }
    void choose(const char *list, const QString &entry) {
        QListWidget *widget = control<QListWidget>(list);
        // Exactly one match is asked for, so a missing entry and a doubled one both fail. The
        // assertion returns from this helper only; the calling test runs on after it.
        const QList<QListWidgetItem *> items = widget->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << list << " " << entry.toStdString();
        widget->setCurrentItem(items.first());
    }
    // Through the steps to the results, ports min..max, cards or not, one device type and
    // the 802.3 protocol given.
    void searchFor(const QString &min, const QString &max, bool cards, const QString &type,
                   const QString &physical = QStringLiteral("10BASET")) {
        // Has to start on step one. The six calls of next() lead from there to the results: ports,
        // cards, device type, logical protocol, physical protocol, vendors. The vendor step is
        // passed with its selection untouched, and the last call runs the whole search.
        control<QLineEdit>("Text1")->setText(min);
        control<QLineEdit>("Text2")->setText(max);
        next();
        control<QRadioButton>(cards ? "SSOption1(1)" : "SSOption1(0)")->setChecked(true);
        next();
        choose("List1", type);
        next();
        choose("lstLogical", QStringLiteral("802.3"));
        next();
        choose("lstPhysical", physical);
        next();
        next();
    }
    QStringList results() {
        QStringList texts;
        QListWidget *list = control<QListWidget>("lstResults");
        // Reads the visible list and not logic().results, so the wording of the entries and their
        // order are checked too.
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }
    QString status() { return control<QLabel>("GuessStatus")->text(); }
    void addDevice(const QString &vendor, const QString &name, const QString &links,
                   const QString &slotText = {}) {
        // The category is stored as 'Router', and the wizard finds such rows under its type
        // ROUTER. The values are bound as parameters, which lets a name with an apostrophe through
        // unchanged. An empty slotText is stored as NULL, not as an empty text.
        dao::Database db = dao::OpenDatabase(database);
        db.Execute(QStringLiteral("INSERT INTO chassisObjects (Manufacturer, DeviceName, DeviceCategory, "
                                  "EmbeddedLinks, SlotsDescription) VALUES (?, ?, 'Router', ?, ?)"),
                   {vendor, name, links, slotText.isEmpty() ? QVariant() : QVariant(slotText)});
    }

    kvtest::RunDir run;
    QString database;
    fakes::RecordingStates states;
    kv::ScriptedAnswers answers;
    // Must stay below answers, whose address it takes: members are built in this order and
    // destroyed in reverse.
    kv::ScopedAnswerProvider answering{&answers};
    QPointer<frmSuggestWizard> form;
    // Read through the callback at every question, so a test can change it while the form is open.
    bool quickLookOpen = false;
    QList<qint64> quickLookRows;
    int eventRuns = 0;
    std::function<void()> duringSearch;
};

TEST_F(SuggestWizardTest, ItOpensOnStepOneWithItsDefaultsAndEveryVendor) {
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Device Suggestion Wizard"));
    EXPECT_TRUE(control<QWidget>("picFrame(0)")->isVisible());
    EXPECT_FALSE(control<QWidget>("picFrame(1)")->isVisible());
    EXPECT_EQ(control<QLineEdit>("Text1")->text(), QStringLiteral("1"));
    EXPECT_EQ(control<QLineEdit>("Text2")->text(), QStringLiteral("512"));
    EXPECT_FALSE(control<QPushButton>("cmdPrevious")->isEnabled());
    EXPECT_EQ(control<QPushButton>("cmdCancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(status(), QStringLiteral("Select the number of ports you will require."));
    QListWidget *vendors = control<QListWidget>("List2");
    // ALL VENDORS takes the first place, so 13 entries mean twelve vendors. The count is asserted
    // because item() gives null beyond the end of the list.
    ASSERT_EQ(vendors->count(), 13);
    EXPECT_EQ(vendors->item(0)->text(), QStringLiteral("ALL VENDORS"));
    EXPECT_TRUE(vendors->item(0)->isSelected());
    EXPECT_EQ(vendors->item(1)->text(), QStringLiteral("Aldergrove Cabling"));
    // The help context is the topic number less 11000: step one has 723, which makes 11723.
    EXPECT_EQ(form->logic().helpContext() + 11000, 11723);
    EXPECT_TRUE(states.calls.contains(QStringLiteral("SetState: ST_Working")));
}

TEST_F(SuggestWizardTest, EveryStepHasItsHelpTopic) {
    for (int step = 1; step <= SuggestWizardLogic::kSteps; ++step) {
        SCOPED_TRACE(step);
        // Topic numbers follow the steps without a gap, from 11723 for step one; step six has
        // 11728.
        EXPECT_FALSE(kv::FindHelpTopic(kv::kDesignHelpFile, 11722 + step).isEmpty());
    }
}

TEST_F(SuggestWizardTest, APortRangeOutsideTheRulesKeepsTheWizardOnStepOne) {
    struct Case {
        const char *min, *max;
        const char *message; // nullptr: accepted
        const char *focus;
    } cases[] = {
        {"0", "512", "Minimum number of ports is 1. Please try again.", "Text1"},
        {"abc", "512", "Minimum number of ports is 1. Please try again.", "Text1"},
        {"1", "0", "Maximum number of ports should be greater than or equal to 1. Please try again.",
         "Text2"},
        {"5", "3", "Maximum number of ports must be greater than or equal to the minimum. Please try again.",
         "Text2"},
        {"1", "512", nullptr, nullptr},
        {"2.5", "2.5", nullptr, nullptr}, // 2 and 2: halves round to even
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.min) + " to " + c.max);
        open();
        // The answers gather over all cases of the loop, so each case compares with the count
        // before its own click.
        const qsizetype asked = answers.asked().size();
        control<QLineEdit>("Text1")->setText(QLatin1String(c.min));
        control<QLineEdit>("Text2")->setText(QLatin1String(c.max));
        next();
        if (c.message) {
            // Asserted, not just expected: without a new question, last() would give the prompt of
            // an earlier case or none at all.
            ASSERT_EQ(answers.asked().size(), asked + 1);
            EXPECT_EQ(answers.last().prompt, QLatin1String(c.message));
            EXPECT_EQ(form->logic().intStep, 1);
            // QWidget::focusWidget names the child that holds the focus within its window, even
            // when the window itself is not the active one.
            EXPECT_EQ(form->focusWidget()->objectName(), QLatin1String(c.focus));
        } else {
            EXPECT_EQ(answers.asked().size(), asked);
            EXPECT_EQ(form->logic().intStep, 2);
            EXPECT_TRUE(control<QWidget>("picFrame(1)")->isVisible());
            EXPECT_TRUE(control<QPushButton>("cmdPrevious")->isEnabled());
        }
        // Every case starts from a new form on step one. After this the QPointer is null, and the
        // next open() can set it again.
        delete form.data();
    }
}

TEST_F(SuggestWizardTest, StepFiveIsLeftOutBothWaysForFddiCddiAndTokenRing) {
    open();
    next();
    next();
    EXPECT_EQ(control<QListWidget>("List1")->count(), 15);
    EXPECT_EQ(control<QListWidget>("List1")->currentItem()->text(), QStringLiteral("ATM_SWITCH"));
    next();
    // Each pass ends on step four again, where the next protocol can be chosen. Going forward
    // leads from four to six and going back from six to four, and the help number stays that of
    // step six, 11728.
    for (const char *logical : {"FDDI", "CDDI", "802.5"}) {
        SCOPED_TRACE(logical);
        choose("lstLogical", QLatin1String(logical));
        next();
        EXPECT_EQ(form->logic().intStep, 6);
        EXPECT_EQ(form->logic().helpContext() + 11000, 11728);
        // The name shown and the name searched for differ only for 802.5, which becomes TOKENRING;
        // FDDI and CDDI are taken as they stand.
        EXPECT_EQ(form->logic().strPortProtocol, QLatin1String(logical) == QLatin1String("802.5")
                                                     ? QStringLiteral("TOKENRING")
                                                     : QLatin1String(logical));
        back();
        EXPECT_EQ(form->logic().intStep, 4);
        EXPECT_EQ(control<QListWidget>("lstLogical")->currentItem()->text(), QLatin1String(logical));
    }
    choose("lstLogical", QStringLiteral("ATM-NNI"));
    next();
    EXPECT_EQ(form->logic().intStep, 5);
    // ATM-NNI has no list of its own here: step five offers the physical protocols of ATM-UNI,
    // with the first one chosen.
    EXPECT_EQ(form->logic().lstPhysical, SuggestWizardLogic::physicalProtocols(QStringLiteral("ATM-UNI")));
    EXPECT_EQ(control<QListWidget>("lstPhysical")->currentRow(), 0);
}

TEST_F(SuggestWizardTest, ChoosingAVendorDeselectsAllVendorsAndTheOtherWayRound) {
    open();
    QListWidget *vendors = control<QListWidget>("List2");
    // visualItemRect is in the coordinates of the viewport, so the click goes to the viewport and
    // not to the list widget.
    QTest::mouseClick(vendors->viewport(), Qt::LeftButton, {},
                      vendors->visualItemRect(vendors->item(3)).center());
    EXPECT_FALSE(vendors->item(0)->isSelected());
    EXPECT_TRUE(vendors->item(3)->isSelected());
    QTest::mouseClick(vendors->viewport(), Qt::LeftButton, {},
                      vendors->visualItemRect(vendors->item(5)).center());
    EXPECT_TRUE(vendors->item(3)->isSelected());
    EXPECT_TRUE(vendors->item(5)->isSelected());
    QTest::mouseClick(vendors->viewport(), Qt::LeftButton, {},
                      vendors->visualItemRect(vendors->item(0)).center());
    EXPECT_TRUE(vendors->item(0)->isSelected());
    // One click on ALL VENDORS drops both vendors chosen before, the entries 3 and 5.
    EXPECT_EQ(vendors->selectedItems().size(), 1);
}

TEST_F(SuggestWizardTest, CardsFittedInSlotsBringDevicesIntoTheRange) {
    open();
    searchFor("4", "8", true, QStringLiteral("ROUTER"));
    // All three entries name a card. The same search without cards, in the next test, lists
    // nothing, so these devices reach the range of 4 to 8 only through what their slots take.
    EXPECT_EQ(results(), (QStringList{"Edge Router 200 -- (Corvel Networks) with CRV 8x10BASET",
                                      "Helix 4000 -- (Helix Datacom) with HLX 4xEthernet",
                                      "Helix 7010 -- (Helix Datacom) with HLX 4xEthernet"}));
    EXPECT_EQ(status(), QStringLiteral("Drag devices to the design sheet or device palette."));
    EXPECT_EQ(control<QLabel>("lblMessage(6)")->text(),
              QStringLiteral("Found 3 matches out of 7 devices in category ROUTER."));
    EXPECT_EQ(control<QListWidget>("lstResults")->currentRow(), 0);
    EXPECT_FALSE(control<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_FALSE(control<QPushButton>("cmdNext")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("cmdPrevious")->isEnabled());
    EXPECT_EQ(control<QPushButton>("cmdCancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(states.calls.last(), QStringLiteral("ResetToBaseState"));
    // Events are let run at least as often as there are candidates, here seven, so that Stop can
    // be noticed between two devices.
    EXPECT_GE(eventRuns, 7);
}

TEST_F(SuggestWizardTest, WithChassisPortsOnlyTooFewChassisPortsAreNotListed) {
    open();
    searchFor("4", "8", false, QStringLiteral("ROUTER"));
    EXPECT_TRUE(results().isEmpty());
    EXPECT_EQ(status(), QStringLiteral("No Devices found that your requirements."));
    // The second number counts the devices of the category, not those that passed a check, so it
    // stays 7 when nothing matches.
    EXPECT_EQ(control<QLabel>("lblMessage(6)")->text(),
              QStringLiteral("Found 0 matches out of 7 devices in category ROUTER."));
}

TEST_F(SuggestWizardTest, AChassisBeyondTheMaximumIsNotListedAlsoWithCards) {
    open();
    searchFor("1", "10", true, QStringLiteral("HUB"));
    // Cards can only add ports. A hub whose own ports already exceed 10 can't be brought back into
    // the range, and OfficeHub 8 is listed without a card because its own ports are enough.
    EXPECT_EQ(results(), QStringList{"OfficeHub 8 -- (Talon Micro)"});
}

TEST_F(SuggestWizardTest, NoCandidatesShowsZeroOfZero) {
    open();
    // The type can be chosen although the sample holds no device of it, so the search has no rows
    // to go through and must still end with its messages.
    searchFor("1", "512", true, QStringLiteral("ATM_SWITCH"));
    EXPECT_TRUE(results().isEmpty());
    EXPECT_EQ(control<QLabel>("lblMessage(6)")->text(),
              QStringLiteral("Found 0 matches out of 0 devices in category ATM_SWITCH."));
    EXPECT_EQ(status(), QStringLiteral("No Devices found that your requirements."));
}

TEST_F(SuggestWizardTest, ChosenVendorsNarrowTheSearchAndQuotesInTheirNamesAreKept) {
    addDevice(QStringLiteral("O'Brien Networks"), QStringLiteral("OB Router"),
              QStringLiteral("E 0-3,4,10BASET,Ethernet,RJ-45;"));
    {
        // A vendor is offered in the list through product_family, not through the device row
        // alone, so the new name goes into both tables. The braces end this database object before
        // the wizard opens.
        dao::Database db = dao::OpenDatabase(database);
        db.Execute(QStringLiteral("INSERT INTO product_family (ManufacturerName) VALUES (?)"),
                   {"O'Brien Networks"});
    }
    open();
    // searchFor can't be used here, as the vendors have to be clicked before the last next()
    // starts the search.
    control<QLineEdit>("Text1")->setText(QStringLiteral("4"));
    control<QLineEdit>("Text2")->setText(QStringLiteral("8"));
    next();
    control<QRadioButton>("SSOption1(1)")->setChecked(true);
    next();
    choose("List1", QStringLiteral("ROUTER"));
    next();
    // The logical protocol keeps its preselected entry, whose physical list must contain 10BASET
    // for the following choice to succeed.
    next();
    choose("lstPhysical", QStringLiteral("10BASET"));
    next();
    QListWidget *vendors = control<QListWidget>("List2");
    // The first click also deselects ALL VENDORS; the second adds to the selection.
    for (const char *vendor : {"Helix Datacom", "O'Brien Networks"}) {
        QListWidgetItem *item = vendors->findItems(QLatin1String(vendor), Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(vendors->viewport(), Qt::LeftButton, {}, vendors->visualItemRect(item).center());
    }
    next();
    EXPECT_EQ(results(), (QStringList{"Helix 4000 -- (Helix Datacom) with HLX 4xEthernet",
                                      "Helix 7010 -- (Helix Datacom) with HLX 4xEthernet",
                                      "OB Router -- (O'Brien Networks)"}));
    // Back and forward again runs a fresh search into an emptied list; a selection left
    // empty counts as every vendor.
    back();
    EXPECT_TRUE(control<QPushButton>("cmdNext")->isEnabled());
    // A click on a selected vendor deselects it. selectedItems() returns a list of its own, so the
    // loop isn't disturbed by the selection shrinking under it.
    for (QListWidgetItem *item : vendors->selectedItems())
        QTest::mouseClick(vendors->viewport(), Qt::LeftButton, {}, vendors->visualItemRect(item).center());
    EXPECT_TRUE(vendors->selectedItems().isEmpty());
    next();
    // Three routers of the sample and the added one. Had the first search's entries stayed in the
    // list, there would be seven.
    EXPECT_EQ(results().size(), 4);
}

TEST_F(SuggestWizardTest, ADeviceWithTextsOutsideTheFormatIsLeftOutWithALogLine) {
    addDevice(QStringLiteral("Aldergrove Cabling"), QStringLiteral("Broken Ports"),
              QStringLiteral("E 10BASET;"));
    addDevice(QStringLiteral("Aldergrove Cabling"), QStringLiteral("Broken Slots"), QString(),
              QStringLiteral("two Slots(Bus=XBUS,CardName=[CRV 8x10BASET]);"));
    // Set up before the form opens, so that lines logged at any point from there on are caught.
    kvtest::LogCatcher log;
    open();
    searchFor("4", "8", true, QStringLiteral("ROUTER"));
    // The same number as without the two broken rows: each is passed over alone, and the search
    // goes on with the others.
    EXPECT_EQ(results().size(), 3);
    EXPECT_TRUE(log.holds(QStringLiteral("device \"Broken Ports\" left out")));
    EXPECT_TRUE(log.holds(QStringLiteral("device \"Broken Slots\" left out")));
}

TEST_F(SuggestWizardTest, StopKeepsTheEntriesFoundSoFar) {
    open();
    int rows = 0;
    duringSearch = [&] {
        // Counts the event runs during the search, not the rows. The first run comes before any
        // row is read, so Stop is pressed at the second, after the first device has been listed.
        if (form->logic().searching() && ++rows == 2) {
            EXPECT_EQ(control<QPushButton>("cmdCancel")->text(), QStringLiteral("Stop"));
            control<QPushButton>("cmdCancel")->click();
            EXPECT_EQ(status(), QStringLiteral("Search halted by user command"));
        }
    };
    searchFor("4", "8", true, QStringLiteral("ROUTER"));
    // Still 2, so no further events were let run within the search once Stop had been pressed.
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(results(), QStringList{"Edge Router 200 -- (Corvel Networks) with CRV 8x10BASET"});
    // The halt message is only seen while the search winds up. With an entry in the list the
    // wizard ends on the usual drag text.
    EXPECT_EQ(status(), QStringLiteral("Drag devices to the design sheet or device palette."));
    EXPECT_EQ(control<QPushButton>("cmdCancel")->text(), QStringLiteral("Cancel"));
}

TEST_F(SuggestWizardTest, TheCloseBoxDuringASearchStopsItAndThenCloses) {
    // At the events let run before the first row, and at those after the second row.
    for (int closeAt : {1, 3}) {
        SCOPED_TRACE(closeAt);
        open();
        int runs = 0;
        duringSearch = [&] {
            // Runs outside a search are not counted, and the form is closed once only, at the run
            // with the number closeAt.
            if (!form->logic().searching() || ++runs != closeAt)
                return;
            form->close();
            // The close is put off, not refused: the search is still on the call stack, and the
            // form goes only after it has ended.
            EXPECT_TRUE(form->isVisible());
        };
        searchFor("4", "8", true, QStringLiteral("ROUTER"));
        EXPECT_EQ(runs, closeAt);
        // Closed at run 1, no row has been read. At run 3 two rows have, of which the first gave
        // an entry and the second did not.
        EXPECT_EQ(form->logic().results.size(), closeAt == 1 ? 0 : 1);
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(form->logic().searching());
        delete form.data();
    }
}

TEST_F(SuggestWizardTest, AFailedSearchGivesTheButtonsBackOnTheVendorStep) {
    open();
    // Removed only after opening, when the vendors are already loaded, so the steps work as usual
    // and the search itself is what fails.
    ASSERT_TRUE(QFile::remove(database));
    searchFor("4", "8", true, QStringLiteral("ROUTER"));
    EXPECT_EQ(form->logic().intStep, 6);
    EXPECT_TRUE(control<QPushButton>("cmdNext")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("cmdPrevious")->isEnabled());
    EXPECT_EQ(control<QPushButton>("cmdCancel")->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(form->logic().searching());
    control<QPushButton>("cmdCancel")->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SuggestWizardTest, AResultIsDraggedWithItsRowAndShownInQuickLookWhileThatIsOpen) {
    open();
    searchFor("4", "8", true, QStringLiteral("ROUTER"));
    QListWidget *list = control<QListWidget>("lstResults");
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, second);
    // Quick Look counts as closed up to here, so selecting an entry must not send its row.
    EXPECT_TRUE(quickLookRows.isEmpty());
    EXPECT_EQ(status(),
              QStringLiteral("Drag Helix 4000 -- (Helix Datacom) with HLX 4xEthernet to a design sheet or "
                             "device palette."));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, second);

    dao::Database db = dao::OpenDatabase(database, false, true);
    dao::Recordset row =
        db.OpenRecordset(QStringLiteral("SELECT ChassisID FROM chassisObjects WHERE DeviceName = ?"),
                         dao::dbOpenSnapshot, {"Helix 4000"});
    // The key is looked up by name, so the test doesn't depend on the numbers the sample gives its
    // rows.
    const qint64 helix = row[QStringLiteral("ChassisID")].Value().toLongLong();
    // Builds the drag data directly, without a mouse movement. It describes the current entry, the
    // second, which the press above selected; the caller owns the data.
    std::unique_ptr<QMimeData> data(form->startResultDrag());
    const std::optional<controls::ControlDrag> drag = controls::controlDragOf(data.get());
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->window, QStringLiteral("frmSuggestWizard"));
    EXPECT_EQ(drag->control, QStringLiteral("lstResults"));
    EXPECT_EQ(drag->item.toLongLong(), helix);
    // No drop follows that would end this drag, so the test ends it.
    controls::endControlDrag();

    quickLookOpen = true;
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, second);
    // Moves from the second entry to the first. Quick Look must follow the keyboard as well as the
    // mouse, which makes two rows in all, the second one not Helix 4000.
    QTest::keyClick(list, Qt::Key_Up);
    ASSERT_EQ(quickLookRows.size(), 2);
    EXPECT_EQ(quickLookRows[0], helix);
    EXPECT_NE(quickLookRows[1], helix);

    // Drawing, a press starts no drag.
    states.st_state = ST_Draw;
    // The status text shows whether a drag was begun, as a press that starts one writes the
    // entry's name there.
    const QString before = status();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(status(), before);
}

} // namespace
} // namespace kvdesign
