// SplashLayout.h - the splash window's arithmetic in twips, apart from any screen: its
// size, its place on the screen, and where the phrase and identification lines go.
#pragma once

#include <QString>

namespace kvsplash::SplashLayout {

// The window is always 360 x 360 pixels: its side in twips at this many twips per pixel.
float splashSide(double twipsPerPixel);

struct PhrasePlacement {
    double tagLeft, tagTop; // TagPhrase
    long label1Left;        // Label1
    double label1Top;
    QString label1Prefix; // "" or CR LF before the identification
};

// Where ShowSplash puts the phrase and the identification line. The phrase is centred
// vertically but never placed above 1800 twips; when it stands at 1800 the
// identification line gets no leading line break.
PhrasePlacement placePhrase(float splashWidth, float splashHeight, double tagWidth, double tagHeight,
                            double label1Width);

// The text of Label1 when Ident is set while the window is loaded.
QString identCaption(double label1Top, const QString &ident);

inline constexpr double kLargeFontsTwipsPerPixel = 12;
inline constexpr int kCloseAfterMs = 30000;

} // namespace kvsplash::SplashLayout
