// CloneChoices.h - what the clone dialog decides without a window: where the two device
// images of each layout preview stand, the sample identifier of each naming choice, how
// the copy count box reads what was typed, and the count it answers.
#pragma once

#include <QPoint>
#include <QString>

namespace kvdesign {

inline constexpr int kMostClones = 10;
inline constexpr int kClonePreviewBox = 1215; // twips
inline constexpr int kClonePreviewImage = 495;

// The top-left corner (twips) of image 0 or 1 of layout preview `box` (0 down diagonal,
// 1 vertical, 2 horizontal, 3 up diagonal) at spacing 0 (overlap) to 3 (distant).
QPoint ClonePreviewOffset(int box, int spacing, int image);

// The sample identifier shown above the device for naming option 0 to 3.
QString CloneSampleLabel(int nameOption, const QString &sampleName);

// The copy count box after a change: the number read from the text (full-width digits
// too), held within 1 to 10; `beep` when it had to be held.
struct CopyCountText {
    QString text;
    bool beep = false;
};
CopyCountText ReadCopyCount(const QString &typed);

// The number of copies the dialog answers for the box's text: at most 10, a fraction
// rounded to the nearest whole number with halves to even; 0 when cancelled.
int CloneAnswer(const QString &text, bool cancelled);

} // namespace kvdesign
