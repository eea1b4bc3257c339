// BenchSheets.h - what the benchmarks of the sheets share: the program's contexts over
// fakes, the sample device database, an MDI area that shows the drawing forms, new
// designs in the collection of open designs, closed again at the end, rows of devices and a
// ring of devices joined by media.
#pragma once

#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/FakeWindow.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/model/fakes/RecordingStates.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/frmChild.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Settings.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/win/ScreenTwips.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>

namespace kvdesign::bench {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct BenchSheets {
    BenchSheets() : pictures(framework), model(shell, dialogs, pictures, states), sheets(model, framework) {
        win::setTwipsPerPixel(15, 15);
        kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
        kv::resetSettings();
        kv::settings().strDeviceDatabasePath = kvtest::sampleDeviceDatabase();
        model.labels = &labels;
        area.resize(1000, 800);
        area.show();
        shell.main = &area;
        sheets.mdiArea = &area;
    }
    ~BenchSheets() {
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        QApplication::processEvents();
    }
    BenchSheets(const BenchSheets &) = delete;
    BenchSheets &operator=(const BenchSheets &) = delete;

    // A new untitled design with its top sheet, among the open designs.
    std::shared_ptr<cDesignSheet> newDesign() {
        auto design = std::make_shared<cDesignSheet>(sheets);
        design->setID(QString::number(++sheets.designNumber));
        design->init_DesignSheet(QString());
        design->NewWindow(0);
        sheets.DesignSheets.Add(design, design->ID());
        return design;
    }

    // Deletes the windows of the designs closed since, as the program's event loop does
    // once the close returns to it: outside an event loop Qt keeps what was deleted
    // later, and each open would find them all still in the MDI area.
    static void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Forgets the calls the fakes recorded: over many opens the real shell, states and
    // labels keep none of them.
    void forgetRecordedCalls() {
        shell.calls.clear();
        states.calls.clear();
        dialogs.calls.clear();
        labels.refreshed.clear();
        labels.serialized.clear();
    }

    // count devices of five kinds from the sample database on window, in rows of 100.
    static void addDevices(cSheetWindow &window, int count) {
        static const char *const kParts[] = {"CRV-H812", "CRV-H824", "CRV-S1600", "CRV-R200", "CRV-B2"};
        for (int i = 0; i < count; ++i)
            window.AddNewDevice(QStringLiteral("CRV"), QLatin1String(kParts[i % 5]),
                                float(600 + (i % 100) * 700), float(600 + (i / 100) * 700));
    }

    // A sheet of 2,304 x 1,728 screen pixels at zoom 1 with count devices spread in rows of
    // perRow, each joined by a media to the next and the last to the first.
    void addDeviceRing(cDesignSheet &design, cSheetWindow &window, int count, int perRow) {
        window.DesignForm()->setSngZoomFactor(1);
        window.setSheetWidth(2304 * 15);
        window.setSheetHeight(1728 * 15);
        const float dx = 2304.f * 15 / float(perRow), dy = 1728.f * 15 / float(count / perRow);
        for (int i = 0; i < count; ++i)
            window.AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"),
                                dx / 2 + float(i % perRow) * dx, dy / 2 + float(i / perRow) * dy);
        for (int i = 1; i <= count; ++i) {
            cScreenObject &a = *window.ScreenObjects.Item(i);
            cScreenObject &b = *window.ScreenObjects.Item(i % count + 1);
            fakes::drawMedia(model, window, a, b, fakes::joinDevices(design, a, b, false));
        }
    }

    kvtest::RunDir run;
    kvf::KVFramework framework;
    fakes::RecordingShell shell;
    fakes::RecordingStates states;
    fakes::FakeDialogs dialogs;
    DevicePictureSource pictures;
    ModelContext model;
    fakes::FakeLabels labels;
    SheetContext sheets;
    QMdiArea area;
    kv::ScriptedAnswers nobody;
    kv::ScopedAnswerProvider answers{&nobody};
};

} // namespace kvdesign::bench
