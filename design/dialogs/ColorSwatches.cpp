// ColorSwatches.cpp - the swatch row: sixteen squares five pixels apart, the marker three
// pixels around the chosen one.
#include "design/dialogs/ColorSwatches.h"

#include "foundation/TraceGuard.h"
#include "platform/controls/Colors.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>

namespace kvdesign {

namespace {

constexpr int kSwatchSide = 13;
constexpr int kSwatchGap = 5;
constexpr int kMarkerMargin = 3;

// The position in this table is the swatch index that onPress and markedIndex report, so
// reordering it changes what callers get. 255 is pure red, and 16711680, which is 255 * 65536, is
// pure blue.
constexpr vb::Long kStandardColors[16] = {
    0,       8388608,  32768, 8421376,  128, 8388736,  32896, 12632256,
    8421504, 16711680, 65280, 16776960, 255, 16711935, 65535, 16777215,
};

} // namespace

vb::Long standardColor(int index) {
    return index >= 0 && index < 16 ? kStandardColors[index] : 0;
}

ColorSwatches::ColorSwatches(const QString &caption, const QString &frameName, const QString &swatchName,
                             const QString &markerName, QWidget *parent)
    : QGroupBox(caption, parent) {
    setObjectName(frameName);
    auto *row = new QWidget(this);
    // The margin on both sides leaves room for the marker around the outermost swatches: 16 * 13 +
    // 15 * 5 + 2 * 3 = 289 pixels wide and 13 + 2 * 3 = 19 high.
    row->setFixedSize(16 * kSwatchSide + 15 * kSwatchGap + 2 * kMarkerMargin,
                      kSwatchSide + 2 * kMarkerMargin);
    m_marker = new QFrame(row);
    m_marker->setObjectName(markerName);
    m_marker->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_marker->setLineWidth(1);
    m_marker->resize(kSwatchSide + 2 * kMarkerMargin, kSwatchSide + 2 * kMarkerMargin);
    for (int i = 0; i < 16; ++i) {
        auto *swatch = new QFrame(row);
        swatch->setObjectName(QStringLiteral("%1(%2)").arg(swatchName).arg(i));
        swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
        swatch->setAutoFillBackground(true);
        swatch->setGeometry(kMarkerMargin + i * (kSwatchSide + kSwatchGap), kMarkerMargin, kSwatchSide,
                            kSwatchSide);
        // A plain QFrame has no click signal, so the group box watches the presses of its swatches
        // in eventFilter.
        swatch->installEventFilter(this);
        m_swatches[size_t(i)] = swatch;
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->addWidget(row);
    // The swatches get their fill only in SyncColor, so it has to run once before the row is
    // shown.
    SyncColor(0);
    placeMarker(0);
}

void ColorSwatches::SyncColor(vb::Long color) {
    int found = -1;
    for (int i = 0; i < 16; ++i) {
        QPalette palette = m_swatches[size_t(i)]->palette();
        palette.setColor(QPalette::Window, controls::fromVbColor(kStandardColors[i]));
        m_swatches[size_t(i)]->setPalette(palette);
        if (found < 0 && kStandardColors[i] == color)
            found = i;
    }
    if (found >= 0)
        placeMarker(found);
}

void ColorSwatches::placeMarker(int index) {
    m_marked = index;
    const QRect r = m_swatches[size_t(index)]->geometry();
    m_marker->move(r.left() - kMarkerMargin, r.top() - kMarkerMargin);
    // The marker is larger than the swatch it surrounds and shares its parent; in front it would
    // lie over the swatch and receive its presses.
    m_marker->lower();
}

void ColorSwatches::setMarkerVisible(bool visible) {
    m_marker->setVisible(visible);
}

bool ColorSwatches::markerVisible() const {
    // isHidden tells whether the marker itself was hidden; isVisible would also be false while the
    // dialog around it is not yet shown.
    return !m_marker->isHidden();
}

bool ColorSwatches::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress && isEnabled()) {
        for (int i = 0; i < 16; ++i)
            if (watched == m_swatches[size_t(i)]) {
                kv::RunTraced({u"SWATCHES", u"+picColor_MouseDown"}, [&] {
                    // The marker moves first, so a handler that reads markedIndex() already finds
                    // the new swatch.
                    placeMarker(i);
                    if (onPress)
                        onPress(i);
                });
                // The press is consumed here and does not go on to the swatch or its parents.
                return true;
            }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace kvdesign
