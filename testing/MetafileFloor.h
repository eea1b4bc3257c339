// MetafileFloor.h - the least a program can spend drawing Windows metafiles: libwmf
// (the metafile reader's own WmfToSvg, linked in) and Qt Svg painting into a picture,
// all in one process, with no process started. Benchmarks of the places that read
// metafiles give their times as ratios to it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace kvtest {

// The metafile's picture at the size the programs draw it at 15 twips a pixel (its own
// 96-a-inch size), on a transparent ground; a null image when libwmf refuses it.
QImage drawMetafileInProcess(const QByteArray &metafile);

// Seconds to draw every metafile once so: the fastest of three runs.
double metafileFloorSeconds(const QList<QByteArray> &metafiles);

} // namespace kvtest
