// BoxWithoutTexts.h - the box libwmf measures for a metafile's drawing when its texts are
// left out: libwmf measures each text where its own reading of the alignment puts it, so a
// drawing whose texts it misplaces is measured again without them and their boxes added as
// they are drawn.
#pragma once

#include <libwmf/types.h>

#include <optional>
#include <string>

// Reads outside input: the box, in libwmf's device units, of the metafile in bytes with the
// characters of every TextOut and ExtTextOut record taken out; none when libwmf cannot
// measure it.
std::optional<wmfD_Rect> boxWithoutTexts(const std::string &bytes);
