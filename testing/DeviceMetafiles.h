// DeviceMetafiles.h - Windows metafiles that look like the device pictures of a device
// database, each one different, for the benchmarks that read many pictures.
#pragma once

#include <QByteArray>
#include <QList>

namespace kvtest {

// Where a device's label stands: at the top left of the space under the case, or aligned
// to its right and bottom, in the space's bottom right corner left of the foot.
enum class LabelPlace { TopLeft, BottomRight };

// count metafiles, each a device of its own size (48 to 100 pixels a side), colours and
// shapes (a case, a face with lamps or ports, a foot) with a short label.
QList<QByteArray> deviceMetafiles(int count, LabelPlace labels = LabelPlace::TopLeft);

} // namespace kvtest
