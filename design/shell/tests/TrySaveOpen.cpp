// TrySaveOpen.cpp - the design application's main window to look at in a real X window
// (tools' try-window) while a design is saved, closed and opened again through the
// drawing form's file commands and the main window's open dialog, until the menu bar
// reaches them: F2 fills the active design (devices, a nested collection, media with a
// bend), F3 runs File > Save, F4 File > Close, F5 File > Open, F6 File > Save As, F7
// exports the first collection of the design as a sheet.
#include "design/canvas/SheetCommands.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "design/shell/modKVDesign.h"
#include "foundation/ProgramStart.h"
#include "foundation/Settings.h"
#include "platform/rules/RuleEngine.h"

#include <QApplication>
#include <QShortcut>

using namespace kvdesign;

namespace {

kvf::PortPtr freePortOf(cScreenObject *item) {
    const kvf::DevicePtr d = static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
    for (int i = 0; d && i < d->GetCountOfEveryPort(); ++i)
        if (!d->AnyPort(i)->IsConnected())
            return d->AnyPort(i);
    return nullptr;
}

void fill(cSheetWindow &top) {
    cDesignSheet &design = *top.DesignSheet();
    cScreenObject *a = top.AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"), 1500, 1500);
    cScreenObject *b = top.AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H812"), 5000, 1500);
    std::shared_ptr<cSheetWindow> lab = design.NewWindow(1);
    lab->setParentWindow(&top);
    top.CollectionWindows.Add(lab, lab->ID());
    std::shared_ptr<cScreenObject> icon = top.NewScreenDevice(nullptr, sotCollection);
    auto *surrogate = static_cast<cSurrogateColl *>(icon->objActual());
    surrogate->setKFWDevice(lab->KFWDevice);
    lab->KFWDevice->setAssociatedForm(lab->DesignForm());
    lab->AssociatedScreenObject = icon.get();
    icon->Center(3200, 4200);
    surrogate->setDeviceIdentifier(QStringLiteral("Lab"));
    lab->setTitle(QStringLiteral("Lab"));
    icon->setVisible(true);
    cScreenObject *c = lab->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"), 2500, 2000);
    if (const auto meta = design.Connect(freePortOf(a), freePortOf(b), 2, 0)) {
        cMediaSegment *segment = meta->ChildMedias.Item(QStringLiteral("1")).get();
        segment->setNodeString(QStringLiteral("1500,3000,5000,3000,"));
        segment->Redraw(false);
    }
    design.Connect(freePortOf(a), freePortOf(c), 2, 0);
    top.Show();
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    kv::StartProgram(kv::ProgramId::Design);
    SetApplicationTitle();
    kv::LoadAllSettings();
    modKVDesign program;
    program.InitMediaPalette();
    kvrule::installConnectionRules();
    program.MDIForm.MDIForm_Load();
    MDIForm1 &main = program.MDIForm;
    // The active drawing form, else the top sheet of the last design opened.
    const auto drawing = [&main, &program]() -> frmChild * {
        if (auto *form = qobject_cast<frmChild *>(main.ActiveForm()))
            return form;
        const int open = program.sheets.DesignSheets.Count();
        return open ? program.sheets.DesignSheets.Item(open)->TopSheet()->DesignForm() : nullptr;
    };
    const auto key = [&main](Qt::Key k, std::function<void()> run) {
        auto *shortcut = new QShortcut(QKeySequence(k), &main);
        shortcut->setContext(Qt::ApplicationShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &main, std::move(run));
    };
    key(Qt::Key_F2, [&] {
        if (frmChild *form = drawing(); form && form->SheetWindow)
            fill(*form->SheetWindow->DesignSheet()->TopSheet());
    });
    key(Qt::Key_F3, [&] {
        if (frmChild *form = drawing())
            SheetCommands::of(*form)->miFileSave_Click();
    });
    key(Qt::Key_F4, [&] {
        if (frmChild *form = drawing())
            SheetCommands::of(*form)->miFileClose_Click();
    });
    key(Qt::Key_F5, [&] { main.miFileOpen_Click(); });
    key(Qt::Key_F6, [&] {
        if (frmChild *form = drawing())
            SheetCommands::of(*form)->miFileSaveAs_Click();
    });
    key(Qt::Key_F7, [&] {
        frmChild *form = drawing();
        cSheetWindow *top =
            form && form->SheetWindow ? form->SheetWindow->DesignSheet()->TopSheet().get() : nullptr;
        if (top && top->CollectionWindows.Count() > 0)
            top->CollectionWindows.Item(1)->Export();
    });
    return QApplication::exec();
}
