// MediaOptions.h - what the Media Options tab of the Options dialog decides, without a
// screen: a private copy of the program's media palette that the tab edits, which style
// image, swatch and highlight image are framed, the sample's look, and Apply, which
// carries the copy into the program's palette and the two options into the settings.
#pragma once

#include "design/model/cMediaPalette.h"

#include <QList>
#include <array>
#include <functional>

namespace kvdesign {

class cDesignSheet;

class MediaOptions {
public:
    // The 16 swatches: the colours of the 16-colour palette, red in the low byte.
    static constexpr std::array<vb::Long, 16> kSwatchColors{
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // Yellow, green, light grey, cyan (the default), magenta.
    static constexpr std::array<vb::Long, 5> kHighlightColors{0x00FFFF, 0x00FF00, 0xC0C0C0, 0xFFFF00,
                                                              0xFF00FF};
    static constexpr int kNone = -1;
    // The style codes the tab has an image for: one line, two lines, one wide line.
    static bool isOffered(int styleCode);

    // init_temp_media: the copy takes the program palette's count, styles, colours and
    // highlight colour; it is never registered, so its edits reach no design.
    explicit MediaOptions(const cMediaPalette &program);
    const cMediaPalette &copy() const { return m_copy; }

    // Populate: no type selected, the style frame on image 0, the colour frame on swatch
    // 0, the highlight frame on the copy's highlight colour.
    void startPopulate();
    // cboMedia_GenericUpdate: the frames move to the type's style and colour (the colour
    // frame stays where it is when no swatch has that colour).
    void selectType(int type);
    int selectedType() const { return m_type; }
    int styleFrame() const { return m_styleFrame; }         // a style code; kNone for no image
    int colorFrame() const { return m_colorFrame; }         // a swatch
    int highlightFrame() const { return m_highlightFrame; } // kNone when no image matches

    // Clicks on a style image, a swatch or a highlight image: each frames what was
    // clicked; true when the copy changed (Apply then has work). Without a selected type
    // a style or swatch click only moves the frame.
    bool clickStyle(int code);
    bool clickSwatch(int swatch);
    bool clickHighlight(int image);
    // "Reset to Default Values": the copy's defaults; the tab is then populated again.
    void resetDefaults();

    // ShowSample: how the two strokes of the sample are drawn for the selected type.
    struct Sample {
        bool shown = false; // a type is selected
        bool doubled = false;
        int borderStyle = 1; // 1 solid .. 5 dash-dot-dot
        int width = 1;
        vb::Long color = 0;
        int highlightWidth = 5;
        vb::Long highlightColor = 0;
    };
    Sample sample() const;

    // Apply: the two options into the settings (a change of "Highlight Whiteboard"
    // redraws every media segment of every open sheet window unselected), the copy's
    // styles and colours into the program palette (which restyles only what changed),
    // its highlight colour, the media palette window's samples, and the program palette
    // written to the registry settings.
    struct Targets {
        QList<cDesignSheet *> designs;
        std::function<void()> updateSamples; // frmMedPal.UpdateSamples while it is loaded
    };
    void apply(cMediaPalette &program, bool automaticRollup, bool highlightWhiteboard,
               const Targets &targets);

private:
    cMediaPalette m_copy;
    int m_type = kNone;
    int m_styleFrame = 0;
    int m_colorFrame = 0;
    int m_highlightFrame = kNone;
};

} // namespace kvdesign
