// ExactColours.h - colours written back into libwmf's SVG as the metafile gives them. The
// SVG device names each colour by the nearest of SVG's colour names (#3070c0 becomes
// steelblue), far off for most colours a drawing uses.
#pragma once

#include <libwmf/ipa.h>

#include <cstddef>
#include <string>
#include <string_view>

// Writes colour (#rrggbb) for every colour name that the style property (fill, stroke) is
// given in svg from offset from up to offset to, which moves with what it replaces; "none"
// stays.
void writeExactColour(std::string &svg, std::size_t from, std::size_t &to, std::string_view property,
                      const wmfRGB &colour);
