// Gzip.h - gzip-compressed drawings (.svgz) from outside unpacked within a bound.
#pragma once

#include <QByteArray>

namespace pictures::reader {

// Whether bytes begin as gzip data.
bool IsGzip(const QByteArray &bytes);

// Unpacks the gzip data in packed into unpacked. False when it is damaged or would unpack
// to more than limit bytes: the unpacking stops there.
bool Gunzip(const QByteArray &packed, QByteArray &unpacked, qsizetype limit);

} // namespace pictures::reader
