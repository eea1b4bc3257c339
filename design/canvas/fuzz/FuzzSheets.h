// FuzzSheets.h - what the drawing form's fuzz targets share: the program's contexts over
// fakes, with the sample device database, the canvas attached and the media palette
// filled, made once for the process; and a version-2 reader over them.
#pragma once

#include "design/canvas/CanvasContext.h"
#include "design/canvas/modReadVer2.h"
#include "design/sheet/bench/BenchSheets.h"
#include "platform/common/Media.h"

#include <QCoreApplication>
#include <QEvent>

namespace kvdesign::fuzz {

struct FuzzSheets : bench::BenchSheets {
    FuzzSheets() {
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
        canvas.attach();
        reader.newDesign = [this] { return newDesign().get(); };
    }
    // Closes every design an input opened and deletes their forms, as the program's event
    // loop would: a fuzz run has none, and every input's windows would stay until the run
    // is stopped for its memory.
    void closeAll() {
        forgetRecordedCalls();
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CanvasContext canvas{sheets};
    modReadVer2 reader{sheets};
};

// The process's one set of contexts.
inline FuzzSheets &fuzzSheets() {
    static FuzzSheets *sheets = new FuzzSheets;
    return *sheets;
}

} // namespace kvdesign::fuzz
