// PrintedPicture.cpp - the pixels of an item's picture on a page.
#include "design/output/PrintedPicture.h"

#include "platform/pictures/Picture.h"
#include "platform/print/PrintSurface.h"
#include "platform/vb/VbError.h"

#include <cmath>

namespace kvdesign::modPrint {

namespace {

// The picture's pixels at 600 dots an inch of the target, never more than its own: those it
// keeps when they are enough or all it has.
QSize finestSize(const pictures::ShownPicture &picture, const QRectF &target) {
    const auto dots = [](double twips) {
        return std::max(1, int(std::ceil(std::abs(twips) * kPrintedDotsPerInch / 1440)));
    };
    const QSize finest(dots(target.width()), dots(target.height()));
    if (picture.isStandIn())
        return finest; // read covering them, never past its own
    const QSize kept = picture.image().size();
    if (!picture.isReduced() || (kept.width() >= finest.width() && kept.height() >= finest.height()))
        return kept;
    const QSize natural = picture.naturalSize();
    return natural.scaled(finest, Qt::KeepAspectRatioByExpanding).boundedTo(natural).expandedTo(QSize(1, 1));
}

// The picture's pixels of that size, read again when it keeps fewer.
QImage printedPixels(const pictures::ShownPicture &picture, const QSize &size) {
    const QImage kept = picture.image();
    if (!picture.isStandIn() && kept.width() >= size.width() && kept.height() >= size.height())
        return pictures::ScaledInOwnColours(kept, size);
    try {
        return pictures::ScaledInOwnColours(picture.atLeast(size).image(), size);
    } catch (const vb::VbError &) {
        return kept; // as it shows
    }
}

} // namespace

QImage printedPicture(const pictures::ShownPicture &picture, const QRectF &target) {
    if (picture.isStandIn()) {
        // Its own size is known once it is read.
        QImage read = picture.pixelsAtLeast(finestSize(picture, target));
        return pictures::ScaledInOwnColours(read, print::RecordedPictureSize(read.size(), target));
    }
    return printedPixels(picture, print::RecordedPictureSize(finestSize(picture, target), target));
}

} // namespace kvdesign::modPrint
