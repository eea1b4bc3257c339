// WmfToSvg.h - a Windows metafile's drawing as SVG, by libwmf, and its size without it.
#pragma once

#include "platform/pictures/RefusalReason.h"

#include <optional>
#include <string>

// Why a metafile is refused: the reason, and the account for the log (to follow
// "…cannot be shown: ").
struct WmfRefusal {
    pictures::RefusalReason reason;
    const char *detail;
};

// Draws the metafile in bytes as SVG at 96 pixels an inch into svg. Nothing when it is
// drawn, else why the metafile is refused.
std::optional<WmfRefusal> WmfToSvg(std::string &bytes, std::string &svg);

// The size WmfToSvg draws the metafile in bytes at, read from its placeable header alone:
// width and height 0 when the header gives none (the metafile's records measure it). Nothing
// when so read, else why the metafile is refused at that size.
std::optional<WmfRefusal> WmfHeaderSize(std::string &bytes, unsigned int &width, unsigned int &height);
