// WmfToSvg.h - a Windows metafile's drawing as SVG, by libwmf.
#pragma once

#include <string>

// Draws the metafile in bytes as SVG at 96 pixels an inch into svg. Returns nullptr, or
// why the metafile is refused (to follow "…cannot be shown: ").
const char *WmfToSvg(std::string &bytes, std::string &svg);
