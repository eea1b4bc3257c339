// LargeDesign.h - the large design of the benchmarks: windowCount windows (a top sheet and
// a tree of nested windows) of 250 items each, devices in rows of the sample database with
// media between neighbours, each with two bends; 20 windows hold 4,981 devices and 10,000
// media. Written to a file and opened again as the program opens a design.
#pragma once

#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateColl.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/frmChild.h"
#include "platform/common/Media.h"

#include <QApplication>

namespace kvdesign::bench {

inline constexpr int kWindows = 20;
inline constexpr int kItemsPerWindow = 250; // 5,000 items
inline constexpr int kMediaPerWindow = 500; // 10,000 media

struct LargeDesign : BenchSheets {
    LargeDesign() {
        catalogue.install(model);
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
        kv::settings().defaultDeviceLabel =
            QStringLiteral("2:<0>%N<1>[Arial; S=8 CENTER D=0 B=16777215 F=0]~");
    }
    ~LargeDesign() { model.newFreeText = nullptr; }

    // Writes a design of windowCount windows to path: the top sheet and nested windows,
    // each with its devices in rows and media between neighbours with two bends each.
    void write(const QString &path, int windowCount) {
        std::shared_ptr<cDesignSheet> design = newDesign();
        QList<cSheetWindow *> windows{design->TopSheet().get()};
        for (int w = 1; w < windowCount; ++w) {
            cSheetWindow &parent = *windows[(w - 1) / 4]; // a tree of windows
            std::shared_ptr<cSheetWindow> window = design->NewWindow(1);
            window->setParentWindow(&parent);
            parent.CollectionWindows.Add(window, window->ID());
            std::shared_ptr<cScreenObject> icon = parent.NewScreenDevice(nullptr, sotCollection);
            static_cast<cSurrogateColl *>(icon->objActual())->setKFWDevice(window->KFWDevice);
            window->KFWDevice->setAssociatedForm(window->DesignForm());
            window->AssociatedScreenObject = icon.get();
            icon->Center(float(300 + w * 600), 300);
            icon->setVisible(true);
            windows.append(window.get());
        }
        for (cSheetWindow *window : windows) {
            const int devices = kItemsPerWindow - int(window->ScreenObjects.Count());
            addDevices(*window, devices);
            QList<cScreenObject *> items;
            for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects)
                if (item->intType() == sotDevice)
                    items.append(item.get());
            for (int m = 0; m < kMediaPerWindow; ++m) {
                cScreenObject *a = items[m % (items.size() - 1)], *b = items[m % (items.size() - 1) + 1];
                const float x = float(a->CenterX() + 100), y = float(a->CenterY() + 250 + (m % 5) * 40);
                fakes::drawMedia(model, *window, *a, *b, fakes::joinDevices(*design, *a, *b, false),
                                 QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(x + 300).arg(y));
            }
        }
        design->SaveWithName(path);
        design->Unload();
        QApplication::processEvents();
        deleteClosedWindows();
    }

    std::shared_ptr<cDesignSheet> open(const QString &path) {
        auto design = std::make_shared<cDesignSheet>(sheets);
        design->setID(QString::number(++sheets.designNumber));
        design->init_DesignSheet(path);
        design->setStrFileName(path);
        design->Populate(0);
        sheets.DesignSheets.Add(design, design->ID());
        return design;
    }

    cPropertyName catalogue;
};

} // namespace kvdesign::bench
