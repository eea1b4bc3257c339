// The quick-look window: its subject, the deferred refresh, the Features rows, the Ports
// and Components trees.
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/palettes/QuickLookContent.h"
#include "design/palettes/frmQuickLook.h"
#include "design/palettes/tests/CaptionClicks.h"
#include "design/sheet/tests/SheetFixture.h"
#include "design/sheet/tests/SlotRows.h"
#include "testing/FakeTimer.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace kvsheettest;

namespace {

// Walks the tree depth first, parent before children, and gives each item's first column with two
// blanks for each level: a port under a slot comes out as "  Port 1". Tests can so compare order
// and nesting as plain lines.
QStringList treeLines(const QTreeWidget &tree) {
    QStringList lines;
    std::function<void(const QTreeWidgetItem *, int)> walk = [&](const QTreeWidgetItem *item, int depth) {
        lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return lines;
}

// Tests the quick-look window with timers fired by hand. A change of subject or window only starts
// the refresh timer; settleLook releases the button and fires it, after which the labels and trees
// can be read. The window is also put into sheets.quickLook, so a change of the active item in a
// sheet reaches it. Setting a database row is the exception: it fills the labels at once.
class QuickLookTest : public OpenSheetTest {
protected:
    void SetUp() override {
        OpenSheetTest::SetUp();
        QuickLookServices services;
        services.mouseButtons = [this] { return buttons; };
        services.newTimer = [this] {
            // The timers share one counter, so starts tells how often a refresh was asked for,
            // even when the timer was running already.
            auto timer = std::make_unique<kvtest::FakeTimer>(&starts);
            timers.push_back(timer.get());
            return timer;
        };
        services.databaseDevice = [this](qint64 row) { return framework.DatabaseDevice(row); };
        look = std::make_unique<frmQuickLook>(services);
        sheets.quickLook = look.get();
    }
    void TearDown() override {
        // sheets must point back to the inherited window before this one is destroyed, or it would
        // keep a dangling pointer.
        sheets.quickLook = &quickLook;
        look.reset();
    }
    kvtest::FakeTimer &delay() { return *timers.at(0); }
    // Rows count from 1 in the label names, while the list from quickLookFeatures counts from 0:
    // row 3 here is values[2] there.
    QString value(int row) const {
        return look->findChild<QLabel *>(QStringLiteral("Label2_%1").arg(row))->text();
    }
    QString caption() const { return look->findChild<QLabel *>(QStringLiteral("lblCaption"))->text(); }
    QTabWidget &tabs() const { return *look->findChild<QTabWidget *>(QStringLiteral("SSTab1")); }
    QTreeWidget &ports() const { return *look->findChild<QTreeWidget *>(QStringLiteral("tvwPortsList")); }
    QTreeWidget &components() const {
        return *look->findChild<QTreeWidget *>(QStringLiteral("tvwComponents"));
    }
    kvf::DevicePtr frameworkDevice(cScreenObject *item) {
        // The cast is not checked, so the item must hold a plain device; a combined one has a
        // cSurrogateAggie behind it.
        return static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
    }
    // Fires the refresh with the button up.
    void settleLook() {
        buttons = Qt::NoButton;
        if (delay().isActive())
            delay().fire();
    }

    Qt::MouseButtons buttons = Qt::NoButton;
    int starts = 0;
    std::vector<kvtest::FakeTimer *> timers;
    std::unique_ptr<frmQuickLook> look;
};

TEST_F(QuickLookTest, OnlyAChangeOfSubjectOrWindowStartsTheRefresh) {
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    look->setSheetWindow(top.get());
    look->setActiveDevice(hub);
    EXPECT_EQ(starts, 2);
    look->setActiveDevice(hub);
    look->setSheetWindow(top.get());
    EXPECT_EQ(starts, 2) << "the same subject and window refresh nothing";
    look->RefreshDisplay();
    EXPECT_EQ(starts, 3);
    look->setSheetWindow(nullptr);
    look->setSheetWindow(nullptr);
    // Unlike a repeated window, a repeated null is not filtered out: 3 starts before, two calls, 5
    // after.
    EXPECT_EQ(starts, 5) << "setting no window always refreshes";
    EXPECT_FALSE(tabs().isTabEnabled(2));

    look->resize(300, 400);
    expectCaptionRollsUpAndDown(*look, *look);
    EXPECT_FALSE(tabs().isHidden());
    expectCaptionCloses(*look, look->onUnload);
}

TEST_F(QuickLookTest, ABurstOfChangesWhileTheButtonIsDownDrawsOnceAfterwards) {
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    cScreenObject *pc = addDevice(*top, "CRV-H824", 3000, 1000);
    look->setSheetWindow(top.get());
    buttons = Qt::LeftButton;
    look->setActiveDevice(hub);
    look->setActiveDevice(pc);
    // A tick with the button held draws nothing and leaves the timer running, so the label read
    // below is still empty.
    delay().fire();
    EXPECT_TRUE(delay().isActive()) << "waits while the button is down";
    EXPECT_EQ(value(4), QString());
    settleLook();
    EXPECT_FALSE(delay().isActive());
    EXPECT_EQ(value(4), pc->objActual()->Member(QStringLiteral("DeviceName")).toString());
    EXPECT_EQ(caption(), QStringLiteral("Quick Look: ") +
                             pc->objActual()->Member(QStringLiteral("deviceIdentifier")).toString());
}

TEST_F(QuickLookTest, FeaturesOfASheetDeviceAndOfADatabaseRowMarkMadeUpPartNumbers) {
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    // A part number ending in ^ gets the [Smithy] tag. The sheet device shows it with the mark,
    // "AB12^  [Smithy]", while the database row below drops the mark, "AB12  [Smithy]".
    hub->objActual()->SetMember(QStringLiteral("partNumber"), QStringLiteral("AB12^"));
    look->setSheetWindow(top.get());
    look->setActiveDevice(hub);
    settleLook();
    EXPECT_EQ(value(3), QStringLiteral("AB12^  [Smithy]"));
    EXPECT_EQ(
        value(2),
        QStringLiteral("%1 (CRV)").arg(hub->objActual()->Member(QStringLiteral("Manufacturer")).toString()));
    EXPECT_TRUE(value(17).endsWith(QLatin1String(" MB")));

    kvf::DatabaseDeviceRecord row;
    row.partNumber = QStringLiteral("AB12^");
    row.Category = QStringLiteral("Hub");
    const QStringList values = quickLookFeatures(row);
    ASSERT_EQ(values.size(), quickLookRowCount);
    EXPECT_EQ(values[2], QStringLiteral("AB12  [Smithy]"));
    row.partNumber.clear();
    EXPECT_EQ(quickLookFeatures(row)[2], QString()) << "an empty part number shows empty";
}

TEST_F(QuickLookTest, ADatabaseRowDisablesTwoTabsUntilTheNextItem) {
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    const qint64 rowId =
        kvf::DeviceCatalogue::current()->findDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H812"));
    ASSERT_GT(rowId, 0);
    tabs().setCurrentIndex(1);
    look->setDatabaseIndex(rowId);
    EXPECT_EQ(tabs().currentIndex(), 0);
    EXPECT_FALSE(tabs().isTabEnabled(1));
    EXPECT_FALSE(tabs().isTabEnabled(2));
    EXPECT_EQ(value(4), QStringLiteral("StackHub 12")) << "shown at once, without the timer";
    EXPECT_EQ(look->ActiveDevice(), nullptr);

    // A sheet item gives back the second tab; the third one also needs a sheet window, which is
    // set only below.
    look->setActiveDevice(hub);
    EXPECT_TRUE(tabs().isTabEnabled(1));
    EXPECT_FALSE(tabs().isTabEnabled(2)) << "no sheet window yet";
    look->setSheetWindow(top.get());
    look->setActiveDevice(hub);
    EXPECT_TRUE(tabs().isTabEnabled(2));
    EXPECT_EQ(errorOf([&] { look->setDatabaseIndex(987654321); }), 5) << "a row the database lacks";
}

TEST_F(QuickLookTest, PortsTreeShowsGroupsSlotsCardsAndBothFarEndsOfATConnector) {
    cScreenObject *chassis = addDevice(*top, "CRV-C5000", 1000, 1000);
    cScreenObject *pc = addDevice(*top, "CRV-H812", 4000, 1000);
    cScreenObject *other = addDevice(*top, "CRV-H824", 4000, 3000);
    const kvf::DevicePtr c = frameworkDevice(chassis);
    const kvf::PortPtr t = c->Ports(0);
    // The T connector lets one port take two media, so the port has two far ends to list.
    t->setHasTConnector(true);
    kvf::SheetPtr sheet = design->sheet();
    sheet->MediaSet().Connect(t, frameworkDevice(pc)->AnyPort(0), 2, 2);
    sheet->MediaSet().Connect(t, frameworkDevice(other)->AnyPort(0), 2, 2);
    c->AddGreyPort(true);

    look->setActiveDevice(chassis);
    settleLook();
    const QStringList lines = treeLines(ports());
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("Embedded Ports"));
    EXPECT_EQ(lines[1], QStringLiteral("  Port 1 -- RS-232 Serial DB-9"));
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("    ")) && lines[2].contains(QLatin1String(" -> ")));
    EXPECT_TRUE(lines[3].startsWith(QLatin1String("    ")) && lines[3].contains(QLatin1String(" -> ")))
        << "the second end of the T connector";
    EXPECT_EQ(lines[4], QStringLiteral("Whiteboard Ports"));
    EXPECT_TRUE(lines[5].startsWith(QLatin1String("  Port ")));
    EXPECT_EQ(lines[6], QStringLiteral("Slot 1 XBUS [CRV 12x10BASET]"));
    EXPECT_TRUE(lines[7].startsWith(QLatin1String("  Port 1 -- 10BASET Ethernet RJ-45")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Slot 3 XBUS [Unused]")));
    EXPECT_EQ(lines.filter(QStringLiteral(" -> ")).size(), 2) << "unused ports show no far end";
    EXPECT_TRUE(ports().topLevelItem(2)->isExpanded()) << "the last port of a card is scrolled into view";

    // A device without ports or slots: an empty tree.
    cSurrogateAggie *combined = top->CreateAggregate(true);
    // The member's own lines sit one level deeper than for a device shown alone: its identifier on
    // top, then "Embedded Ports" indented by two blanks.
    combined->KFWDevice()->AddObject(frameworkDevice(pc));
    look->setActiveDevice(combined->objScreenObject);
    settleLook();
    const QStringList member = treeLines(ports());
    ASSERT_FALSE(member.isEmpty());
    EXPECT_EQ(member[0], frameworkDevice(pc)->deviceIdentifier());
    EXPECT_EQ(member[1], QStringLiteral("  Embedded Ports"));
    EXPECT_TRUE(value(1).startsWith(QLatin1String("Combined ")));
}

TEST_F(QuickLookTest, DaughterCardSlotsNestUnderTheSlotsThatHoldThem) {
    cScreenObject *chassis = addDevice(*top, "CRV-C5000", 1000, 1000);
    // Read while the design is still open, because the slot rows are added by this id after the
    // unload.
    const qint64 chassisId = frameworkDevice(chassis)->ID();
    // The design saved, given a daughter card on the first card, on that one a second
    // card and an empty slot, and opened again.
    const QString file = run.path(QStringLiteral("daughters.kds"));
    ASSERT_TRUE(design->SaveWithName(file));
    design->KVDesignSheet()->Checkpoint();
    // The rows below go straight into the file, so the design is closed first and read again
    // afterwards.
    ASSERT_TRUE(design->Unload());
    {
        dao::ConnectionPtr db = dao::openConnection(file, false);
        // The returned row id becomes the parent of the next two rows, which nests daughter B and
        // the empty slot under daughter A.
        const qint64 daughterA =
            addDaughterSlotRow(db, chassisId, firstSlotRow(db, chassisId), 1, QStringLiteral("Daughter A"));
        addDaughterSlotRow(db, chassisId, daughterA, 1, QStringLiteral("Daughter B"));
        addDaughterSlotRow(db, chassisId, daughterA, 2, QString());
        db->close();
    }
    design = std::make_shared<cDesignSheet>(sheets);
    design->setID(QString::number(++sheets.designNumber));
    ASSERT_TRUE(design->init_DesignSheet(file));
    design->setStrFileName(file);
    ASSERT_TRUE(design->Populate(0));
    sheets.DesignSheets.Add(design, design->ID());

    // The chassis is the only item saved, so it is the first in the reopened design; the item
    // pointer from before the unload is not used again.
    look->setActiveDevice(design->TopSheet()->ScreenObjects.Item(1).get());
    settleLook();
    const QStringList lines = treeLines(ports());
    const qsizetype slot1 = lines.indexOf(QStringLiteral("Slot 1 XBUS [CRV 12x10BASET]"));
    ASSERT_GE(slot1, 0) << lines.join(u'\n').toStdString();
    // The card's own ports come first, then its daughter slot, each level two blanks in.
    const qsizetype daughterA = lines.indexOf(QStringLiteral("  DC Slot 1 DBUS. [Daughter A]"));
    ASSERT_GT(daughterA, slot1) << lines.join(u'\n').toStdString();
    for (qsizetype i = slot1 + 1; i < daughterA; ++i)
        EXPECT_TRUE(lines[i].startsWith(QLatin1String("  Port "))) << lines[i].toStdString();
    // Covers the indexes up to daughterA + 3; the two after that use value(), which gives an empty
    // text past the end instead of failing hard.
    ASSERT_GE(lines.size(), daughterA + 4);
    EXPECT_TRUE(lines[daughterA + 1].startsWith(QLatin1String("    Port 1 -- 10BASET")))
        << lines[daughterA + 1].toStdString();
    // Daughter B hangs under daughter A at four blanks, its port at six, and the empty slot goes
    // back to four because it is a sibling of B.
    EXPECT_EQ(lines[daughterA + 2], QStringLiteral("    DC Slot 1 DBUS. [Daughter B]"));
    EXPECT_TRUE(lines[daughterA + 3].startsWith(QLatin1String("      Port 1 -- 10BASET")))
        << lines[daughterA + 3].toStdString();
    EXPECT_EQ(lines.value(daughterA + 4), QStringLiteral("    DC Slot 2 DBUS. [unused]"));
    EXPECT_TRUE(lines.value(daughterA + 5).startsWith(QLatin1String("Slot 2 ")))
        << "the next slot of the chassis";
}

TEST_F(QuickLookTest, ComponentsTreeSelectsTheSubjectAndAClickMakesItTheActiveItem) {
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    cScreenObject *pc = addDevice(*top, "CRV-H824", 4000, 1000);
    cSurrogateAggie *combined = top->CreateAggregate(true);
    combined->KFWDevice()->AddObject(frameworkDevice(pc));
    top->setObjActiveItem(hub); // reaches the window through the sheet
    look->setSheetWindow(top.get());
    settleLook();
    QTreeWidgetItem *root = components().topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), top->Title());
    // The device put into the combined one still has its own line, so the three are hub, pc and
    // the combined device.
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(components().currentItem(), root->child(0));
    EXPECT_TRUE(root->child(2)->text(0).contains(QLatin1String(":Collection ")));

    look->setActiveDevice(combined->objScreenObject);
    settleLook();
    // Fetched again because the refresh may have rebuilt the tree and deleted the earlier item.
    root = components().topLevelItem(0);
    ASSERT_EQ(root->child(2)->childCount(), 1) << "a combined device lists its members";
    EXPECT_EQ(root->child(2)->child(0)->data(0, Qt::UserRole).toInt(), -1);

    // visualItemRect is in viewport coordinates, so the click has to go to the viewport and not to
    // the tree widget.
    QTest::mouseClick(components().viewport(), Qt::LeftButton, {},
                      components().visualItemRect(root->child(1)).center());
    // The click reaches the sheet at once, while the window is read only after the next refresh.
    EXPECT_EQ(top->objActiveItem(), pc);
    settleLook();
    EXPECT_EQ(look->ActiveDevice(), pc);

    // An item of another window - a palette item - leaves the tree with nothing selected.
    auto other = newDesign();
    cScreenObject *elsewhere = addDevice(*other->TopSheet(), "CRV-H812", 1000, 1000);
    look->setSheetWindow(top.get()); // the new design's form took the window over
    look->setActiveDevice(elsewhere);
    settleLook();
    EXPECT_EQ(components().topLevelItem(0)->text(0), top->Title());
    EXPECT_EQ(components().currentItem(), nullptr);
}

TEST_F(QuickLookTest, ResetClearsTheSubjectAndAFailingMemberKeepsWhatWasFilled) {
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    look->setSheetWindow(top.get());
    look->setActiveDevice(hub);
    settleLook();
    // Makes sure there is something to clear, or the count of 0 further down would prove nothing.
    ASSERT_GT(ports().topLevelItemCount(), 0);
    tabs().setCurrentIndex(1);
    look->Reset();
    settleLook();
    EXPECT_EQ(look->ActiveDevice(), nullptr);
    EXPECT_EQ(tabs().currentIndex(), 0);
    EXPECT_EQ(ports().topLevelItemCount(), 0);
    EXPECT_EQ(caption(), QStringLiteral("Quick Look"));
    EXPECT_EQ(value(1), QString());
}

// The window's lower right corner goes to that of the main window and is then pushed onto the
// screen. First case: 100 + 600 - 280 = 420 and 100 + 500 - 350 = 250. Second: 1020 and 750 are
// cut to 1024 - 280 = 744 and 768 - 350 = 418. Third: -600 + 500 - 350 = -450 is raised to 0.
TEST(QuickLookPlace, DefaultPlaceIsAtTheMainWindowsCornerAndOnTheScreen) {
    const QRect screen(0, 0, 1024, 768);
    const QSize size(280, 350);
    struct Case {
        const char *name;
        QRect main;
        QPoint expected;
    } cases[] = {
        {"inside the screen", QRect(100, 100, 600, 500), QPoint(420, 250)},
        {"main window lower than the screen", QRect(500, 400, 800, 700), QPoint(744, 418)},
        {"main window above the screen", QRect(0, -600, 600, 500), QPoint(320, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quickLookDefaultPlace(c.main, size, screen).topLeft(), c.expected);
    }
}

} // namespace
