// TryMappedPlan.cpp - a sheet window with a mapped floor plan, to look at in a real X
// window: a drawn floor of three rooms, four wiring domains (one of each frame type) with
// their marks, tie cables between them, and devices in the rooms joined by media shown as
// wired along the tie paths. The status line is in the main window's title; click a mark.
// With --bad-cables N the plan also names N tie cables whose far ends are missing.
#include "design/canvas/kvKDFBackground.h"
#include "design/canvas/tests/TrySheetRig.h"
#include "design/model/KVXMDPub.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Settings.h"
#include "platform/framework/DeviceCatalogue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <typeinfo>

using namespace kvdesign;

namespace {

// A floor of 600 x 400 pixels: three rooms along a corridor.
void drawFloor(const QString &path) {
    QImage floor(600, 400, QImage::Format_RGB32);
    floor.fill(QColor(250, 248, 240));
    QPainter p(&floor);
    p.setPen(QPen(QColor(90, 90, 110), 3));
    p.drawRect(10, 10, 580, 380);
    p.drawLine(10, 250, 590, 250);
    p.drawLine(200, 10, 200, 250);
    p.drawLine(400, 10, 400, 250);
    p.setPen(QColor(120, 120, 140));
    p.drawText(QRect(10, 10, 190, 30), Qt::AlignCenter, QStringLiteral("Lab"));
    p.drawText(QRect(200, 10, 200, 30), Qt::AlignCenter, QStringLiteral("Office"));
    p.drawText(QRect(400, 10, 190, 30), Qt::AlignCenter, QStringLiteral("Store"));
    p.drawText(QRect(10, 250, 580, 30), Qt::AlignCenter, QStringLiteral("Corridor"));
    p.end();
    floor.save(path, "PNG");
}

// badCables: that many more tie cables, each naming a domain the plan does not have.
void writePlan(const QString &path, int badCables) {
    const char *const lines[] = {"[Kavolent Groundview Map]",
                                 "Version=2",
                                 "Usable=yes",
                                 "Bitmap File Name=C:\\maps\\floor.png",
                                 "Region Count=3",
                                 "Region 1 name=Lab",
                                 "Region 1 left=10",
                                 "Region 1 top=10",
                                 "Region 1 right=200",
                                 "Region 1 bottom=250",
                                 "Region 2 name=Office",
                                 "Region 2 left=200",
                                 "Region 2 top=10",
                                 "Region 2 right=400",
                                 "Region 2 bottom=250",
                                 "Region 3 name=Store",
                                 "Region 3 left=400",
                                 "Region 3 top=10",
                                 "Region 3 right=590",
                                 "Region 3 bottom=250",
                                 "Domain Count=4",
                                 "Domain 1 name=Core",
                                 "Domain 1 left=200",
                                 "Domain 1 top=250",
                                 "Domain 1 right=590",
                                 "Domain 1 bottom=390",
                                 "Domain 1 wire block left=300",
                                 "Domain 1 wire block top=320",
                                 "Domain 1 description=MDF~main frame, ground floor",
                                 "Domain 2 name=West",
                                 "Domain 2 left=10",
                                 "Domain 2 top=10",
                                 "Domain 2 right=200",
                                 "Domain 2 bottom=390",
                                 "Domain 2 wire block left=100",
                                 "Domain 2 wire block top=300",
                                 "Domain 3 name=Office",
                                 "Domain 3 left=200",
                                 "Domain 3 top=10",
                                 "Domain 3 right=400",
                                 "Domain 3 bottom=250",
                                 "Domain 3 wire block left=300",
                                 "Domain 3 wire block top=200",
                                 "Domain 3 description=XDF~riser",
                                 "Domain 4 name=Store",
                                 "Domain 4 left=400",
                                 "Domain 4 top=10",
                                 "Domain 4 right=590",
                                 "Domain 4 bottom=250",
                                 "Domain 4 wire block left=500",
                                 "Domain 4 wire block top=200",
                                 "Domain 4 description=JACK~by the door",
                                 "Tie Cable 1=<West> to <Core>",
                                 "Tie Cable 2=<Core> to <Office>",
                                 "Tie Cable 3=<Office> to <Store>"};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const char *line : lines)
        file.write(QByteArray(line) + "\r\n");
    file.write("Tie Cable Count=" + QByteArray::number(3 + badCables) + "\r\n");
    for (int n = 4; n <= 3 + badCables; ++n)
        file.write(QStringLiteral("Tie Cable %1=<Store> to <Annex %1>\r\n").arg(n).toUtf8());
}

// Paints the plan's bitmap under the items while the program has no background painter
// of its own (the one the program installs is used when there is one).
class PaintedPicture : public SheetBackgrounds {
public:
    bool LoadSheetBackground(cSheetWindow &window, const QString &path) override {
        const QImage picture(path);
        frmChild *form = window.DesignForm();
        if (picture.isNull() || !form)
            return false;
        form->imgHidden->setPicture(picture);
        form->picWorkarea->Move(0, 0, picture.width() * 15.0, picture.height() * 15.0);
        form->picWorkarea->setPicture(picture);
        form->booBackgroundLoaded = true;
        return true;
    }
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    PaintedPicture painted; // outlives the rig, whose sheets draw plans with it
    tryout::SheetRig rig;
    if (typeid(*rig.sheets.backgrounds) == typeid(SheetBackgrounds))
        rig.sheets.backgrounds = &painted;
    rig.main.resize(1100, 800);
    rig.main.show();
    rig.openDesign();
    const std::shared_ptr<cSheetWindow> top = rig.top;
    // Devices in the Lab, the Office and the Store (twips, 15 to the pixel).
    const QList<cScreenObject *> items =
        rig.addDevices({QPointF(1500, 1800), QPointF(4500, 1500), QPointF(7500, 1800)});
    rig.join(*items[0], *items[1]);
    rig.join(*items[0], *items[2]);
    frmChild *form = top->DesignForm();
    form->formWindow()->resize(1000, 720);
    form->formWindow()->move(0, 0);

    QDir().mkpath(rig.run.path(QStringLiteral("maps")));
    drawFloor(rig.run.path(QStringLiteral("maps/floor.png")));
    // --bad-cables N: the plan names N tie cables to domains it does not have.
    const QStringList arguments = QApplication::arguments();
    const qsizetype bad = arguments.indexOf(QStringLiteral("--bad-cables"));
    writePlan(rig.run.path(QStringLiteral("maps/plan.kdf")),
              bad > 0 && bad + 1 < arguments.size() ? arguments.at(bad + 1).toInt() : 0);
    if (!kvKDFBackground::load_mapped_groundview(*form, rig.run.path(QStringLiteral("maps/plan.kdf"))))
        fprintf(stderr, "the plan did not load\n");
    form->booBackgroundLoaded = true;

    auto *title = new QTimer(&rig.main);
    QObject::connect(title, &QTimer::timeout, [&] {
        const QStringList status = rig.shell.callsTo(QStringLiteral("ShowStatusMessage"));
        rig.main.setWindowTitle(status.isEmpty() ? QString() : status.last());
    });
    title->start(100);
    const int result = app.exec();
    rig.design->Unload();
    return result;
}
