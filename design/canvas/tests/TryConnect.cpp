// TryConnect.cpp - connecting devices with the connect tool, to look at in a real X
// window: four devices from the sample database (made by their database rows), the
// connection rules, the program's state machine and the port-choice dialog. With
// "--ask" the dialog is shown for every port choice. The end port on the FDDI
// concentrator is handed over as if a user had picked it, so that the rules' refusal of
// that join (text 4060) can be seen; every other choice goes through the dialog.
#include "design/canvas/CanvasContext.h"
#include "design/canvas/CanvasStates.h"
#include "design/dialogs/ConnectionChoice.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "platform/common/Media.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/rules/RuleEngine.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>
#include <cstdio>

using namespace kvdesign;

namespace {

// The port choices through the real dialog, but for the rig's one device.
class TryDialogs : public fakes::FakeDialogs {
public:
    ConnectionChoice *choice = nullptr;
    qint64 handOver = 0; // the framework device whose first port is handed over
    kvf::PortPtr DisplayStart(ItemActual &s, vb::Integer t, vb::Integer st, bool never) override {
        return choice->DisplayStart(s, t, st, never);
    }
    kvf::PortPtr DisplayEnd(ItemActual &s, const kvf::PortPtr &from, vb::Integer t, vb::Integer st) override {
        if (const auto *d = dynamic_cast<cSurrogateDevice *>(&s); d && d->KFWDevice()->ID() == handOver)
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
    TryDialogs dialogs;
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
    kv::settings().booAcceptDefaults = !app.arguments().contains(QStringLiteral("--ask"));
    kvrule::installConnectionRules();

    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1100, 800);
    main.move(0, 0);
    main.show();
    shell.main = &main;
    sheets.mdiArea = area;
    programModel.Media.GetMediaCount(-1);
    programModel.Media.SetCurrentMedia(2);
    programModel.Media.SetCurrentSubtype(2, 2);
    programModel.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
    programModel.MediaPalette.ResetDefaults();

    auto design = std::make_shared<cDesignSheet>(sheets);
    design->setID(QStringLiteral("1"));
    design->init_DesignSheet(QString());
    std::shared_ptr<cSheetWindow> top = design->NewWindow(0);
    sheets.DesignSheets.Add(design, design->ID());
    // A hub, a server, a workstation and an FDDI concentrator, by their database rows.
    const struct {
        int row;
        float x, y;
    } devices[] = {{1, 2500, 2500}, {39, 7500, 2500}, {40, 2500, 6500}, {28, 7500, 6500}};
    for (const auto &d : devices) {
        cScreenObject *item = top->AddNewDeviceByRowID(d.row, d.x, d.y);
        if (item && d.row == 28)
            dialogs.handOver = static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice()->ID();
    }
    frmChild *form = top->DesignForm();
    form->formWindow()->resize(1000, 700);
    form->formWindow()->move(0, 0);
    program.states.SetState(ST_META_CONNECT);
    auto *title = new QTimer(&main);
    QObject::connect(title, &QTimer::timeout, [&] {
        const QStringList status = shell.callsTo(QStringLiteral("ShowStatusMessage"));
        main.setWindowTitle(StateName(program.states.st_state) + QStringLiteral(" | ") +
                            (status.isEmpty() ? QString() : status.last().mid(19)));
    });
    title->start(100);
    const int result = app.exec();
    choice.UnloadConnOptions();
    design->Unload();
    return result;
}
