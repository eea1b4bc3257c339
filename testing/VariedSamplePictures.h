// VariedSamplePictures.h - the sample device pictures of testing/pictures (device and hub)
// copied with colours of their own, for the benchmarks that need many distinct pictures
// as light as those of a device database.
#pragma once

#include <QByteArray>
#include <QList>

namespace kvtest {

// count metafiles: device.wmf and hub.wmf in turn, each copy's colours turned round the
// colour wheel by a step of its own (the first two are the files as they are).
QList<QByteArray> variedSampleMetafiles(int count);

// The same with device.svg and hub.svg.
QList<QByteArray> variedSampleSvgs(int count);

} // namespace kvtest
