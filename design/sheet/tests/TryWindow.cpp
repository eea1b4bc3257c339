// TryWindow.cpp - a sheet window to look at in a real X window (tools' try-window): an MDI
// main window with a new design, three devices from the sample device database with
// labels on four sides, two of them selected, joined by media in several line styles,
// with bends, one of them highlighted, one not yet checked by the rules and one labelled
// with its name and length, and a free text. "+" and "-" run the form's zoom
// commands, F2 selects the third device alone, F3 fans out the three media between the
// first two devices; the status texts go to the main window's title.
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cLabel.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/FakeWindow.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/frmChild.h"
#include "design/sheet/tests/TrySheetRig.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/common/Media.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/win/ScreenTwips.h"

#include <QApplication>
#include <QMainWindow>
#include <QShortcut>

using namespace kvdesign;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    tryout::SheetRig rig(QSize(1100, 800), QStringLiteral("Draftwell sheet window"));
    ModelContext &model = rig.model;
    QMainWindow &main = rig.main;
    kv::settings().defaultDeviceLabel =
        QStringLiteral("2:<0>[Arial; S=9 BOLD CENTER D=2 B=16777215 F=0]~"
                       "4:<3>[Arial; S=8 BORDER OPAQUE LEFT D=4 B=13434879 F=128]~"
                       "6:<1>%N<25>[Arial; S=8 ITALIC CENTER D=2 B=16777215 F=8388608]~"
                       "8:Ports: <26>[Arial; S=8 RIGHT D=2 B=16777215 F=0]~");
    const std::shared_ptr<cDesignSheet> design = rig.newDesign();
    const std::shared_ptr<cSheetWindow> top = design->TopSheet();
    design->setStrFileName(kv::GetResString(2206, {rig.sheets.designNumber}));
    cScreenObject *a = top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"), 2500, 2500);
    cScreenObject *b = top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-R200"), 5500, 2500);
    cScreenObject *c = top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-S1600"), 8000, 5000);
    cMediaSegment *parallel = nullptr;
    if (a && b && c) {
        a->Resize(3);
        b->Resize(3);
        c->Resize(3);
        top->intAddToSelectedItems(a, true);
        top->intAddToSelectedItems(b, false);
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
        const auto draw = [&](cScreenObject &from, cScreenObject &to, bool realized, int style,
                              const char *nodes) {
            cMediaSegment *s = fakes::drawMedia(
                model, *top, from, to, fakes::joinDevices(*design, from, to, realized), QLatin1String(nodes));
            s->setLineStyle(vb::Integer(style));
            return s;
        };
        parallel = draw(*a, *b, true, 16, "");
        draw(*a, *b, true, 1, "");
        draw(*a, *b, true, 18, "");
        cMediaSegment *named = draw(*a, *c, true, 7, "2500,5000");
        if (const kvf::MediaPtr media = named->labelMedia()) {
            media->setCaption(QStringLiteral("Backbone"));
            media->SetMediaLength(42, 1);
        }
        rig.catalogue.SerializeLabels(
            *named, QStringLiteral("0:<59>[Arial; S=9 BOLD OPAQUE CENTER D=0 B=16777215 F=0]~"
                                   "6:<61> <60>[Arial; S=8 ITALIC CENTER D=0 B=16777215 F=255]~"));
        draw(*b, *c, true, 12, "5500,4000,7000,4000");
        draw(*c, *a, false, 16, "9500,7000,2500,7000")->setLineColor(32768);
        draw(*b, *c, true, 17, "8000,2500")->setHighlight(true);
    }
    std::shared_ptr<cScreenObject> note = top->NewLabel();
    if (auto *text = dynamic_cast<cLabel *>(note->objActual())) {
        text->labelControl()->setCaption(QStringLiteral("Free text: second floor closet"));
        text->setForeColor(0x0000C0);
        note->Move({3500, 7600});
        note->setVisible(true);
    }
    frmChild *form = top->DesignForm();
    form->formWindow()->resize(900, 650);
    const auto run_ = [&](const char *command) {
        form->CallCommand(QLatin1String(command));
        if (!rig.shell.calls.isEmpty())
            main.setWindowTitle(rig.shell.calls.last());
    };
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Plus), &main), &QShortcut::activated,
                     [&] { run_("miViewZoomIn_Click"); });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Minus), &main), &QShortcut::activated,
                     [&] { run_("miViewZoomOut_Click"); });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F2), &main), &QShortcut::activated,
                     [&] { top->setObjActiveItem(c); });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F3), &main), &QShortcut::activated, [&] {
        if (parallel)
            parallel->Splay();
    });
    const int result = app.exec();
    design->Unload();
    return result;
}
