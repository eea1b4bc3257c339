// PageFit.cpp - the fit of a sheet's drawing area on a page.
#include "design/output/PageFit.h"

#include <algorithm>

namespace kvdesign::modPrint {

namespace {

// The per cent of one axis: 100 while the area and its margins fit, else what the room
// between the margins allows.
vb::Single axisScale(double page, double marginA, double marginB, double view, bool expand) {
    if (view <= 0)
        return 100;
    if (expand || page < view + marginA + marginB)
        return vb::Single((page - marginA - marginB) * 100 / view);
    return 100;
}

} // namespace

SheetFit FitSheet(const PageBox &page, const FitRequest &request) {
    SheetFit fit;
    fit.ScaleX = axisScale(page.Width, page.Left, page.Right, request.ViewWidth, request.ExpandToFill);
    fit.ScaleY = axisScale(page.Height, page.Top, page.Bottom, request.ViewHeight, request.ExpandToFill);
    fit.Scale = std::min(fit.ScaleX, fit.ScaleY);
    const double lowX = std::min(0.0, request.LowX), lowY = std::min(0.0, request.LowY);
    fit.OffsetX = vb::Single(page.Left - lowX);
    fit.OffsetY = vb::Single(page.Top - lowY);
    if (!request.CenterOutput)
        return fit;
    // Items that reach past the origin move with the centred image by their scaled
    // distance, so that they stay on the page.
    const double scale = fit.Scale;
    if (fit.ScaleX >= fit.ScaleY)
        fit.OffsetX = vb::Single((page.Width - scale * request.ViewWidth / 100) / 2 - lowX * scale / 100);
    if (fit.ScaleX <= fit.ScaleY) {
        const double room = page.Height - page.Top - page.Bottom - scale * request.ViewHeight / 100;
        fit.OffsetY = vb::Single(std::max(page.Top, page.Top + room / 2) - lowY * scale / 100);
    }
    return fit;
}

bool ShrinkNeedsConsent(vb::Single scale) {
    return scale < 95;
}

QString ScaleText(vb::Single scale) {
    // Single precision shows seven significant digits.
    return vb::NumberText(QString::number(double(scale), 'g', 7).toDouble());
}

} // namespace kvdesign::modPrint
