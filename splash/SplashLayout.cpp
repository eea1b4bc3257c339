// SplashLayout.cpp - the splash window's size, place and text positions in twips.
#include "splash/SplashLayout.h"

#include "platform/vb/Conversions.h"

namespace kvsplash::SplashLayout {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr float kLowestTagTop = 1800;
} // namespace

float splashSide(double twipsPerPixel) {
    return float(360 * twipsPerPixel);
}

PhrasePlacement placePhrase(float splashWidth, float splashHeight, double tagWidth, double tagHeight,
                            double label1Width) {
    PhrasePlacement p;
    const float d = float(splashHeight - tagHeight); // compared as a Single, as it was computed
    p.tagTop = d <= 2 * kLowestTagTop ? kLowestTagTop : d / 2;
    p.tagLeft = (splashWidth - tagWidth) / 2;
    p.label1Left = vb::IntDiv(vb::RoundHalfEven(splashWidth - label1Width), 2);
    p.label1Top = p.tagTop + tagHeight;
    p.label1Prefix = p.tagTop == kLowestTagTop ? QString() : kCrLf;
    return p;
}

QString identCaption(double label1Top, const QString &ident) {
    // Looks at Label1's own top, which lies below the phrase: kept as it always was.
    return (label1Top <= kLowestTagTop ? QString() : kCrLf) + ident;
}

} // namespace kvsplash::SplashLayout
