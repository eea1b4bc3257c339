// TrySheetRig.h - what the try-out programs over a design share (windows to look at in a
// real X window with tools' try-window): private run-time folders, the model's context
// over a recording shell, recording states and fake dialogs, real labels, the sample
// device database, and a main window whose MDI area holds the sheet windows of the
// designs made by newDesign.
#pragma once

#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cPropertyName.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/model/fakes/RecordingStates.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Settings.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "testing/RunDir.h"

#include <QMainWindow>
#include <QMdiArea>
#include <memory>

namespace kvdesign::tryout {

class SheetRig {
public:
    // The main window, shown at `size` with `title`.
    explicit SheetRig(QSize size, const QString &title = {}) {
        catalogue.install(model);
        kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
        kv::settings().strDeviceDatabasePath = kvtest::sampleDeviceDatabase();
        auto *area = new QMdiArea;
        main.setCentralWidget(area);
        main.resize(size);
        if (!title.isEmpty())
            main.setWindowTitle(title);
        main.show();
        shell.main = &main;
        sheets.mdiArea = area;
    }
    SheetRig(const SheetRig &) = delete;
    SheetRig &operator=(const SheetRig &) = delete;

    // A new design with its top window, among the open designs, as the shell makes one.
    std::shared_ptr<cDesignSheet> newDesign() {
        auto design = std::make_shared<cDesignSheet>(sheets);
        design->setID(QString::number(++sheets.designNumber));
        design->init_DesignSheet(QString());
        design->NewWindow(0);
        sheets.DesignSheets.Add(design, design->ID());
        return design;
    }

    kvtest::RunDir run;
    kvf::KVFramework framework;
    fakes::RecordingShell shell;
    fakes::RecordingStates states;
    fakes::FakeDialogs dialogs;
    DevicePictureSource pictures{framework};
    ModelContext model{shell, dialogs, pictures, states};
    cPropertyName catalogue;
    SheetContext sheets{model, framework};
    QMainWindow main;
};

} // namespace kvdesign::tryout
