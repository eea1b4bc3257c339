// MapTextFuzz.cpp - fuzz target: a floor plan's stored map text, as a sheet file holds it,
// built again on a new design's top sheet.
#include "design/canvas/fuzz/FuzzSheets.h"
#include "design/canvas/kvKDFBackground.h"
#include "platform/vb/VbError.h"
#include "testing/fuzz/FuzzInput.h"

using namespace kvdesign;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare(true);
    fuzz::FuzzSheets &s = fuzz::fuzzSheets();
    const std::shared_ptr<cDesignSheet> design = s.newDesign();
    cSheetWindow &top = *design->TopSheet();
    top.SaveMapInfo = QString::fromUtf8(kvfuzz::bytesOf(data, size));
    try {
        kvKDFBackground::reload_mapped_groundview(top);
    } catch (const vb::VbError &) {
    }
    s.closeAll();
    return 0;
}
