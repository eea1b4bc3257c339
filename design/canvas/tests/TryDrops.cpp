// TryDrops.cpp - devices dragged from a device database window onto a sheet, to look at
// in a real X window: the sample database's window beside a main window with one empty
// sheet, the program's state machine, the connection rules and the port-choice dialog.
// The manufacturers of the hub, the FDDI concentrator and the server are opened, and
// where their nodes lie on the screen is printed ("node <row> <x> <y>"), so that a script
// can drag them. With "--offpage" the sheet has an offpage connector to a second sheet,
// onto which items can be dragged. With "--second" a second window of the design stands
// beside the first: items dragged off one window land on the other. F2 takes the connect tool, F3 the select tool. As in the connect try-out,
// the end port on the FDDI concentrator is handed over as if a user had picked it, so
// that the rules' refusal of that join (text 4060) can be seen.
#include "design/canvas/tests/TryConnectRig.h"
#include "design/model/cOffpage.h"
#include "design/model/cScreenObject.h"
#include "design/palettes/frmDvcDatabase.h"
#include "design/sheet/frmChild.h"
#include "platform/controls/ViewPort.h"

#include <QApplication>
#include <QShortcut>
#include <QTreeWidget>

using namespace kvdesign;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    tryout::ConnectRig rig(true);
    rig.dialogs.handsOver = [](const kvf::FrameworkDevice &device) {
        return device.Member(QStringLiteral("PartNumber")).toString() == QLatin1String("ORB-FDC");
    };
    kv::settings().snapGrid = app.arguments().contains(QStringLiteral("--snap"));
    rig.main.resize(900, 700);
    rig.main.move(300, 0);
    rig.main.show();
    auto &program = rig.program;
    auto &shell = rig.shell;
    auto &main = rig.main;
    program.states.SetState(ST_META_SELECT);
    frmChild *form = rig.top->DesignForm();
    form->formWindow()->resize(860, 620);
    form->formWindow()->move(0, 0);
    rig.titleExtra = [&rig] {
        return QString::number(rig.top->ScreenObjects.Count()) + QStringLiteral(" items | ");
    };

    // With "--offpage", an offpage connector to a second sheet: items dropped on it move
    // there.
    std::shared_ptr<cSheetWindow> second;
    if (app.arguments().contains(QStringLiteral("--offpage"))) {
        second = rig.design->NewWindow(0);
        std::shared_ptr<cScreenObject> icon = rig.top->NewScreenDevice(nullptr, sotOffpage);
        QImage picture(32, 32, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        icon->setItemPicture(rig.design->AddPicture(picture, {}));
        icon->Move({9000.0, 6000.0, 480.0, 480.0});
        icon->setVisible(true);
        static_cast<cOffpage *>(icon->objActual())->AssociatedSheet = second.get();
        form->formWindow()->raise();
    }

    // With "--second", a second window of the same design beside the first.
    if (app.arguments().contains(QStringLiteral("--second"))) {
        second = rig.design->NewWindow(0);
        form->formWindow()->resize(430, 620);
        frmChild *beside = second->DesignForm();
        beside->formWindow()->resize(430, 620);
        beside->formWindow()->move(430, 0);
        beside->formWindow()->show();
        QTimer::singleShot(1500, [beside] {
            const QPoint origin = beside->vsViewPort1->mapToGlobal(QPoint(0, 0));
            fprintf(stderr, "second %d %d\n", origin.x(), origin.y());
        });
    }

    DvcDatabaseServices services;
    services.inSelectState = [&] { return program.states.st_state == ST_Select; };
    services.showStatus = [&](const QString &text) { shell.ShowStatusMessage(text); };
    frmDvcDatabase database(kvtest::sampleDeviceDatabase(), services, 1);
    database.setGeometry(0, 40, 280, 600);
    database.RefreshProductFamily();
    database.show();
    auto *tree = database.findChild<QTreeWidget *>(QStringLiteral("msDvcDbase"));
    for (const char *maker : {"Corvel Networks", "Orbital Communications", "Quartzline Servers"})
        for (QTreeWidgetItem *node : tree->findItems(QLatin1String(maker), Qt::MatchExactly))
            node->setExpanded(true);

    auto *connectTool = new QShortcut(QKeySequence(Qt::Key_F2), &main);
    connectTool->setContext(Qt::ApplicationShortcut);
    QObject::connect(connectTool, &QShortcut::activated, [&] { program.states.SetState(ST_META_CONNECT); });
    auto *selectTool = new QShortcut(QKeySequence(Qt::Key_F3), &main);
    selectTool->setContext(Qt::ApplicationShortcut);
    QObject::connect(selectTool, &QShortcut::activated, [&] { program.states.SetState(ST_META_SELECT); });

    // Where the nodes of the hub (1), the concentrator (28) and the server (39) lie.
    QTimer::singleShot(1500, [&] {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const int row = (*it)->data(0, Qt::UserRole).toInt();
            if (row != 1 && row != 28 && row != 39)
                continue;
            tree->scrollToItem(*it);
            const QPoint at = tree->viewport()->mapToGlobal(tree->visualItemRect(*it).center());
            fprintf(stderr, "node %d %d %d\n", row, at.x(), at.y());
        }
        const QPoint origin = form->vsViewPort1->mapToGlobal(QPoint(0, 0));
        fprintf(stderr, "sheet %d %d\n", origin.x(), origin.y());
    });
    return app.exec();
}
