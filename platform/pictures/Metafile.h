// Metafile.h - Windows metafiles (WMF) from outside: libwmf draws one as SVG in the
// reader process, which draws that into pixels (PictureReader.h), so that neither a
// damaged file nor a runaway drawing can take the program down. Enhanced metafiles (EMF)
// are not read: no library that Debian packages draws them.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace pictures {

// Whether bytes begin as a Windows metafile: the placeable header's key 0x9AC6CDD7, or a
// standard header (type 1 or 2, 9 words long, version 0x100 or 0x300).
bool IsWindowsMetafile(const QByteArray &head);

// The metafile's picture at its own size on the screen, on a transparent ground. Error
// 481 naming `what` (a path, "The stored picture") when the reader refuses the metafile,
// stops on it or runs past its time, and when the picture would pass allocationLimitMB.
QImage DrawMetafile(const QByteArray &metafile, const QString &what, int allocationLimitMB);
// The size DrawMetafile gives the picture, found by the reader from the placeable header
// alone: empty when the header gives none. Errors as DrawMetafile, for what refuses the
// picture at that size.
QSize MetafileSize(const QByteArray &metafile, const QString &what, int allocationLimitMB);

} // namespace pictures
