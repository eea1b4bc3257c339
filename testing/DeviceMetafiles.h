// DeviceMetafiles.h - Windows metafiles that look like the device pictures of a device
// database, each one different, for the benchmarks that read many pictures.
#pragma once

#include <QByteArray>
#include <QList>

namespace kvtest {

// count metafiles, each a device of its own size (48 to 100 pixels a side), colours and
// shapes (a case, a face with lamps or ports, a foot) with a short label.
QList<QByteArray> deviceMetafiles(int count);

} // namespace kvtest
