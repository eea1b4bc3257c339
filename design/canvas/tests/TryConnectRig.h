// TryConnectRig.h - what the try-out programs of connecting devices share: the program's
// state machine and contexts over a recording shell, the real port-choice dialog, real
// labels, the connection rules, the sample database, a main window whose MDI area holds
// the sheet of one empty design, and the state and last status text in its title. One
// device's first port is handed over as if a user had picked it at the end of a
// connection, so that the rules' refusal of that join (text 4060) can be seen; every
// other choice goes through the dialog.
#pragma once

#include "design/canvas/CanvasContext.h"
#include "design/canvas/CanvasStates.h"
#include "design/canvas/tests/TryProgramModel.h"
#include "design/dialogs/ConnectionChoice.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cPropertyName.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "platform/common/Media.h"
#include "platform/framework/KVFramework.h"
#include "platform/framework/SheetRecords.h"
#include "platform/rules/RuleEngine.h"
#include "testing/RunDir.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace kvdesign::tryout {

class HandOverDialogs : public fakes::FakeDialogs {
public:
    ConnectionChoice *choice = nullptr;
    // The device whose first port ends a connection without the dialog.
    std::function<bool(const kvf::FrameworkDevice &)> handsOver = [](const kvf::FrameworkDevice &) {
        return false;
    };
    kvf::PortPtr DisplayStart(ItemActual &s, vb::Integer t, vb::Integer st, bool never) override {
        return choice->DisplayStart(s, t, st, never);
    }
    kvf::PortPtr DisplayEnd(ItemActual &s, const kvf::PortPtr &from, vb::Integer t, vb::Integer st) override {
        if (const auto *d = dynamic_cast<cSurrogateDevice *>(&s);
            d && d->KFWDevice() && handsOver(*d->KFWDevice()))
            return d->KFWDevice()->AnyPort(0);
        return choice->DisplayEnd(s, from, t, st);
    }
    vb::Long SelectedMedia() const override { return choice->SelectedMedia(); }
    void UnloadConnOptions() override { choice->UnloadConnOptions(); }
};

class ConnectRig {
public:
    explicit ConnectRig(bool acceptDefaults) {
        dialogs.choice = &choice;
        catalogue.install(program.context);
        canvas.attach();
        kv::setLogWriter([](int, const QString &line) { fprintf(stderr, "%s\n", qPrintable(line)); });
        kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
        kv::settings().strDeviceDatabasePath = kvtest::sampleDeviceDatabase();
        kv::settings().defaultDeviceLabel = QStringLiteral("6:<3>[Arial; S=8 CENTER D=2 B=16777215 F=0]~");
        kv::settings().booAcceptDefaults = acceptDefaults;
        kvrule::installConnectionRules();

        auto *area = new QMdiArea;
        main.setCentralWidget(area);
        shell.main = &main;
        sheets.mdiArea = area;
        ModelContext &model = program.context;
        model.Media.GetMediaCount(-1);
        model.Media.SetCurrentMedia(2);
        model.Media.SetCurrentSubtype(2, 2);
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();

        design = std::make_shared<cDesignSheet>(sheets);
        design->setID(QStringLiteral("1"));
        design->init_DesignSheet(QString());
        top = design->NewWindow(0);
        sheets.DesignSheets.Add(design, design->ID());

        auto *title = new QTimer(&main);
        QObject::connect(title, &QTimer::timeout, [this] {
            const QStringList status = shell.callsTo(QStringLiteral("ShowStatusMessage"));
            main.setWindowTitle(StateName(program.states.st_state) + QStringLiteral(" | ") + titleExtra() +
                                (status.isEmpty() ? QString() : status.last().mid(19)));
        });
        title->start(100);
    }
    ~ConnectRig() {
        choice.UnloadConnOptions();
        design->Unload();
    }
    ConnectRig(const ConnectRig &) = delete;
    ConnectRig &operator=(const ConnectRig &) = delete;

    kvtest::RunDir run;
    kvf::KVFramework framework;
    fakes::RecordingShell shell;
    HandOverDialogs dialogs;
    DevicePictureSource pictures{framework};
    ProgramModel program{shell, dialogs, pictures};
    RemedyChooser remedies;
    ConnectionChoice choice{program.context, remedies};
    cPropertyName catalogue;
    SheetContext sheets{program.context, framework};
    CanvasContext canvas{sheets};
    QMainWindow main;
    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> top;
    // More of the title, between the state and the status text.
    std::function<QString()> titleExtra = [] { return QString(); };
};

} // namespace kvdesign::tryout
