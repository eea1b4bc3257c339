// CloneChoices.cpp - preview places, sample identifiers and the copy count.
#include "design/dialogs/CloneChoices.h"

#include "foundation/PathText.h"
#include "foundation/modResource.h"
#include "platform/vb/Conversions.h"

#include <algorithm>
#include <array>

namespace kvdesign {

// Image 0 takes the first number of the spacing's pair and image 1 the second, so the images move
// apart as spacing grows. Box 2 at spacing 0 gives (240, 360) and (480, 360); box 3 at spacing 3
// gives (-120, 840) and (840, -120), the second axis taking the other image's number.
QPoint ClonePreviewOffset(int box, int spacing, int image) {
    static constexpr std::array<std::array<int, 2>, 4> kSpread{
        {{240, 480}, {120, 600}, {0, 720}, {-120, 840}}};
    constexpr int kHeld = 360; // the axis a layout does not move along
    const auto &ab = kSpread[std::size_t(std::clamp(spacing, 0, 3))];
    const int at = ab[std::size_t(image != 0)];
    const int other = ab[std::size_t(image == 0)];
    switch (box) {
    case 1:
        return {kHeld, at};
    case 2:
        return {at, kHeld};
    case 3:
        return {at, other};
    default:
        return {at, at};
    }
}

QString CloneSampleLabel(int nameOption, const QString &sampleName) {
    switch (nameOption) {
    case 1:
        return kv::LoadResText(2126);
    case 2:
        return kv::LoadResText(2127).arg(sampleName);
    case 3:
        return kv::LoadResText(2128).arg(sampleName);
    default:
        return sampleName;
    }
}

// A value inside the range keeps its fraction: "2.5" stays "2.5" without a beep and is rounded
// only by CloneAnswer, while "12" becomes "10" and "0.4" becomes "1".
CopyCountText ReadCopyCount(const QString &typed) {
    const double value = kv::JValue(typed);
    if (value > kMostClones)
        return {QString::number(kMostClones), true};
    if (value < 1)
        return {QStringLiteral("1"), true};
    return {QString::number(value, 'g', 7), false};
}

int CloneAnswer(const QString &text, bool cancelled) {
    if (cancelled)
        return 0;
    const double value = std::min<double>(kv::JValue(text), kMostClones);
    // Halves go to even, so 2.5 answers 2 and 3.5 answers 4; a negative number answers 0, the same
    // as cancelling.
    return std::max(0, int(vb::RoundHalfEven(value)));
}

} // namespace kvdesign
