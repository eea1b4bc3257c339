// ConnectMenuTest.cpp - the connect tool of the Modes menu and the drawing form's Connect
// command reach the connection gestures, with the program's own port-choice dialog.
#include "design/canvas/SheetGestures.h"
#include "design/model/cScreenObject.h"
#include "design/shell/tests/MenuFixture.h"
#include "platform/controls/Control.h"
#include "platform/framework/KFWCollection.h"
#include "platform/rules/RuleEngine.h"

namespace kvshelltest {
namespace {

class ConnectMenuTest : public MenuTest {
protected:
    ~ConnectMenuTest() override { kvf::setConnectionRules(nullptr); }
    static void press(cScreenObject &item) {
        SheetGestures &g = *SheetGestures::of(*dynamic_cast<cSheetWindow *>(item.Parent())->DesignForm());
        g.imgDevice_MouseDown(item.Control()->Index(), controls::vbLeftButton, 0, 30, 30);
        g.imgDevice_MouseUp(item.Control()->Index(), controls::vbLeftButton, 0, 30, 30);
    }
};

TEST_F(ConnectMenuTest, TheModesMenusConnectToolJoinsDevices) {
    init();
    kvrule::installConnectionRules();
    cDesignSheet *design = program->OpenDesignSheet();
    cSheetWindow &top = *design->TopSheet();
    form().mdiArea()->setActiveSubWindow(top.DesignForm()->subWindow());
    settle();
    program->model.Media.GetMediaCount(-1);
    program->model.Media.SetCurrentMedia(2);
    program->model.Media.SetCurrentSubtype(2, 2);
    cScreenObject *hub = top.AddNewDeviceByRowID(1, 2000, 2000);
    cScreenObject *server = top.AddNewDeviceByRowID(39, 6000, 2000);
    cScreenObject *workstation = top.AddNewDeviceByRowID(40, 2000, 5000);
    ASSERT_TRUE(hub && server && workstation);

    menus().DispatchCommand(QStringLiteral("miModeConnect"));
    EXPECT_EQ(program->states.st_state, ST_Connect);
    press(*hub);
    EXPECT_EQ(program->states.st_state, ST_LineDrawMode);
    press(*server);
    EXPECT_EQ(design->KFWMedias->Count(), 1);
    EXPECT_EQ(program->states.st_state, ST_Connect);

    // The device pop-up's Connect runs the form's command by name (its menu handler comes
    // with the pop-up menus).
    top.setObjActiveItem(workstation);
    top.DesignForm()->CallCommand(QStringLiteral("miDeviceConnect_Click"));
    EXPECT_EQ(program->states.st_state, ST_LineDrawMode);
    press(*hub);
    EXPECT_EQ(design->KFWMedias->Count(), 2);
}

} // namespace
} // namespace kvshelltest
