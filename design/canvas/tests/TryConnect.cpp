// TryConnect.cpp - connecting devices with the connect tool, to look at in a real X
// window: four devices from the sample database (made by their database rows), the
// connection rules, the program's state machine and the port-choice dialog. With
// "--ask" the dialog is shown for every port choice. The end port on the FDDI
// concentrator is handed over as if a user had picked it, so that the rules' refusal of
// that join (text 4060) can be seen; every other choice goes through the dialog.
#include "design/canvas/tests/TryConnectRig.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/frmChild.h"

#include <QApplication>

using namespace kvdesign;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    tryout::ConnectRig rig(!app.arguments().contains(QStringLiteral("--ask")));
    rig.main.resize(1100, 800);
    rig.main.move(0, 0);
    rig.main.show();
    // A hub, a server, a workstation and an FDDI concentrator, by their database rows.
    const struct {
        int row;
        float x, y;
    } devices[] = {{1, 2500, 2500}, {39, 7500, 2500}, {40, 2500, 6500}, {28, 7500, 6500}};
    qint64 handOver = 0;
    for (const auto &d : devices) {
        cScreenObject *item = rig.top->AddNewDeviceByRowID(d.row, d.x, d.y);
        if (item && d.row == 28)
            handOver = static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice()->ID();
    }
    rig.dialogs.handsOver = [handOver](const kvf::FrameworkDevice &device) {
        return device.ID() == handOver;
    };
    frmChild *form = rig.top->DesignForm();
    form->formWindow()->resize(1000, 700);
    form->formWindow()->move(0, 0);
    rig.program.states.SetState(ST_META_CONNECT);
    return app.exec();
}
