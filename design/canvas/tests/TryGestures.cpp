// TryGestures.cpp - a sheet window with its mouse and keys, to look at in a real X window:
// four devices joined by media, the program's own state machine, and the status texts and
// mode word in the main window's title. Drag on the empty area for a rubber band, drag a
// device to see its outline and drag lines.
#include "design/canvas/DrawingValues.h"
#include "design/canvas/ScaleCommands.h"
#include "design/canvas/SheetBackground.h"
#include "design/canvas/tests/TrySheetRig.h"
#include "design/model/KVXMDPub.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Settings.h"
#include "platform/controls/Shape.h"
#include "platform/framework/DeviceCatalogue.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

using namespace kvdesign;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    tryout::SheetRig rig; // its trace lines (states, gestures) go to the standard error
    kv::settings().defaultCollectionLabel = kv::settings().defaultDeviceLabel;
    rig.main.resize(1100, 800);
    rig.main.show();
    rig.openDesign();
    const std::shared_ptr<cSheetWindow> top = rig.top;
    const QList<cScreenObject *> items =
        rig.addDevices({QPointF(2500, 2500), QPointF(6500, 2500), QPointF(2500, 6000), QPointF(6500, 6000)});
    rig.join(*items[0], *items[1]);
    rig.join(*items[0], *items[2], QStringLiteral("1500,4200"));
    rig.join(*items[0], *items[3], QStringLiteral("4500,4500"));
    rig.join(*items[1], *items[3]);
    frmChild *form = top->DesignForm();
    form->formWindow()->resize(900, 650);
    form->formWindow()->move(0, 0);
    // The shell's status line and mode panel, in the title.
    auto *title = new QTimer(&rig.main);
    QObject::connect(title, &QTimer::timeout, [&] {
        const QStringList status = rig.shell.callsTo(QStringLiteral("ShowStatusMessage"));
        const QStringList mode = rig.shell.callsTo(QStringLiteral("ShowModeText"));
        rig.main.setWindowTitle((mode.isEmpty() ? QString() : mode.last()) + QStringLiteral(" | ") +
                                (status.isEmpty() ? QString() : status.last()));
    });
    title->start(100);
    // "--arrange N": after a second every item is selected and laid out by arrangement N,
    // so that the handles around the arranged selection can be looked at.
    const int arrangeAt = QApplication::arguments().indexOf(QStringLiteral("--arrange"));
    if (arrangeAt > 0 && arrangeAt + 1 < QApplication::arguments().size()) {
        const int layout = QApplication::arguments().at(arrangeAt + 1).toInt();
        QTimer::singleShot(1000, form, [form, layout] {
            form->CallCommand(QStringLiteral("miEditSelectAll_Click"));
            form->CallCommand(QStringLiteral("miMarqueeArrange_Click"), layout);
        });
    }
    // "--collapse": after a second the two upper devices become a collection.
    if (QApplication::arguments().contains(QStringLiteral("--collapse"))) {
        QTimer::singleShot(1000, form, [top, items] {
            top->intAddToSelectedItems(items[0], true);
            top->intAddToSelectedItems(items[1], false);
            top->AddNewCollection(QStringLiteral("Upper pair"), 4500, 2500);
        });
    }
    // "--shapes": after a second the draw tool is chosen and a filled rectangle, a circle,
    // a rounded rectangle and a dashed line are drawn; the line is the current shape.
    if (QApplication::arguments().contains(QStringLiteral("--shapes"))) {
        QTimer::singleShot(1000, form, [&rig, form] {
            rig.program.states.SetState(ST_META_DRAW);
            form->Hide_ShapeHandles(false);
            DrawingValues &style = rig.canvas.drawing;
            style.booDrawFill = true;
            style.lngDrawFillColor = 0xC0F0C0;
            style.lngDrawLineColor = 0x800000;
            style.intDrawLineWidth = 2;
            rig.canvas.neighbours->Create_Shape(*form, 1, 600, 600, 3000, 1800);
            style.booDrawFill = false;
            style.intDrawLineWidth = 0;
            style.lngDrawLineColor = 0x0000C0;
            rig.canvas.neighbours->Create_Shape(*form, 5, 8000, 600, 9500, 2100);
            rig.canvas.neighbours->Create_Shape(*form, 3, 7200, 3200, 9000, 4400);
            style.intDrawLineStyle = 1;
            style.lngDrawLineColor = 0;
            rig.canvas.neighbours->Create_Shape(*form, 6, 7200, 6600, 9000, 5000);
            // Only the current shape's handles have the selected look, as after a press.
            if (controls::Control *current = rig.canvas.drawing.objCurrentShape)
                form->Show_ShapeHandles(*current, true);
        });
    }
    // "--background [FILE]": after a second a drawn floor plan, or the picture in FILE,
    // becomes the background with the grid dots over it, and a bar of 1,440 twips is made a
    // scale of 25 meters. A FILE that cannot be loaded shows the program's message.
    if (const int backgroundAt = QApplication::arguments().indexOf(QStringLiteral("--background"));
        backgroundAt > 0) {
        const QString chosen = QApplication::arguments().value(backgroundAt + 1);
        QTimer::singleShot(1000, form, [&rig, top, form, chosen] {
            QImage plan(720, 560, QImage::Format_RGB32);
            plan.fill(QColor(250, 248, 235));
            QPainter painter(&plan);
            painter.setPen(QPen(QColor(90, 90, 140), 4));
            painter.drawRect(20, 20, 680, 520);
            painter.drawLine(360, 20, 360, 300);
            painter.drawLine(20, 300, 700, 300);
            painter.end();
            QString path = rig.run.path(QStringLiteral("plan.png"));
            plan.save(path);
            if (!chosen.isEmpty() && !chosen.startsWith(QLatin1String("--")))
                path = chosen;
            kv::settings().gridSize = 8;
            kv::settings().showGrid = true;
            form->booBackgroundLoaded = LoadSheetBackground(*top, path);
            form->scaleBox->Move(1500, 7600, 1440);
            rig.shell.scale.accepted = true;
            rig.shell.scale.ScaleValue = 25;
            rig.shell.scale.ScaleUnits = QStringLiteral("m");
            rig.shell.scale.Text2 = QStringLiteral("10");
            if (ScaleCommands *scale = ScaleCommands::of(*form))
                scale->Add_Scale();
        });
    }
    // "--media-looks": after a second the media are drawn dashed, as two dotted lines, as
    // three dash-dot lines and three pixels wide, and the bent one is highlighted as when
    // it is selected.
    if (QApplication::arguments().contains(QStringLiteral("--media-looks"))) {
        QTimer::singleShot(1000, form, [top] {
            const QList<cMediaSegment *> media = top->mediaSegments();
            const vb::Integer styles[] = {1, 7, 13, 17};
            for (qsizetype i = 0; i < media.size() && i < 4; ++i)
                media[i]->setLineStyle(styles[i]);
            if (media.size() > 2)
                media[2]->setHighlight(true);
        });
    }
    const int result = app.exec();
    rig.design->Unload();
    return result;
}
