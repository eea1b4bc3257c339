// FuzzSheets.h - what the drawing form's fuzz targets share: the program's contexts over
// fakes, with the sample device database, the canvas attached and the media palette
// filled, made once for the process; and a version-2 reader over them.
#pragma once

#include "design/canvas/CanvasContext.h"
#include "design/canvas/modReadVer2.h"
#include "design/sheet/bench/BenchSheets.h"
#include "platform/common/Media.h"

namespace kvdesign::fuzz {

struct FuzzSheets : bench::BenchSheets {
    FuzzSheets() {
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
        canvas.attach();
        reader.newDesign = [this] { return newDesign().get(); };
    }
    // Closes every design an input opened.
    void closeAll() {
        forgetRecordedCalls();
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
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
