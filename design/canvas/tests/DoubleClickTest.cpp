// DoubleClickTest.cpp - double clicks on items' pictures and labels with the program's own
// neighbours: which command runs, and on which item, whatever was active before.
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/ItemLabel.h"
#include "design/model/cLabel.h"
#include "design/model/cOffpage.h"
#include "design/model/cSurrogateColl.h"

namespace {

using namespace kvcanvastest;

class DoubleClickTest : public ProgramGestureTest {
protected:
    void SetUp() override {
        ProgramGestureTest::SetUp();
        shell.activeForm = form;
    }

    // The item must be a collection, as the result of the first cast is used unchecked. The result
    // is null when the collection's device is not tied to a drawing form.
    static cSheetWindow *windowOf(cScreenObject *collection) {
        auto *surrogate = dynamic_cast<cSurrogateColl *>(collection->objActual());
        auto *f = qobject_cast<frmChild *>(surrogate->KFWDevice()->AssociatedForm());
        return f ? f->SheetWindow : nullptr;
    }
    // A free text is itself a label and has its control already. Other items are given a new
    // label, which is the last in a collection counted from 1, so every call for such an item adds
    // one more.
    static int labelIndex(cScreenObject *item) {
        if (item->intType() == sotText)
            return static_cast<cLabel *>(item->objActual())->labelControl()->Index();
        item->AddLabelFromSerialString(QStringLiteral("<9>"));
        return item->Labels.Item(item->Labels.Count())->Control()->Index();
    }
};

TEST_F(DoubleClickTest, EachPictureAndLabelRunsItsCommandOnItsOwnItem) {
    cScreenObject *active = device(1500, 1500);
    cScreenObject *router = device(4000, 1500);
    cScreenObject *collection = top->AddNewCollection(QStringLiteral("Floor 2"), 1500, 4500);
    ASSERT_NE(collection, nullptr);
    // The connector is given a plain pointer to this window, and the shared pointer keeps it alive
    // to the end of the test.
    std::shared_ptr<cSheetWindow> far = design->NewWindow(0);
    std::shared_ptr<cScreenObject> offpage = top->NewScreenDevice(nullptr, sotOffpage);
    static_cast<cOffpage *>(offpage->objActual())->AssociatedSheet = far.get();
    offpage->Move({4000, 4500, 480, 480});
    offpage->setVisible(true);
    std::shared_ptr<cScreenObject> text = top->NewLabel();
    static_cast<cLabel *>(text->objActual())->setCaption(QStringLiteral("Closet"));
    text->Move({6500, 1500, 1200, 300});
    text->setVisible(true);
    static_cast<cLabel *>(text->objActual())->Save();

    const QList<std::pair<QString, cSheetWindow *>> sheets = {{QStringLiteral("Floor 2"), windowOf(collection)},
                                                              {QStringLiteral("far"), far.get()}};
    // What ran: the dialogs shown with their item, and the sheets brought up.
    const auto happened = [&] {
        // Dialogs come first and visible sheets after them. A command that opened more than it
        // should therefore fails the comparison as surely as one that opened nothing.
        QStringList seen = dialogs.calls;
        for (const auto &[name, sheet] : sheets)
            if (sheet && sheet->DesignForm()->formWindow()->isVisible())
                seen.append(QStringLiteral("shown: ") + name);
        return seen;
    };

    const struct {
        const char *what;
        cScreenObject *item;
        bool label; // else its picture, double clicked once the first click made it active
        QStringList expected;
    } cases[] = {
        {"a collection's picture", collection, false, {"shown: Floor 2"}},
        {"an offpage connector's picture", offpage.get(), false, {"shown: far"}},
        {"a device's label", router, true, {"Layout: " + router->ID}},
        {"a collection's label", collection, true, {"Layout: " + collection->ID}},
        {"an offpage connector's label", offpage.get(), true, {"Layout: " + offpage->ID}},
        {"a free text", text.get(), true, {"TxtEdit: " + text->ID}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A sheet shown by an earlier case would still be visible and be counted again, so the
        // windows are hidden before each double click.
        for (const auto &[name, sheet] : sheets)
            sheet->DesignForm()->formWindow()->hide();
        dialogs.calls.clear();
        states.SetState(ST_META_SELECT);
        // For a label another device is active, so the command must find the item from the label.
        // For a picture the item is active already, as after the first click of a real double
        // click.
        top->setObjActiveItem(c.label ? active : c.item);
        if (c.label)
            gestures->lblLocked_DblClick(labelIndex(c.item));
        else
            gestures->imgDevice_DblClick(c.item->Control()->Index());
        EXPECT_EQ(happened(), c.expected);
        // The double click has to leave its own item active, which for the labels means moving
        // away from the device set above.
        EXPECT_EQ(top->objActiveItem(), c.item);
    }
}

// A label whose item is not on this window opens nothing on the item that is active.
TEST_F(DoubleClickTest, ALabelOfNoItemHereOpensNothing) {
    cScreenObject *active = device(1500, 1500);
    // The first tag does not have the form of an item's tag. The second begins like the active
    // item's tag but goes on, so a lookup that compared just the beginning would wrongly find the
    // active device.
    for (const QString &tag : {QStringLiteral("x"), QStringLiteral("i") + active->ID + QStringLiteral("-gone")}) {
        SCOPED_TRACE(tag.toStdString());
        controls::Label *stray = form->NewLabel(true);
        stray->setTag(tag);
        // State and active item are set again for each tag, so that one case cannot influence the
        // next.
        states.SetState(ST_META_SELECT);
        top->setObjActiveItem(active);
        dialogs.calls.clear();
        gestures->lblLocked_DblClick(stray->Index());
        EXPECT_EQ(dialogs.calls, QStringList());
        // A label without an item must not clear or change the active item either.
        EXPECT_EQ(top->objActiveItem(), active);
    }
}

} // namespace
