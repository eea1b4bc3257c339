// TryPrint.cpp - a sheet on paper, to look at in a real X window: four devices joined by
// media, freeform shapes and a free text printed on a page of the print surface and shown
// in a page view, with a header, a footer, the frame and a logo. "--logo" shows the Logo
// Preview dialog instead, over a page setup whose centre header holds the logo, and
// "--preview" the Print Preview window over the sheet.
#include "design/canvas/DrawingValues.h"
#include "design/canvas/tests/TrySheetRig.h"
#include "design/model/KVXMDPub.h"
#include "design/model/cLabel.h"
#include "design/model/cScreenObject.h"
#include "design/output/LogoOptions.h"
#include "design/output/LogoPicture.h"
#include "design/output/PrintContext.h"
#include "design/output/SheetPrinting.h"
#include "design/output/modPrint.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Settings.h"
#include "platform/print/PreviewView.h"

#include <QApplication>

using namespace kvdesign;

namespace {

class CentreLogo : public PageSetupTexts {
public:
    QString headerFooterText(int position) const override {
        return position == 1 ? QStringLiteral("&L") : QStringLiteral("&S");
    }
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    tryout::SheetRig rig;
    rig.main.resize(400, 300);
    rig.openDesign(QStringLiteral("Lab floor"));
    const std::shared_ptr<cSheetWindow> top = rig.top;
    const QList<cScreenObject *> items =
        rig.addDevices({QPointF(2500, 2500), QPointF(6500, 2500), QPointF(2500, 6000), QPointF(6500, 6000)});
    rig.join(*items[0], *items[1]);
    rig.join(*items[0], *items[2], QStringLiteral("1500,4200"));
    rig.join(*items[1], *items[3]);
    frmChild *form = top->DesignForm();
    DrawingValues &style = rig.canvas.drawing;
    style.booDrawFill = true;
    style.lngDrawFillColor = 0xC0F0C0;
    style.lngDrawLineColor = 0x800000;
    style.intDrawLineWidth = 2;
    rig.canvas.neighbours->Create_Shape(*form, 1, 600, 7000, 3000, 8200);
    style.booDrawFill = false;
    style.intDrawLineWidth = 0;
    rig.canvas.neighbours->Create_Shape(*form, 5, 8000, 600, 9500, 2100);
    rig.canvas.neighbours->Create_Shape(*form, 3, 7200, 7000, 9000, 8200);
    std::shared_ptr<cScreenObject> note = top->NewLabel();
    static_cast<cLabel *>(note->objActual())->setCaption(QStringLiteral("Wiring closet, second floor"));
    note->Move({4000.0, 7200.0, 2600.0, 500.0});
    note->setVisible(true);
    top->setSheetWidth(11000);
    top->setSheetHeight(9000);

    PrintContext context;
    auto *view = new print::PreviewView;
    view->setObjectName(QStringLiteral("vsPrinter1"));
    view->surface().usePdfFile(rig.run.path(QStringLiteral("page.pdf")));
    context.vsPrinter1 = [view]() -> print::PrintSurface & { return view->surface(); };
    context.imgLogo = MainIconPicture();
    kv::settings().PrintLayoutDefaults.LogoSize = QStringLiteral("100%");

    if (QApplication::arguments().contains(QStringLiteral("--logo"))) {
        CentreLogo setup;
        LogoOptions dialog(context, &setup);
        dialog.show();
        const int result = app.exec();
        rig.design->Unload();
        return result;
    }
    top->shtPrtHeaderLeft = QStringLiteral("&S");
    top->shtPrtHeaderRight = QStringLiteral("&D &T");
    top->shtPrtFooterCenter = QStringLiteral("Page %d");
    top->shtPrtFooterRight = QStringLiteral("&L");
    top->shtPrtHeaderFontname = QStringLiteral("DejaVu Sans");
    top->shtPrtHeaderFontsize = QStringLiteral("10");
    top->shtPrtBorderAround = true;
    top->shtPrtCenterOutput = true;
    top->shtPrtExpandToFill = true;
    top->shtPrtPageBorder = 3;
    // "--preview": the Print Preview window over the sheet, as File > Print Preview opens it.
    if (QApplication::arguments().contains(QStringLiteral("--preview"))) {
        SheetPrinting printing(
            rig.sheets, [top] { return top.get(); }, &rig.main);
        printing.context.imgLogo = context.imgLogo;
        printing.preview.Load().surface().usePdfFile(rig.run.path(QStringLiteral("preview.pdf")));
        modPrint::PrintDesignSheet(printing.context, *top, false);
        delete view;
        rig.design->Unload();
        return 0;
    }
    modPrint::PrintSheet(context, *top, false, false);
    view->surface().setZoom(60);
    view->resize(900, 1000);
    view->setWindowTitle(QStringLiteral("Printed sheet"));
    view->show();
    const int result = app.exec();
    delete view;
    rig.design->Unload();
    return result;
}
