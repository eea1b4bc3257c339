// MediaOptions.cpp - the Media Options tab's copy of the media palette and its Apply.
#include "design/shell/MediaOptions.h"

#include "design/model/LineStyle.h"
#include "design/model/cMediaSegment.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Settings.h"

#include <algorithm>

namespace kvdesign {

namespace {

// Gives the position of the first match, or kNone when the table lacks the colour; 0xFFFF00 in
// kHighlightColors gives 3.
template <typename Colors> int indexOf(const Colors &colors, vb::Long color) {
    const auto found = std::find(colors.begin(), colors.end(), color);
    return found == colors.end() ? MediaOptions::kNone : int(found - colors.begin());
}

} // namespace

bool MediaOptions::isOffered(int styleCode) {
    return (styleCode >= 0 && styleCode <= 9) || (styleCode >= 15 && styleCode <= LineStyle::kHighest);
}

MediaOptions::MediaOptions(const cMediaPalette &program) {
    m_copy.setMediaCount(program.MediaCount());
    for (vb::Integer i = 0; i < program.MediaCount(); ++i) {
        m_copy.setIntLineStyle(i, program.intLineStyle(i));
        m_copy.setLngLineColor(i, program.lngLineColor(i));
    }
    m_copy.lngHighlightColor = program.lngHighlightColor;
}

// Resets only the selection and the frames. The palette copy is untouched, so edits not yet
// applied survive a new populate.
void MediaOptions::startPopulate() {
    m_type = kNone;
    m_highlightFrame = indexOf(kHighlightColors, m_copy.lngHighlightColor);
    m_styleFrame = 0;
    m_colorFrame = 0;
}

void MediaOptions::selectType(int type) {
    // A type outside the copy clears the selection but leaves the frames; style and swatch clicks
    // then only move frames.
    if (type < 0 || type >= m_copy.MediaCount()) {
        m_type = kNone;
        return;
    }
    m_type = type;
    const int style = m_copy.intLineStyle(vb::Integer(type));
    // A stored style without an image, such as 12, frames nothing, yet the copy keeps it until a
    // style is clicked.
    m_styleFrame = isOffered(style) ? style : kNone;
    const int swatch = indexOf(kSwatchColors, m_copy.lngLineColor(vb::Integer(type)));
    // m_colorFrame must stay a valid swatch index, because the page indexes its swatch array with
    // it unchecked.
    if (swatch != kNone)
        m_colorFrame = swatch;
}

bool MediaOptions::clickStyle(int code) {
    if (!isOffered(code))
        return false;
    m_styleFrame = code;
    if (m_type == kNone)
        return false;
    m_copy.setIntLineStyle(vb::Integer(m_type), vb::Integer(code));
    return true;
}

bool MediaOptions::clickSwatch(int swatch) {
    if (swatch < 0 || swatch >= int(kSwatchColors.size()))
        return false;
    m_colorFrame = swatch;
    if (m_type == kNone)
        return false;
    m_copy.setLngLineColor(vb::Integer(m_type), kSwatchColors[std::size_t(swatch)]);
    return true;
}

bool MediaOptions::clickHighlight(int image) {
    if (image < 0 || image >= int(kHighlightColors.size()))
        return false;
    m_highlightFrame = image;
    // Needs no selected type, since the whole palette shares one highlight colour.
    m_copy.lngHighlightColor = kHighlightColors[std::size_t(image)];
    return true;
}

void MediaOptions::resetDefaults() {
    m_copy.ResetDefaults();
}

MediaOptions::Sample MediaOptions::sample() const {
    Sample look;
    if (m_type == kNone)
        return look;
    const int style = m_copy.intLineStyle(vb::Integer(m_type));
    look.shown = true;
    // Wider than the offered codes 5 to 9, so a stored 12 is still drawn as two lines.
    look.doubled = style >= 5 && style <= 14;
    look.borderStyle = LineStyle::borderStyle(style);
    look.width = LineStyle::borderWidth(style);
    look.color = m_copy.lngLineColor(vb::Integer(m_type));
    // Leaves two pixels visible on each side of the stroke: width 1 gives 5.
    look.highlightWidth = look.width + 4;
    look.highlightColor = m_copy.lngHighlightColor;
    return look;
}

void MediaOptions::apply(cMediaPalette &program, bool automaticRollup, bool highlightWhiteboard,
                         const Targets &targets) {
    kv::ProgramSettings &settings = kv::settings();
    settings.automaticRollup = automaticRollup;
    // Compared before the setting is overwritten, so segments are redrawn only when the option
    // really changes.
    if (highlightWhiteboard != settings.highlightWhiteboard) {
        settings.highlightWhiteboard = highlightWhiteboard;
        for (cDesignSheet *design : targets.designs)
            for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows)
                for (cMediaSegment *segment : window->mediaSegments())
                    segment->setHighlight(false);
    }
    // Only types that both palettes have are carried over: with counts of 8 and 6, types 0 to 5.
    const vb::Integer types = std::min(m_copy.MediaCount(), program.MediaCount());
    for (vb::Integer i = 0; i < types; ++i) {
        program.setIntLineStyle(i, m_copy.intLineStyle(i));
        program.setLngLineColor(i, m_copy.lngLineColor(i));
    }
    program.lngHighlightColor = m_copy.lngHighlightColor;
    // Called after styles, colours and highlight are all in the program palette, so the samples
    // can show the final values. The function is empty when there is nothing to refresh, and
    // calling an empty std::function would throw.
    if (targets.updateSamples)
        targets.updateSamples();
    // Comes last, so that what is written includes every value set above.
    program.Save();
}

} // namespace kvdesign
