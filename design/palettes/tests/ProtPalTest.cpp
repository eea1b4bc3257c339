// The protocol palette: waiting for a sheet with protocols, its list, and the drag of a
// protocol with its alternating status messages.
#include "design/palettes/frmProtPal.h"
#include "design/palettes/modProtocols.h"
#include "design/palettes/tests/CaptionClicks.h"
#include "design/sheet/tests/SheetFixture.h"
#include "platform/controls/ControlDrag.h"
#include "testing/FakeTimer.h"

#include <QMimeData>
#include <QTreeWidget>

using namespace kvsheettest;

namespace {

// Drives the protocol palette without a real mouse, clock or drag. Each service handed to
// modProtocols and frmProtPal is a lambda that reads a field a test sets (current, selectState,
// buttons) or records what the palette did (status, timers, dragged). A test loads the form, fires
// the timers by hand and then compares the list, the drag state and the texts. The palette is
// declared after the protocols it is built from, so it is destroyed first.
class ProtPalTest : public OpenSheetTest {
protected:
    void SetUp() override {
        OpenSheetTest::SetUp();
        ProtocolServices protocolServices;
        protocolServices.currentSheet = [this] { return current; };
        protocols = std::make_unique<modProtocols>(protocolServices);
        ProtPalServices services;
        services.inSelectState = [this] { return selectState; };
        services.showStatus = [this](const QString &text) { status << text; };
        services.mouseButtons = [this] { return buttons; };
        services.newTimer = [this] {
            auto timer = std::make_unique<kvtest::FakeTimer>();
            // The palette gets the ownership and only a raw pointer stays here, so it is good only
            // as long as the palette keeps its timer.
            timers.push_back(timer.get());
            return timer;
        };
        // Takes over the mime data and returns at once, so the drag is still running after the
        // press and a test can end it by timer or by drop.
        services.runDrag = [this](QMimeData *data) { dragged.reset(data); };
        palette = std::make_unique<frmProtPal>(*protocols, services);
    }
    // The timers are told apart by the order in which the palette asks for them; at() throws if it
    // has not asked yet.
    kvtest::FakeTimer &initWait() { return *timers.at(0); }
    kvtest::FakeTimer &changeMessages() { return *timers.at(1); }
    QTreeWidget &list() { return *palette->findChild<QTreeWidget *>(QStringLiteral("cTVWProtocols")); }
    QStringList lines() {
        QStringList texts;
        for (int i = 0; i < list().topLevelItemCount(); ++i)
            texts << list().topLevelItem(i)->text(0);
        return texts;
    }
    QStringList expectedLines() {
        kvf::FrameworkProtocolFactory &factory = design->sheet()->GetProtocolFactory();
        QStringList texts;
        // Id 0 is left out although the count includes it: a count of 5 gives ids 1 to 4.
        for (int id = 1; id < factory.TopLevelCount(); ++id) {
            const kvf::ProtocolPtr p = factory.Protocol(id);
            texts << p->Name() +
                         (p->ShortName().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(p->ShortName()));
        }
        return texts;
    }

    std::shared_ptr<kvf::FrameworkDesignSheet> current;
    bool selectState = true;
    // Held down from the start, so a drag goes on until a test releases it.
    Qt::MouseButtons buttons = Qt::LeftButton;
    QStringList status;
    std::vector<kvtest::FakeTimer *> timers;
    std::unique_ptr<QMimeData> dragged;
    std::unique_ptr<modProtocols> protocols;
    std::unique_ptr<frmProtPal> palette;
};

TEST_F(ProtPalTest, WaitsHiddenForASheetWithProtocolsThenShowsThemAll) {
    palette->Form_Load();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_FALSE(palette->isVisible());
    EXPECT_TRUE(initWait().isActive());
    EXPECT_EQ(initWait().interval(), 2000);
    initWait().fire();
    EXPECT_TRUE(initWait().isActive()) << "still no sheet: it waits on";
    EXPECT_TRUE(logged(
        QStringLiteral("Populate_Tree (protpal) : starting timer to let protocol factory init catch up")));

    // The same wait now finds a sheet, so the next tick fills the list, shows the form and stops
    // the timer.
    current = design->sheet();
    initWait().fire();
    EXPECT_FALSE(initWait().isActive());
    EXPECT_TRUE(palette->isVisible());
    EXPECT_FALSE(palette->booRolledUp());
    EXPECT_EQ(lines(), expectedLines()) << "ids 1 and up, never 0";
    EXPECT_EQ(list().topLevelItem(0)->data(0, Qt::UserRole).toInt(), 1);

    expectCaptionRollsUpAndDown(*palette, *palette);
    EXPECT_FALSE(list().isHidden());
    expectCaptionCloses(*palette, palette->onUnload);
}

TEST_F(ProtPalTest, APressStartsADragOnlyInTheSelectStateOnALine) {
    // With the sheet there before the load the list is filled without a tick, and the first line
    // has a place to press.
    current = design->sheet();
    palette->Form_Load();
    const QPoint onFirst = list().visualItemRect(list().topLevelItem(0)).center();
    selectState = false;
    EXPECT_FALSE(palette->cTVWProtocols_MouseDown(onFirst, Qt::LeftButton));
    selectState = true;
    EXPECT_FALSE(palette->cTVWProtocols_MouseDown(onFirst, Qt::RightButton));
    EXPECT_FALSE(palette->cTVWProtocols_MouseDown(QPoint(2, 5000), Qt::LeftButton)) << "no line there";
    EXPECT_FALSE(palette->booDragging());

    ASSERT_TRUE(palette->cTVWProtocols_MouseDown(onFirst, Qt::LeftButton));
    EXPECT_TRUE(palette->booDragging());
    EXPECT_EQ(palette->ActiveSelectionID(), 1);
    const QString first = lines().at(0);
    EXPECT_EQ(status, QStringList{first + QStringLiteral(" selected...")});
    const auto drag = controls::controlDragOf(dragged.get());
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag->window, QStringLiteral("frmProtPal"));
    EXPECT_EQ(drag->control, QStringLiteral("cTVWProtocols"));

    // The messages alternate while the button is down, and end once it is up.
    EXPECT_EQ(changeMessages().interval(), 1500);
    // Each tick swaps the text: the hint, then the selected line, and with the button up an empty
    // text that clears the status.
    changeMessages().fire();
    EXPECT_EQ(status.last(),
              QStringLiteral("Drop over device, collection, or selection  to enable protocol support"));
    changeMessages().fire();
    EXPECT_EQ(status.last(), first + QStringLiteral(" selected..."));
    buttons = Qt::NoButton;
    changeMessages().fire();
    EXPECT_FALSE(palette->booDragging());
    EXPECT_FALSE(changeMessages().isActive());
    EXPECT_EQ(status.last(), QString());
}

TEST_F(ProtPalTest, ADropTakenByTheSheetEndsTheDragAtOnce) {
    current = design->sheet();
    palette->Form_Load();
    ASSERT_TRUE(palette->cTVWProtocols_MouseDown(list().visualItemRect(list().topLevelItem(1)).center(),
                                                 Qt::LeftButton));
    EXPECT_EQ(palette->ActiveSelectionID(), 2);
    // The left button still counts as held and no tick is fired, so only the drop can have ended
    // the drag.
    palette->setObjDropped(true);
    EXPECT_FALSE(palette->booDragging());
    EXPECT_FALSE(changeMessages().isActive());
    // Emptied so that a text shown by the second call would be noticed.
    status.clear();
    palette->setObjDropped(true);
    EXPECT_TRUE(status.isEmpty()) << "no drag, nothing to end";

    palette->setRolledUp(true);
    const int rolled = palette->height();
    palette->setRolledUp(false);
    EXPECT_GT(palette->height(), rolled);
}

} // namespace
