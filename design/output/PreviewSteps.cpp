// PreviewSteps.cpp - the zoom and paging steps of the print preview.
#include "design/output/PreviewSteps.h"

#include "platform/vb/Conversions.h"

namespace kvdesign::PreviewSteps {

// Computes zoom and page targets without keeping state; the zoom steps may leave the accepted
// range, so ZoomTaken has to judge their result.
bool ZoomTaken(double percent) {
    return percent >= kMinZoom && percent <= kMaxZoom;
}

double TypedZoom(const QString &text) {
    return vb::Val(text);
}

int WholeZoom(double percent) {
    return static_cast<int>(vb::CLng(percent));
}

int ZoomInStep(double percent) {
    // 45 gives 55 / 10 = 5.5, cut to 5, hence 50; 50 gives 60.
    return static_cast<int>(vb::Int((WholeZoom(percent) + 10) / 10.0)) * 10;
}

int ZoomOutStep(double percent) {
    // 50 gives 40, and 45 gives 30.
    return static_cast<int>(vb::Int((WholeZoom(percent) - 10) / 10.0)) * 10;
}

int PreviousPageOf(int page) {
    return page < 2 ? 1 : page - 1;
}

int NextPageOf(int page, int count) {
    return page + 1 > count ? count : page + 1;
}

} // namespace kvdesign::PreviewSteps
