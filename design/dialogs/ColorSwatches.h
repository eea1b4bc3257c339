// ColorSwatches.h - a frame with the sixteen standard colours as swatches and a marker
// around the chosen one, shared by the label layout dialogs and the free text editor.
#pragma once

#include "platform/vb/Conversions.h"

#include <QGroupBox>
#include <array>
#include <functional>

class QFrame;

namespace kvdesign {

// Standard colour i (0 to 15) as a Windows colour value (red + 256 green + 65536 blue).
vb::Long standardColor(int index);

class ColorSwatches : public QGroupBox {
public:
    // frameName, swatchName and markerName are the controls' names ("Frame2(0)",
    // "picTxtColor", "shpTxtColor"); swatch i is named swatchName(i).
    ColorSwatches(const QString &caption, const QString &frameName, const QString &swatchName,
                  const QString &markerName, QWidget *parent = nullptr);

    // Repaints the swatches and moves the marker around the first swatch of the colour;
    // a colour none of them has leaves the marker where it was.
    void SyncColor(vb::Long color);
    void setMarkerVisible(bool visible);
    bool markerVisible() const;
    // The swatch the marker surrounds.
    int markedIndex() const { return m_marked; }
    QWidget *swatch(int index) const { return m_swatches.at(size_t(index)); }

    // A press (any button) on swatch i, after the marker moved there.
    std::function<void(int index)> onPress;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeMarker(int index);

    std::array<QFrame *, 16> m_swatches{};
    QFrame *m_marker;
    int m_marked = 0;
};

} // namespace kvdesign
