// MediaDrawing.h - media drawn between two items of one sheet window the way the window
// draws them, for the tests, benchmarks and try-out windows of media (the sheet window's
// own connection and loading steps come later).
#pragma once

#include "platform/framework/SheetRecords.h"

#include <QString>

namespace kvdesign {
class ModelContext;
class cDesignSheet;
class cMediaSegment;
class cScreenObject;
class cSheetWindow;
} // namespace kvdesign

namespace kvdesign::fakes {

// The first port of the device item that no media uses; nullptr when every one is used.
kvf::PortPtr freePortOf(cScreenObject &item);

// A framework media of the type between two device items: on free ordinary ports when
// realized, else on new unconfigured ports. It takes its length from the scale.
kvf::MediaPtr joinDevices(cDesignSheet &design, cScreenObject &a, cScreenObject &b, bool realized = true,
                          int type = 2);

// The logical media of media (added to the design's MetaMedias) and its segment between
// a and b on window, styled from the media palette, with the bends of nodes, drawn and
// not highlighted.
cMediaSegment *drawMedia(ModelContext &model, cSheetWindow &window, cScreenObject &a, cScreenObject &b,
                         const kvf::MediaPtr &media, const QString &nodes = QString());

} // namespace kvdesign::fakes
