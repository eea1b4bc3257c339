// TrySpreadsheet.cpp - the spreadsheet view to look at in a real X window (tools'
// try-window): an MDI main window with a new design whose top sheet holds hubs, a
// combined device and a free text, joined by media (one on a T-connector port), switched
// to the spreadsheet view half a second after start (or, given --at-start, before the
// event loop runs). F2, F3 and F4 choose the devices, media and ports tabs; F5 presses
// refresh; F6 switches back to the drawing and again.
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/tests/TrySheetRig.h"
#include "design/views/GridForms.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/KVFramework.h"
#include "platform/framework/SheetRecords.h"
#include "platform/win/ScreenTwips.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>

using namespace kvdesign;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    tryout::SheetRig rig(QSize(1200, 800), QStringLiteral("Draftwell spreadsheet view"));
    GridForms forms;
    rig.sheets.spreadsheetForms = &forms;
    QMainWindow &main = rig.main;
    const std::shared_ptr<cDesignSheet> design = rig.newDesign();
    const std::shared_ptr<cSheetWindow> top = design->TopSheet();
    design->setStrFileName(kv::GetResString(2206, {rig.sheets.designNumber}));
    design->setUserFieldTitle(1, QStringLiteral("Rack"));
    QList<kvf::DevicePtr> hubs;
    const char *parts[] = {"CRV-H824", "CRV-H812", "CRV-R200", "CRV-S1600"};
    for (int i = 0; i < 4; ++i) {
        cScreenObject *item =
            top->AddNewDevice(QStringLiteral("CRV"), QLatin1String(parts[i]), float(2000 + 2500 * i), 2500);
        if (!item)
            return 1;
        item->objActual()->SetMember(QStringLiteral("deviceIdentifier"),
                                     QStringLiteral("device %1").arg(i + 1));
        item->objActual()->SetMember(QStringLiteral("UserLocation"), QStringLiteral("Room %1").arg(101 + i));
        item->objActual()->SetMember(QStringLiteral("DatePurchased"), QDate(1998, 3, 10 + i).startOfDay());
        hubs.append(static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice());
    }
    top->NewLabel();
    cSurrogateAggie *combined = top->CreateAggregate(true);
    combined->objScreenObject->Center(6000, 6000);
    for (int i = 0; i < 2; ++i)
        combined->KFWDevice()->AddObject(
            design->KFWDevices->CreateFromPartNumber(QStringLiteral("CRV"), QStringLiteral("CRV-H812")));
    combined->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("stack"));
    design->Connect(hubs[0]->Ports(0), hubs[1]->Ports(0), 2, 0);
    design->Connect(hubs[0]->Ports(1), hubs[2]->Ports(0), 2, 0);
    hubs[1]->Ports(1)->setHasTConnector(true);
    design->Connect(hubs[1]->Ports(1), hubs[3]->Ports(0), 2, 0);
    design->Connect(hubs[1]->Ports(1), hubs[3]->Ports(1), 2, 0);

    // Bindings for the port grid's protocol columns.
    design->KFWProties->Protocol(kvf::protocolIP)
        ->CreateNewBinding(hubs[0]->Ports(0))
        ->addAttributeValue(1, QStringLiteral("192.168.1.10"));
    design->KFWProties->Protocol(kvf::protocolIPX)
        ->CreateNewBinding(hubs[1]->Ports(1))
        ->addAttributeValue(1, QStringLiteral("0000ABCD"));

    // The switch runs from the event loop, as a menu command does; with --at-start it runs
    // before the loop, as for a design opened straight into the spreadsheet view.
    if (app.arguments().contains(QStringLiteral("--at-start")))
        top->SwitchState();
    else
        QTimer::singleShot(500, [top] { top->SwitchState(); });
    auto grid = [top] { return dynamic_cast<frmGrid *>(top->SpreadsheetForm()); };
    for (int tab = 0; tab < 3; ++tab)
        QObject::connect(new QShortcut(QKeySequence(Qt::Key_F2 + tab), &main), &QShortcut::activated,
                         [grid, tab] {
                             if (grid())
                                 grid()->TabStrip1->setCurrentIndex(tab);
                         });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F5), &main), &QShortcut::activated, [grid] {
        if (grid())
            grid()->cmdRefresh->click();
    });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F6), &main), &QShortcut::activated,
                     [top] { top->SwitchState(); });
    const int rc = app.exec();
    rig.sheets.DesignSheets.Clear();
    return rc;
}
