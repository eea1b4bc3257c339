// MediaSheets.h - designs for the benchmarks of media: devices of the sample database on a
// grid, joined by media segments with two bends each.
#pragma once

#include "design/model/cScreenObject.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/frmChild.h"
#include "platform/common/Media.h"

#include <QApplication>

namespace kvdesign::bench {

// The program's contexts over fakes, with designs of devices joined by media.
struct MediaSheets : BenchSheets {
    MediaSheets() {
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
    }

    // A device on a grid of 700-twip cells.
    static cScreenObject *device(cSheetWindow &window, int i, int across) {
        return window.AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"),
                                   float(600 + (i % across) * 700), float(600 + (i / across) * 700));
    }

    cMediaSegment *join(cDesignSheet &design, cScreenObject &a, cScreenObject &b, const QString &nodes,
                        int type = 2) {
        return fakes::drawMedia(model, *design.TopSheet(), a, b,
                                fakes::joinDevices(design, a, b, false, type), nodes);
    }

    // A design of `media` segments with two bends each between neighbouring devices.
    // Media m is of type m mod types (all of type 2 when types is 1).
    std::shared_ptr<cDesignSheet> meshedDesign(int media, int types = 1) {
        std::shared_ptr<cDesignSheet> design = newDesign();
        cSheetWindow &window = *design->TopSheet();
        const int across = 50, devices = media / 10 + across;
        QList<cScreenObject *> items;
        for (int i = 0; i < devices; ++i)
            items << device(window, i, across);
        for (int m = 0; m < media; ++m) {
            cScreenObject *a = items[m % (devices - 1)];
            cScreenObject *b = items[m % (devices - 1) + 1];
            const float x = float(a->CenterX() + 100 + (m % 7) * 40), y = float(a->CenterY() + 200);
            join(*design, *a, *b, QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(x + 300).arg(y),
                 types == 1 ? 2 : m % types);
        }
        vb::Integer fit = 9;
        window.DesignForm()->SetSize(fit);
        design->KVDesignSheet()->Checkpoint();
        QApplication::processEvents();
        return design;
    }
};

} // namespace kvdesign::bench
