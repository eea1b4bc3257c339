// TryDrops.cpp - devices dragged from a device database window onto a sheet, to look at
// in a real X window: the sample database's window beside a main window with one empty
// sheet, the program's state machine, the connection rules and the port-choice dialog.
// The manufacturers of the hub, the FDDI concentrator and the server are opened, and
// where their nodes lie on the screen is printed ("node <row> <x> <y>"), so that a script
// can drag them. F2 takes the connect tool, F3 the select tool. As in the connect try-out,
// the end port on the FDDI concentrator is handed over as if a user had picked it, so
// that the rules' refusal of that join (text 4060) can be seen.
#include "design/canvas/CanvasContext.h"
#include "design/canvas/CanvasStates.h"
#include "design/dialogs/ConnectionChoice.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cPropertyName.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/palettes/frmDvcDatabase.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "platform/common/Media.h"
#include "platform/controls/ViewPort.h"
#include "platform/framework/KVFramework.h"
#include "platform/framework/SheetRecords.h"
#include "platform/rules/RuleEngine.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

using namespace kvdesign;

namespace {

// The port choices through the real dialog, but for the FDDI concentrator's first port.
class TryDropDialogs : public fakes::FakeDialogs {
public:
    ConnectionChoice *choice = nullptr;
    kvf::PortPtr DisplayStart(ItemActual &s, vb::Integer t, vb::Integer st, bool never) override {
        return choice->DisplayStart(s, t, st, never);
    }
    kvf::PortPtr DisplayEnd(ItemActual &s, const kvf::PortPtr &from, vb::Integer t, vb::Integer st) override {
        if (const auto *d = dynamic_cast<cSurrogateDevice *>(&s);
            d && d->KFWDevice()->Member(QStringLiteral("PartNumber")).toString() == QLatin1String("ORB-FDC"))
            return d->KFWDevice()->AnyPort(0);
        return choice->DisplayEnd(s, from, t, st);
    }
    vb::Long SelectedMedia() const override { return choice->SelectedMedia(); }
    void UnloadConnOptions() override { choice->UnloadConnOptions(); }
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    kvtest::RunDir run;
    kvf::KVFramework framework;
    fakes::RecordingShell shell;
    TryDropDialogs dialogs;
    DevicePictureSource pictures(framework);
    struct Model {
        Model(ShellServices &shell, ObjectDialogs &dialogs, DevicePictureSource &pictures)
            : context(shell, dialogs, pictures, states) {}
        CanvasStates states{context};
        ModelContext context;
    } program(shell, dialogs, pictures);
    ModelContext &programModel = program.context;
    RemedyChooser remedies;
    ConnectionChoice choice(programModel, remedies);
    dialogs.choice = &choice;
    cPropertyName catalogue;
    catalogue.install(programModel);
    SheetContext sheets(programModel, framework);
    CanvasContext canvas(sheets);
    canvas.attach();
    kv::setLogWriter([](int, const QString &line) { fprintf(stderr, "%s\n", qPrintable(line)); });
    kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
    kv::settings().strDeviceDatabasePath = kvtest::sampleDeviceDatabase();
    kv::settings().defaultDeviceLabel = QStringLiteral("6:<3>[Arial; S=8 CENTER D=2 B=16777215 F=0]~");
    kv::settings().booAcceptDefaults = true;
    kv::settings().snapGrid = app.arguments().contains(QStringLiteral("--snap"));
    kvrule::installConnectionRules();

    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(900, 700);
    main.move(300, 0);
    main.show();
    shell.main = &main;
    sheets.mdiArea = area;
    programModel.Media.GetMediaCount(-1);
    programModel.Media.SetCurrentMedia(2);
    programModel.Media.SetCurrentSubtype(2, 2);
    programModel.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
    programModel.MediaPalette.ResetDefaults();
    program.states.SetState(ST_META_SELECT);

    auto design = std::make_shared<cDesignSheet>(sheets);
    design->setID(QStringLiteral("1"));
    design->init_DesignSheet(QString());
    std::shared_ptr<cSheetWindow> top = design->NewWindow(0);
    sheets.DesignSheets.Add(design, design->ID());
    frmChild *form = top->DesignForm();
    form->formWindow()->resize(860, 620);
    form->formWindow()->move(0, 0);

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

    // Where the nodes of the hub (1), the concentrator (28) and the server (39) lie, and
    // the state and last status text in the main window's title.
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
    auto *title = new QTimer(&main);
    QObject::connect(title, &QTimer::timeout, [&] {
        const QStringList status = shell.callsTo(QStringLiteral("ShowStatusMessage"));
        main.setWindowTitle(StateName(program.states.st_state) + QStringLiteral(" | ") +
                            QString::number(top->ScreenObjects.Count()) + QStringLiteral(" items | ") +
                            (status.isEmpty() ? QString() : status.last().mid(19)));
    });
    title->start(100);
    const int result = app.exec();
    choice.UnloadConnOptions();
    design->Unload();
    return result;
}
