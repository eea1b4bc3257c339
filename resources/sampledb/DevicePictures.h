// DevicePictures.h - the small device pictures of the sample device database, drawn by
// the generator so that no picture file has to be kept in the repository.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace sampledb {

// A PNG of 64 x 48 pixels showing a device of the category in the vendor's colour.
QByteArray drawDevicePicture(const QString &category, const QColor &colour);

} // namespace sampledb
