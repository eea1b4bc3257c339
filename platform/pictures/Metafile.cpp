// Metafile.cpp - Windows metafiles, told by their header and drawn by the reader process.
#include "platform/pictures/Metafile.h"

#include "platform/pictures/PictureReader.h"
#include "platform/win/ScreenTwips.h"

#include <QtEndian>

namespace pictures {

// Recognises a metafile by its first bytes alone and hands drawing and sizing to the shared
// picture reader. Both go through the same request, so a size and a picture rest on the same scale
// and limit.
bool IsWindowsMetafile(const QByteArray &head) {
    if (head.size() >= 4 && qFromLittleEndian<quint32>(head.constData()) == 0x9AC6CDD7u)
        return true;
    // The three fields below take six bytes; a shorter or empty head is no metafile.
    if (head.size() < 6)
        return false;
    const quint16 type = qFromLittleEndian<quint16>(head.constData());
    const quint16 words = qFromLittleEndian<quint16>(head.constData() + 2);
    const quint16 version = qFromLittleEndian<quint16>(head.constData() + 4);
    return (type == 1 || type == 2) && words == 9 && (version == 0x100 || version == 0x300);
}

namespace {

// A metafile's inches are shown at the screen's pixels.
drawing::Request metafileRequest(int allocationLimitMB) {
    // The fitted side and ground keep their defaults: own size, transparent.
    drawing::Request request;
    request.kind = drawing::Kind::Metafile;
    // An inch is 1440 twips, so 15 twips a pixel show it as 96 pixels.
    request.twipsPerPixelX = win::TwipsPerPixelX();
    request.twipsPerPixelY = win::TwipsPerPixelY();
    request.allocationLimitMB = allocationLimitMB;
    return request;
}

} // namespace

QImage DrawMetafile(const QByteArray &metafile, const QString &what, int allocationLimitMB) {
    return PictureReader::instance().draw(metafileRequest(allocationLimitMB), metafile, what);
}

QSize MetafileSize(const QByteArray &metafile, const QString &what, int allocationLimitMB) {
    return PictureReader::instance().size(metafileRequest(allocationLimitMB), metafile, what);
}

} // namespace pictures
