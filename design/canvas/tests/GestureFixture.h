// GestureFixture.h - an open design whose drawing forms have their mouse and key
// handlers, with neighbours that record what they were handed and a Tab clock the test
// moves by hand, and designs saved and opened again as the shell opens them.
#pragma once

#include "design/canvas/CanvasContext.h"
#include "design/canvas/SheetGestures.h"
#include "design/model/PicturePixels.h"
#include "design/model/cPropertyName.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/tests/MediaFixture.h"

#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "platform/framework/KFWCollection.h"
#include "testing/TestPictures.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <functional>
#include <vector>

namespace kvcanvastest {

using namespace kvdesign;

class RecordingCanvasNeighbours : public CanvasNeighbours {
public:
    QStringList calls;
    void ExpandCollection(frmChild &) override { calls.append(QStringLiteral("ExpandCollection")); }
    void DeviceLayout(frmChild &) override { calls.append(QStringLiteral("DeviceLayout")); }
    void NewText(frmChild &, vb::Single x, vb::Single y) override {
        calls.append(QStringLiteral("NewText: %1, %2").arg(x).arg(y));
    }
    void Add_Scale(frmChild &) override { calls.append(QStringLiteral("Add_Scale")); }
    void Create_Shape(frmChild &, int tool, vb::Single x1, vb::Single y1, vb::Single x2,
                      vb::Single y2) override {
        calls.append(
            QStringLiteral("Create_Shape: %1, %2, %3, %4, %5").arg(tool).arg(x1).arg(y1).arg(x2).arg(y2));
    }
};

// A floor plan of one wiring domain: with the wired view on, a media that does not
// override it may not be reshaped.
class OneDomain : public WiringRoutes {
public:
    int domainCount() const override { return 1; }
    vb::Integer ReportWireDomainNumber(vb::Single, vb::Single) const override { return 1; }
    int locationCount() const override { return 0; }
    vb::Integer ReportLocationNumber(vb::Single, vb::Single) const override { return 0; }
    QString TiePath(vb::Integer, vb::Integer) const override { return {}; }
    vb::Integer OffpagePartner(vb::Integer) override { return 0; }
    controls::Control *WireImage(vb::Integer) const override { return nullptr; }
};

class GestureTest : public kvsheettest::MediaTest {
protected:
    void SetUp() override {
        canvas.neighbours = &neighbours;
        canvas.clock = [this] { return now; };
        // A drag holds the mouse until its drop: the test says where it goes.
        canvas.runDrag = [this](frmChild &from, std::unique_ptr<QMimeData> data, Qt::DropActions allowed) {
            drags.append(QStringLiteral("drag: %1").arg(allowed.toInt()));
            return onDrag ? onDrag(from, *data, allowed) : Qt::IgnoreAction;
        };
        canvas.attach();
        MediaTest::SetUp();
        gestures = SheetGestures::of(*form);
        ASSERT_NE(gestures, nullptr);
        // A form large enough that the points of the tests lie well inside its view.
        form->formWindow()->resize(900, 700);
        form->formWindow()->show();
        settle();
    }

    void TearDown() override {
        // The forms go while the canvas they were given still stands.
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        settle();
    }

    // A press, moves and a release on the drawing area, in twips.
    void dragOnArea(QPointF from, QPointF to, int button = controls::vbLeftButton, int shift = 0) {
        gestures->picWorkarea_MouseDown(button, shift, float(from.x()), float(from.y()));
        gestures->picWorkarea_MouseMove(button, shift, float((from.x() + to.x()) / 2),
                                        float((from.y() + to.y()) / 2));
        gestures->picWorkarea_MouseMove(button, shift, float(to.x()), float(to.y()));
        gestures->picWorkarea_MouseUp(button, shift, float(to.x()), float(to.y()));
    }

    // A press on the item's picture at a point of the drawing area, moves to another and
    // the release there, as the picture's events arrive.
    void dragItem(cScreenObject &item, QPointF from, QPointF to, int shift = 0) {
        const int index = item.Control()->Index();
        const auto local = [&](QPointF p) { return p - QPointF(item.Left(), item.Top()); };
        QPointF p = local(from);
        gestures->imgDevice_MouseDown(index, controls::vbLeftButton, shift, float(p.x()), float(p.y()));
        // Once the move has begun, the pressed picture keeps the mouse: its points stay
        // relative to where it was pressed.
        const QPointF origin(item.Left(), item.Top());
        for (QPointF step : {from + (to - from) / 4, from + (to - from) / 2, to}) {
            p = step - origin;
            gestures->imgDevice_MouseMove(index, controls::vbLeftButton, shift, float(p.x()), float(p.y()));
        }
        p = to - origin;
        gestures->imgDevice_MouseUp(index, controls::vbLeftButton, shift, float(p.x()), float(p.y()));
    }

    // A mouse event of the user's at a point of the drawing area (twips), through the view
    // where it arrives, and a left-button drag made of them.
    void sendThroughView(QEvent::Type type, QPointF twips, Qt::MouseButtons held) {
        controls::TwipsView *view = form->vsViewPort1->view();
        const QPoint at = view->mapFromScene(form->picWorkarea->mapToScene(twips));
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void dragThroughView(QPointF from, QPointF to) {
        sendThroughView(QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendThroughView(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        sendThroughView(QEvent::MouseMove, to, Qt::LeftButton);
        sendThroughView(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    // How a drag can end without its release, given where the pointer is.
    struct LostRelease {
        const char *name;
        std::function<void(QPointF)> end;
    };
    std::vector<LostRelease> lostReleases() {
        return {
            {"another grab took the mouse", [this](QPointF) { form->picWorkarea->ungrabMouse(); }},
            {"the button came up unseen, the pointer moves on",
             [this](QPointF at) { sendThroughView(QEvent::MouseMove, at + QPointF(150, 0), Qt::NoButton); }},
        };
    }

    // Opens a saved design file as the shell's open procedure does, as one more open
    // design; nullptr (and a failure) when it cannot be opened.
    std::shared_ptr<cDesignSheet> openSaved(const QString &path) {
        auto opened = std::make_shared<cDesignSheet>(sheets);
        opened->setID(QString::number(++sheets.designNumber));
        if (!opened->init_DesignSheet(path)) {
            ADD_FAILURE() << "cannot open " << path.toStdString();
            return nullptr;
        }
        opened->setStrFileName(path);
        if (!opened->Populate(0)) {
            ADD_FAILURE() << "cannot populate " << path.toStdString();
            opened->CloseDesignSheet(false);
            return nullptr;
        }
        sheets.DesignSheets.Add(opened, opened->ID());
        return opened;
    }

    // Saves the design under the name, closes it and opens it again in its place.
    void reopen(const QString &path) {
        ASSERT_TRUE(design->SaveWithName(path));
        design->KVDesignSheet()->Checkpoint();
        ASSERT_TRUE(design->Unload());
        settle();
        design = openSaved(path);
        ASSERT_NE(design, nullptr);
        top = design->TopSheet();
        form = top->DesignForm();
    }

    // A device on onto's top window showing a picture of `size` bytes stored there.
    cScreenObject *deviceShowing(cDesignSheet &onto, int number, qsizetype size, float x) {
        cScreenObject *item = addDevice(*onto.TopSheet(), "CRV-H824", x, 3000);
        const int index = onto.KVDesignSheet()->StorePictureBytes(kvtest::largePicture(number, size));
        item->setItemPicture(onto.StoredPicture(index, DefaultItemPixels()));
        return item;
    }
    // A combined device of the devices given, shown on onto's top window with a picture of
    // its own.
    cScreenObject *combinedOf(cDesignSheet &onto, const QList<cScreenObject *> &members) {
        const kvf::AggregatePtr aggregate = onto.KFWAggies->Create();
        for (cScreenObject *member : members)
            aggregate->AddObject(static_cast<cSurrogateDevice *>(member->objActual())->KFWDevice());
        const std::shared_ptr<cScreenObject> combined = onto.TopSheet()->NewScreenDevice(nullptr, sotAggie);
        static_cast<cSurrogateAggie *>(combined->objActual())->setKFWDevice(aggregate);
        combined->setItemPicture(onto.AddPicture(QImage(32, 32, QImage::Format_RGB32), {}));
        combined->Move({6000.0, 2000.0, 480.0, 480.0});
        combined->setVisible(true);
        return combined.get();
    }

    // The top window's items by ID, in stacking order (back first).
    QStringList itemOrder() const {
        QStringList ids;
        for (const std::shared_ptr<cScreenObject> &item : top->ScreenObjects)
            ids.append(item->ID);
        return ids;
    }

    QStringList selectedIds() const {
        QStringList ids;
        for (cScreenObject *item : top->SelectedItems)
            ids.append(item->ID);
        return ids;
    }

    CanvasContext canvas{sheets};
    RecordingCanvasNeighbours neighbours;
    qint64 now = 1000;
    // The drags run, and what a drag does until its drop (none: it is dropped nowhere).
    QStringList drags;
    std::function<Qt::DropAction(frmChild &, QMimeData &, Qt::DropActions)> onDrag;
    SheetGestures *gestures = nullptr;
};

// The same with the program's own neighbours and real item labels, as the program runs.
class ProgramGestureTest : public GestureTest {
protected:
    ProgramGestureTest() { catalogue.install(model); }
    ~ProgramGestureTest() override {
        model.labels = &labels;
        model.newFreeText = nullptr;
    }
    void SetUp() override {
        GestureTest::SetUp();
        canvas.neighbours = &program;
    }

    cPropertyName catalogue;
    CanvasNeighbours program;
};

} // namespace kvcanvastest
