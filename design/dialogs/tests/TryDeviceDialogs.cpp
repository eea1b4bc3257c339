// TryDeviceDialogs.cpp - opens one of the dialogs over the selection on a small design, to
// look at it in a real X window (tools' try-window), not a test:
//   kv_try_device_dialogs clone|collapse|convert|size|combine|contents|validate|adaptor|connect
// The program ends when the dialog closes.
#include "design/dialogs/AdaptorChooser.h"
#include "design/dialogs/ConnectionChoice.h"
#include "design/dialogs/DeviceDialogs.h"
#include "design/dialogs/ErrorDisplay.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/frmChild.h"
#include "design/sheet/tests/TrySheetRig.h"
#include "foundation/Program.h"
#include "foundation/Settings.h"
#include "platform/common/Media.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/rules/RuleEngine.h"

#include <QApplication>
#include <QMainWindow>

using namespace kvdesign;

// Every choice works on the same sheet holding one CRV-H824; some branches add a second device
// beside it. Most dialog calls return when the user is done and main ends with them, but validate
// and connect leave a window up and hand control to app.exec(). With no argument the choice is
// clone. A word that matches no branch falls through to ChooseSize at the end, which is also how
// size gets there. Exit code 1 means that a device, a port or a window could not be had, or that
// the clone count came back negative.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QString which = app.arguments().value(1, QStringLiteral("clone"));
    kv::setApplicationTitle(QStringLiteral("Kavolent Draftwell"));
    tryout::SheetRig rig(QSize(700, 500));
    const std::shared_ptr<cDesignSheet> design = rig.newDesign();
    const std::shared_ptr<cSheetWindow> top = design->TopSheet();
    cScreenObject *a = top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"), 2500, 2500);
    if (!a)
        return 1;
    // DeviceDialogs is given only the sheet context, so the design's form is made current there,
    // and active in the shell, before any dialog is opened.
    rig.sheets.currentDrawingForm = top->DesignForm();
    rig.shell.activeForm = top->DesignForm();

    DeviceDialogs dialogs(rig.sheets);
    if (which == QLatin1String("validate")) {
        kvrule::installConnectionRules();
        // The palette gets its size before its defaults are filled in, and both steps come before
        // drawMedia, which is handed the same model.
        rig.model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        rig.model.MediaPalette.ResetDefaults();
        cScreenObject *b = top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"), 6000, 2500);
        if (!b)
            return 1;
        fakes::drawMedia(rig.model, *top, *a, *b, fakes::joinDevices(*design, *a, *b));
        // ValidateConnections starts from the active item. With none active it only shows a
        // message and opens no results window.
        top->setObjActiveItem(a);
        dialogs.ValidateConnections(top.get(), 1);
        if (!dialogs.errorDisplay())
            return 1;
        // ValidateConnections returns while its window is still up, so the event loop is run here
        // and ended by the window's destruction.
        QObject::connect(dialogs.errorDisplay(), &QObject::destroyed, &app, &QApplication::quit);
        return app.exec();
    }
    if (which == QLatin1String("combine") || which == QLatin1String("contents")) {
        cScreenObject *b = top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-R200"), 5000, 2500);
        if (!b)
            return 1;
        // Both devices must be selected before the next calls: AggOpts is given the selected
        // items, and CreateAggieFromSelected takes no devices of its own.
        top->intAddToSelectedItems(a, true);
        top->intAddToSelectedItems(b, false, true);
        AggOptsAnswer answer = dialogs.AggOpts(top->SelectedItems.values());
        if (which == QLatin1String("combine"))
            return 0;
        // Set whatever the options dialog answered, so that contents always goes on to build the
        // combined device.
        answer.booResult = true;
        top->CreateAggieFromSelected(answer);
        // The creation call's result is not used here; the combined device is picked up as the
        // sheet's active item, so nothing may change the active item in between.
        auto *combined = dynamic_cast<cSurrogateAggie *>(top->objActiveItem()->objActual());
        dialogs.AggDevice(true, combined->KFWDevice());
        return 0;
    }
    if (which == QLatin1String("adaptor")) {
        kvrule::installConnectionRules();
        cScreenObject *router =
            top->AddNewDevice(QStringLiteral("HLX"), QStringLiteral("HLX-2501"), 6000, 2500);
        if (!router)
            return 1;
        AdaptorChooser adaptors;
        const qint64 csu =
            kvf::DeviceCatalogue::current()->findDevice(QStringLiteral("SLX"), QStringLiteral("SLX-CSU"));
        // The exit code tells whether the chooser found a port: 0 when it did, 1 when it came back
        // empty.
        return adaptors.objGetRemedyPort(csu, router, nullptr, 15000, &rig.main) ? 0 : 1;
    }
    if (which == QLatin1String("connect")) { // a T1 line to a router: the adaptors it needs
        kvrule::installConnectionRules();
        kv::settings().booAcceptDefaults = false;
        cScreenObject *router =
            top->AddNewDevice(QStringLiteral("HLX"), QStringLiteral("HLX-2501"), 6000, 2500);
        if (!router)
            return 1;
        // Declared before the choice that is built with it, so it is destroyed after it.
        AdaptorChooser adaptors;
        ConnectionChoice choice(rig.model, adaptors);
        if (!choice.DisplayStart(*router->objActual(), 15, 0, false))
            return 1;
        return app.exec(); // the router, now with its adaptor, until the window closes
    }
    // Only a negative count gives exit code 1; zero still counts as a normal answer.
    if (which == QLatin1String("clone"))
        return dialogs.HowMany(*a->Control()) >= 0 ? 0 : 1;
    if (which == QLatin1String("collapse"))
        return dialogs.Collapse({}).booResult ? 0 : 0;
    if (which == QLatin1String("convert")) {
        dialogs.MultiSelect(
            QStringLiteral("A definition was dropped on a CRV H824. There are more than one of these "
                           "loaded. Please select which of these you wish to change. (Select as "
                           "many as you like.)"),
            {{QStringLiteral("Hub 1 CRV H824"), 1, true}, {QStringLiteral("Hub 2 CRV H824"), 2, false}});
        return 0;
    }
    dialogs.ChooseSize();
    return 0;
}
