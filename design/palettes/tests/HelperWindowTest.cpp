// HelperWindowTest.cpp - the helper-window framework on offscreen windows: registering,
// docking into the two panes of the dock area and back, following the main window,
// stepping aside from another window, and layout strings applied to live windows.
#include "design/palettes/DockArea.h"
#include "design/palettes/HelperLayout.h"
#include "design/palettes/cHelperWindow.h"
#include "foundation/WindowRoom.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"
#include "testing/RunDir.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace kvdesign;

// A form with no content that keeps what the framework tells it in plain fields, for the tests to
// read or set beforehand. Rolling up only changes a flag here, never the size of the widget.
struct TestHelperForm : HelperForm {
    explicit TestHelperForm(const char *name) {
        form.setObjectName(QLatin1String(name));
        // Without a frame, the widget's pos() and the corner of its geometry() are the same point,
        // so the tests can compare either with exact pixels.
        form.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        form.setGeometry(100, 100, 150, 200);
        form.show();
    }
    QWidget *widget() override { return &form; }
    bool booRolledUp() const override { return rolledUp; }
    void setRolledUp(bool value) override { rolledUp = value; }
    // Counted, so that a test can tell one call from several.
    void Form_Resize() override { ++resized; }
    QString layoutTail() const override { return tail; }
    void showPinned(bool value) override { pinned = value; }
    void showDockedName(bool value) override { dockedName = value; }

    QWidget form;
    bool rolledUp = false, pinned = false, dockedName = false;
    int resized = 0;
    QString tail;
};

// The fixture is also the registry's host: docking a helper asks it for a holder, which comes from
// the dock area, undocking gives the holder back, and a refusal arrives as status text. The tests
// can so check panes, forms and messages together.
class HelperWindows : public ::testing::Test, public HelperHost {
protected:
    HelperWindows() : registry(*this) {
        // A fixed scale makes the twips in layout strings predictable on any screen: 300 pixels
        // are 4500 twips.
        win::setTwipsPerPixel(15, 15);
        main.resize(200, 600);
        splitter = new QSplitter(&main);
        splitter->setGeometry(0, 0, 200, 600);
        dock = new DockArea(splitter);
        // The dock area reports a resized holder only through this callback; the fixture passes it
        // on to the registry.
        dock->onHolderResized = [this](QWidget *holder) { registry.holderResized(holder); };
        // Qt calls a child visible only when its parents are shown too, so the checks of
        // splitter->isVisible() need the main window shown.
        main.show();
    }
    QWidget *DockLeftPosition() override { return dock->NewSplit(); }
    void releaseDockPosition(QWidget *holder) override { dock->RemoveSplit(holder); }
    void ShowStatusMessage(const QString &text) override { status << text; }

    // The forms are held by pointer, so the reference returned here and the one given to the
    // registry stay valid when the vector grows.
    TestHelperForm &add(const char *name, std::optional<int> index = std::nullopt) {
        forms.push_back(std::make_unique<TestHelperForm>(name));
        registry.newHelper(*forms.back(), index);
        return *forms.back();
    }
    // The index is the place in the registry, not the number in the name; it shifts when an
    // earlier helper is removed.
    cHelperWindow &helper(int i) { return *registry.items().at(i); }

    kvtest::RunDir run;
    // The order of these members matters, as they are destroyed from the last to the first. The
    // registry goes while its forms exist, and the forms go before the main window. A docked form
    // is a child widget inside it, and Qt would otherwise delete a widget that is a member of its
    // form.
    QWidget main;
    QSplitter *splitter;
    DockArea *dock;
    QStringList status;
    std::vector<std::unique_ptr<TestHelperForm>> forms;
    colHelperWindows registry;
};

TEST_F(HelperWindows, Registry) {
    add("frmMedPal");
    add("frmDvcDatabase", 1);
    add("frmDvcDatabase", 2);
    EXPECT_EQ(helper(1).ID, "frmDvcDatabase1");
    EXPECT_THROW(registry.newHelper(*forms[1], 1), vb::VbError);
    // The list follows the order of registering, and the refused duplicate has left nothing in it.
    EXPECT_EQ(registry.loadedForms(), (QList<QWidget *>{&forms[0]->form, &forms[1]->form, &forms[2]->form}));
    const cHelperWindow &middle = helper(1);
    registry.removeHelper(middle);
    registry.removeHelper(middle); // not registered any more: ignored
    EXPECT_EQ(registry.items().size(), 2);
    EXPECT_EQ(helper(1).ID, "frmDvcDatabase2");
}

TEST_F(HelperWindows, DockTwoThenRefuseTheThird) {
    TestHelperForm &a = add("frmPalette", 1);
    add("frmPalette", 2);
    add("frmMedPal");
    a.rolledUp = true;
    EXPECT_FALSE(splitter->isVisible());
    helper(0).Dock();
    EXPECT_FALSE(a.rolledUp) << "a palette unrolls to dock";
    EXPECT_TRUE(helper(0).booNoMove());
    EXPECT_TRUE(a.dockedName);
    EXPECT_TRUE(splitter->isVisible());
    helper(1).Dock();
    // The count includes one pane beyond the docked windows: 1 with none docked, 2 with one, 3
    // with two. The extra pane is the one of size 0 below.
    EXPECT_EQ(dock->paneCount(), 3);
    const QList<int> sizes = splitter->sizes();
    EXPECT_EQ(sizes.at(0), sizes.at(1)) << "two equal panes";
    EXPECT_EQ(sizes.at(2), 0);
    EXPECT_EQ(forms[0]->form.parentWidget(), helper(0).picParent.data());

    // Taken before the refused docking, which must leave the third window where it was, with its
    // size and still a window of its own.
    const QRect before = forms[2]->form.geometry();
    helper(2).Dock();
    EXPECT_EQ(status, QStringList{"Only two windows may be docked at a time."});
    EXPECT_FALSE(helper(2).booDocked);
    EXPECT_EQ(forms[2]->form.geometry(), before);
    EXPECT_TRUE(forms[2]->form.isWindow());
    EXPECT_EQ(dock->paneCount(), 3);
}

// Docking moves the form into a holder and pins it, so the free place and the pin must be
// remembered apart from the live values. SerialString writes the remembered ones while docked: 300
// * 15 = 4500 and 40 * 15 = 600.
TEST_F(HelperWindows, UndockGivesBackPlaceAndPin) {
    TestHelperForm &a = add("frmMedPal");
    add("frmNavigator");
    a.form.move(300, 40);
    helper(0).setNoMove(false);
    helper(0).Dock();
    helper(1).Dock();
    EXPECT_TRUE(
        helper(0).SerialString().startsWith("Type:frmMedPal,Docked:True,Moveable:True,Position:4500,600,"))
        << "the place and pin from before docking";
    helper(0).unDock();
    EXPECT_FALSE(helper(0).booDocked);
    EXPECT_TRUE(a.form.isWindow());
    EXPECT_EQ(a.form.pos(), QPoint(300, 40));
    EXPECT_FALSE(helper(0).booNoMove());
    EXPECT_FALSE(a.dockedName);
    // The count runs from the start of the test, so docking must not have added a call of its own.
    EXPECT_EQ(a.resized, 1);
    EXPECT_EQ(dock->paneCount(), 2) << "one pane left, laid out again";
    EXPECT_TRUE(splitter->isVisible());
    helper(1).unDock();
    EXPECT_EQ(dock->paneCount(), 1);
    EXPECT_FALSE(splitter->isVisible()) << "nothing docked: the area hides";
    helper(1).Dock();
    EXPECT_EQ(helper(1).picParent->objectName(), "picDockLeftHolder(3)") << "holder numbers are not reused";
}

// The main window moves by 100,50 and a free helper moves with it, from 100,100 to 200,150. At the
// right edge, 800 + 100 would be 900, but a form 150 wide must stop at 1000 - 150 = 850.
TEST_F(HelperWindows, FollowTheMainWindow) {
    const QRect screen(0, 0, 1000, 800);
    struct Case {
        const char *name;
        QPoint start;
        bool pinned, docked, hidden;
        QPoint expected;
    } cases[] = {
        {"free", {100, 100}, false, false, false, {200, 150}},
        {"pinned stays", {100, 100}, true, false, false, {100, 100}},
        {"hidden shows and moves", {100, 100}, false, false, true, {200, 150}},
        {"never off the right edge", {800, 100}, false, false, false, {850, 150}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestHelperForm form("frmMedPal");
        // A registry for each case, so moveAll reaches only this form. It is declared after the
        // form and so is destroyed first.
        colHelperWindows own(*this);
        cHelperWindow &h = own.newHelper(form);
        form.form.move(c.start);
        h.setNoMove(c.pinned);
        if (c.hidden)
            h.Hide();
        // The screen is passed in, so the expected places do not depend on the machine's own.
        own.moveAll(100, 50, kv::WindowRoom{screen, {}});
        EXPECT_TRUE(form.form.isVisible());
        EXPECT_EQ(form.form.pos(), c.expected);
    }
    TestHelperForm docked("frmNavigator");
    colHelperWindows own(*this);
    cHelperWindow &h = own.newHelper(docked);
    h.Dock();
    // A docked form's position is relative to its holder, which travels with the main window;
    // moving the form as well would shift it inside the pane.
    const QPoint inHolder = docked.form.pos();
    own.moveAll(-500, -500, kv::WindowRoom{screen, {}});
    EXPECT_EQ(docked.form.pos(), inHolder);
}

TEST_F(HelperWindows, UniquePosition) {
    TestHelperForm &a = add("frmDvcDatabase", 1);
    TestHelperForm &b = add("frmDvcDatabase", 2);
    TestHelperForm &c = add("frmDvcDatabase", 3);
    a.form.move(100, 100);
    b.form.move(125, 125);
    c.form.move(104, 96);
    // Each step goes 25 pixels right and down: 104,96 is near a and becomes 129,121, which is near
    // b and becomes 154,146.
    helper(2).UniquePosition();
    EXPECT_EQ(c.form.pos(), QPoint(154, 146)) << "stepped past a, then past b";
    b.form.move(40, 40); // far up and left: the difference is negative but not near
    c.form.move(100, 100);
    helper(2).UniquePosition();
    EXPECT_EQ(c.form.pos(), QPoint(125, 125));
    // At the screen's right edge the step stays on the screen.
    const QRect screen = c.form.screen()->availableGeometry();
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 to make the form end
    // exactly at the edge. The step can then only move c down, from 100 to 125.
    a.form.move(screen.right() + 1 - a.form.width(), 100);
    c.form.move(a.form.pos());
    helper(2).UniquePosition();
    EXPECT_EQ(c.form.pos(), QPoint(a.form.x(), 125));
}

TEST_F(HelperWindows, LayoutStringsOnLiveWindows) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    TestHelperForm &a = add("frmDvcDatabase", 1);
    a.tail = "WHERE ([Manufacturer] IN ('A'))";
    a.form.setGeometry(20, 30, 150, 200);
    helper(0).setNoMove(false);
    const QString layout = helper(0).SerialString();
    EXPECT_EQ(layout, "Type:frmDvcDatabase,Docked:False,Moveable:True,Position:300,450,2250,3000,"
                      "Filter:WHERE ([Manufacturer] IN ('A'))");
    // Moved and shrunk first, so that the next check proves the string restored both place and
    // size.
    a.form.setGeometry(0, 0, 10, 10);
    helper(0).setSerialString(layout);
    EXPECT_EQ(a.form.geometry(), QRect(20, 30, 150, 200));
    EXPECT_FALSE(helper(0).booNoMove());

    // At 15 twips to the pixel this lies more than 66000 pixels to the right and over 600 above
    // the screen.
    helper(0).setSerialString(
        "Type:frmDvcDatabase,Docked:False,Moveable:False,Position:999999,-9999,2250,3000");
    EXPECT_TRUE(screen.contains(a.form.geometry())) << "an off-screen place is pulled back";
    EXPECT_TRUE(helper(0).booNoMove());
    const QRect kept = a.form.geometry();
    helper(0).setSerialString("Type:frmDvcDatabase,Docked:False,Moveable:True,Position:x,1,2,3");
    EXPECT_EQ(a.form.geometry(), kept) << "a damaged position leaves the window where it is";

    add("frmMedPal");
    add("frmNavigator");
    // The type "x" matches none of the three windows: a string is applied to the helper it is set
    // on, whatever type it names.
    for (int i = 0; i < 3; ++i)
        helper(i).setSerialString(QStringLiteral("Type:x,Docked:True,Moveable:True,Position:1,2,3,4"));
    EXPECT_TRUE(helper(0).booDocked);
    EXPECT_TRUE(helper(1).booDocked);
    EXPECT_FALSE(helper(2).booDocked) << "a third docked entry stays free";
    EXPECT_EQ(status, QStringList{"Only two windows may be docked at a time."});
    // Docking itself pins a window, so the saved pin has to be applied after it, or Moveable:True
    // would be lost.
    EXPECT_FALSE(helper(0).booNoMove()) << "the saved pin comes last, also over a docked window";
    helper(0).unDock();
    EXPECT_FALSE(helper(0).booNoMove());
    // This helper is already docked and the string has no position, so the pin is what is left to
    // change.
    helper(1).setSerialString(QStringLiteral("Type:x,Docked:True,Moveable:False"));
    EXPECT_TRUE(helper(1).booNoMove());
}

} // namespace
