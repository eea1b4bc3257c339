// TrySheetRig.h - what the try-out programs of a sheet window share: the program's state
// machine and contexts over a recording shell and fake dialogs, the sample device
// database, trace lines on the standard error, a main window whose MDI area holds the
// sheets, the select state, and one design whose top window gets devices of the sample
// database joined by drawn media. The program unloads the design itself, at its end.
#pragma once

#include "design/canvas/CanvasContext.h"
#include "design/canvas/CanvasStates.h"
#include "design/canvas/tests/TryProgramModel.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "platform/common/Media.h"
#include "platform/framework/KVFramework.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointF>
#include <cstdio>
#include <initializer_list>

namespace kvdesign::tryout {

class SheetRig {
public:
    SheetRig() {
        catalogue.install(program.context);
        canvas.attach();
        kv::setLogWriter([](int, const QString &line) { fprintf(stderr, "%s\n", qPrintable(line)); });
        kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
        kv::settings().strDeviceDatabasePath = kvtest::sampleDeviceDatabase();
        kv::settings().defaultDeviceLabel = QStringLiteral("6:<1>[Arial; S=8 CENTER D=2 B=16777215 F=0]~");
        auto *area = new QMdiArea;
        main.setCentralWidget(area);
        shell.main = &main;
        sheets.mdiArea = area;
        program.states.SetState(ST_META_SELECT);
    }
    SheetRig(const SheetRig &) = delete;
    SheetRig &operator=(const SheetRig &) = delete;

    // The design and its top window (titled when a title is given), with the media
    // palette's defaults.
    void openDesign(const QString &title = {}) {
        design = std::make_shared<cDesignSheet>(sheets);
        design->setID(QStringLiteral("1"));
        design->init_DesignSheet(QString());
        top = design->NewWindow(0);
        if (!title.isEmpty())
            top->setTitle(title);
        sheets.DesignSheets.Add(design, design->ID());
        program.context.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        program.context.MediaPalette.ResetDefaults();
    }
    // A device of the sample database centred at each point (twips) of the top window.
    QList<cScreenObject *> addDevices(std::initializer_list<QPointF> points) {
        QList<cScreenObject *> items;
        for (const QPointF at : points)
            items << top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"), float(at.x()),
                                       float(at.y()));
        return items;
    }
    // A media drawn between two devices, with the bends of nodes ("x,y ...").
    void join(cScreenObject &a, cScreenObject &b, const QString &nodes = {}) {
        fakes::drawMedia(program.context, *top, a, b, fakes::joinDevices(*design, a, b), nodes);
    }

    kvtest::RunDir run;
    kvf::KVFramework framework;
    fakes::RecordingShell shell;
    fakes::FakeDialogs dialogs;
    DevicePictureSource pictures{framework};
    ProgramModel program{shell, dialogs, pictures};
    cPropertyName catalogue;
    SheetContext sheets{program.context, framework};
    CanvasContext canvas{sheets};
    QMainWindow main;
    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> top;
};

} // namespace kvdesign::tryout
