// TryPreview.cpp - the Print Preview window over a three-page document, to look at in a
// real X window: the button bar, the page at 40 %, paging and zooming by the keys. With
// --pictures, over 30 pages of a distinct picture of 4000 x 4000 pixels each, most of them
// past what the document holds in memory.
#include "design/output/FrmPrint.h"

#include "foundation/ProgramStart.h"
#include "platform/print/PrintSurface.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>

using namespace kvdesign;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    kvtest::RunDir run;
    kv::StartProgram(kv::ProgramId::Design);
    PrintPreviewWindow preview({});
    FrmPrint &form = preview.Load();
    print::PrintSurface &surface = form.surface();
    surface.usePdfFile(QDir::temp().filePath(QStringLiteral("try-preview.pdf")));
    form.update_printername();
    surface.setHeaderFontName(QStringLiteral("DejaVu Sans"));
    surface.setHeaderFontSize(14);
    surface.setFontName(QStringLiteral("DejaVu Sans"));
    surface.setFontSize(11);
    surface.StartDoc();
    surface.setHeader(QStringLiteral("Sheet 1|Network plan|Page %d"));
    surface.setFooter(QStringLiteral("plan.kds||12/15/2026"));
    surface.setPageBorder(print::BorderTopAndBottom);
    const bool pictures = app.arguments().contains(QStringLiteral("--pictures"));
    for (int page = 1; page <= (pictures ? 30 : 3); ++page) {
        if (page > 1)
            surface.NewPage();
        if (pictures) {
            QImage picture(4000, 4000, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(page * 12 % 360, 200, 220));
            QPainter(&picture).fillRect(QRect(1000, 1000, 100 * page, 2000), Qt::white);
            surface.setDrawRect(1440, 1800, 1440 + 9600, 1800 + 9600);
            surface.drawPicture(picture);
            continue;
        }
        surface.setPenWidth(30);
        surface.setDrawRect(1440, 1800, 1440 + 3000, 1800 + 1500);
        surface.DrawCommand(print::DrawRectangle);
        surface.setBrushColor(QColor(200, 230, 255));
        surface.setBrushStyle(print::BrushSolid);
        surface.drawRoundRect(5400, 1800, 9000, 3300, 600, 600);
        surface.setBrushStyle(print::BrushTransparent);
        surface.setDrawRect(4440, 2550, 5400, 2550);
        surface.DrawCommand(print::DrawLine);
        QPainter &painter = surface.painter();
        painter.setPen(QPen(Qt::darkGreen, 20));
        painter.drawEllipse(QRectF(2000, 5000, 2400, 1600));
        surface.setCurrentX(1700);
        surface.setCurrentY(2300);
        surface.printText(QStringLiteral("Router %1").arg(page));
        surface.setCurrentY(7500);
        surface.printParagraph(
            QStringLiteral("Notes: the core switch sits in the basement rack; every floor has "
                           "its own patch panel, wired to the core by fibre. ")
                .repeated(4));
    }
    surface.EndDoc();
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return 0; // run among the benchmarks: nothing to look at
    form.showModal();
    return 0;
}
