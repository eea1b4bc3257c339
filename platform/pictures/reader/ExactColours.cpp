// ExactColours.cpp - the names libwmf's SVG device writes, replaced.
#include "platform/pictures/reader/ExactColours.h"

#include <cstdio>

namespace {

// Colour names are taken as runs of small letters, so a scan stops at the semicolon or quote after
// the name, and a value already written as #rrggbb counts as no name and stays.
bool isNameLetter(char c) {
    return c >= 'a' && c <= 'z';
}

} // namespace

void writeExactColour(std::string &svg, std::size_t from, std::size_t &to, std::string_view property,
                      const wmfRGB &colour) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    const std::string key = std::string(property) + ':';
    for (std::size_t at = svg.find(key, from); at != std::string::npos && at < to; at = svg.find(key, at)) {
        // The property itself, not the end of a longer one.
        const bool whole = at == 0 || svg[at - 1] == '"' || svg[at - 1] == ' ';
        // Moved on before the test below can skip this match; otherwise the next find would return
        // the same place forever.
        at += key.size();
        std::size_t end = at;
        while (end < to && isNameLetter(svg[end]))
            ++end;
        if (!whole || end == at || svg.compare(at, end - at, "none") == 0)
            continue;
        svg.replace(at, end - at, hex);
        // Keeps the bound on the same text after the replacement: steelblue, 9 letters, becomes 7
        // characters, so to falls by 2; red moves it up by 4.
        to = to - (end - at) + 7;
        at += 7;
    }
}
