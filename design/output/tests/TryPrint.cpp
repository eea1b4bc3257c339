// TryPrint.cpp - a sheet on paper, to look at in a real X window: four devices joined by
// media, freeform shapes and a free text printed on a page of the print surface and shown
// in a page view, with a header, a footer, the frame and a logo. "--logo" shows the Logo
// Preview dialog instead, over a page setup whose centre header holds the logo, and
// "--preview" the Print Preview window over the sheet.
#include "design/canvas/CanvasContext.h"
#include "design/canvas/CanvasStates.h"
#include "design/canvas/DrawingValues.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/output/LogoOptions.h"
#include "design/output/LogoPicture.h"
#include "design/output/PrintContext.h"
#include "design/output/SheetPrinting.h"
#include "design/output/modPrint.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "platform/common/Media.h"
#include "platform/framework/KVFramework.h"
#include "platform/print/PreviewView.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <cstdio>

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
    kvtest::RunDir run;
    kvf::KVFramework framework;
    fakes::RecordingShell shell;
    fakes::FakeDialogs dialogs;
    DevicePictureSource pictures(framework);
    struct Model {
        Model(ShellServices &shell, ObjectDialogs &dialogs, DevicePictureSource &pictures)
            : context(shell, dialogs, pictures, states) {}
        CanvasStates states{context};
        ModelContext context;
    } program(shell, dialogs, pictures);
    ModelContext &programModel = program.context;
    cPropertyName catalogue;
    catalogue.install(programModel);
    SheetContext sheets(programModel, framework);
    CanvasContext canvas(sheets);
    canvas.attach();
    kv::setLogWriter([](int, const QString &line) { fprintf(stderr, "%s\n", qPrintable(line)); });
    kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
    kv::settings().strDeviceDatabasePath = kvtest::sampleDeviceDatabase();
    kv::settings().defaultDeviceLabel = QStringLiteral("6:<1>[Arial; S=8 CENTER D=2 B=16777215 F=0]~");

    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(400, 300);
    shell.main = &main;
    sheets.mdiArea = area;
    program.states.SetState(ST_META_SELECT);

    auto design = std::make_shared<cDesignSheet>(sheets);
    design->setID(QStringLiteral("1"));
    design->init_DesignSheet(QString());
    std::shared_ptr<cSheetWindow> top = design->NewWindow(0);
    top->setTitle(QStringLiteral("Lab floor"));
    sheets.DesignSheets.Add(design, design->ID());
    programModel.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
    programModel.MediaPalette.ResetDefaults();
    QList<cScreenObject *> items;
    for (const QPointF at :
         {QPointF(2500, 2500), QPointF(6500, 2500), QPointF(2500, 6000), QPointF(6500, 6000)})
        items << top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"), float(at.x()),
                                   float(at.y()));
    const auto join = [&](int a, int b, const char *nodes) {
        fakes::drawMedia(programModel, *top, *items[a], *items[b],
                         fakes::joinDevices(*design, *items[a], *items[b]), QLatin1String(nodes));
    };
    join(0, 1, "");
    join(0, 2, "1500,4200");
    join(1, 3, "");
    frmChild *form = top->DesignForm();
    DrawingValues &style = canvas.drawing;
    style.booDrawFill = true;
    style.lngDrawFillColor = 0xC0F0C0;
    style.lngDrawLineColor = 0x800000;
    style.intDrawLineWidth = 2;
    canvas.neighbours->Create_Shape(*form, 1, 600, 7000, 3000, 8200);
    style.booDrawFill = false;
    style.intDrawLineWidth = 0;
    canvas.neighbours->Create_Shape(*form, 5, 8000, 600, 9500, 2100);
    canvas.neighbours->Create_Shape(*form, 3, 7200, 7000, 9000, 8200);
    std::shared_ptr<cScreenObject> note = top->NewLabel();
    static_cast<cLabel *>(note->objActual())->setCaption(QStringLiteral("Wiring closet, second floor"));
    note->Move({4000.0, 7200.0, 2600.0, 500.0});
    note->setVisible(true);
    top->setSheetWidth(11000);
    top->setSheetHeight(9000);

    PrintContext context;
    auto *view = new print::PreviewView;
    view->setObjectName(QStringLiteral("vsPrinter1"));
    view->surface().usePdfFile(run.path(QStringLiteral("page.pdf")));
    context.vsPrinter1 = [view]() -> print::PrintSurface & { return view->surface(); };
    context.imgLogo = MainIconPicture();
    kv::settings().PrintLayoutDefaults.LogoSize = QStringLiteral("100%");

    if (QApplication::arguments().contains(QStringLiteral("--logo"))) {
        CentreLogo setup;
        LogoOptions dialog(context, &setup);
        dialog.show();
        const int result = app.exec();
        design->Unload();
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
            sheets, [top] { return top.get(); }, &main);
        printing.context.imgLogo = context.imgLogo;
        printing.preview.Load().surface().usePdfFile(run.path(QStringLiteral("preview.pdf")));
        modPrint::PrintDesignSheet(printing.context, *top, false);
        delete view;
        design->Unload();
        return 0;
    }
    modPrint::PrintSheet(context, *top, false, false);
    view->surface().setZoom(60);
    view->resize(900, 1000);
    view->setWindowTitle(QStringLiteral("Printed sheet"));
    view->show();
    const int result = app.exec();
    delete view;
    design->Unload();
    return result;
}
