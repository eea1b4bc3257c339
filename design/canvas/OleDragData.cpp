// OleDragData.cpp - reading dragged data from other windows and programs.
#include "design/canvas/OleDragData.h"

#include "design/canvas/xferNet.h"
#include "foundation/ClipboardFormats.h"
#include "platform/pictures/Picture.h"
#include "platform/vb/VbError.h"

#include <QMimeData>
#include <QUrl>

namespace kvdesign {

namespace {

const QString kDrawingType = QStringLiteral("image/svg+xml");
// Qt's image type, which the platform lists beside any picture type Qt reads.
const QString kQtImageType = QStringLiteral("application/x-qt-image");

// The first picture type other than a drawing that the data offer as bytes: these are
// read here under the limit, never through Qt's own image data, which another process's
// data would decode without one.
QString bitmapType(const QMimeData &data) {
    for (const QString &type : data.formats())
        if (type.startsWith(QLatin1String("image/")) && type != kDrawingType)
            return type;
    return {};
}

bool holdsFormat(const QMimeData &data, std::int32_t format) {
    const QString type = kv::ClipboardFormatMimeType(format);
    return !type.isEmpty() && data.hasFormat(type);
}

qint64 pictureLimitBytes() {
    return qint64(pictures::kPictureAllocationLimitMB) * 1024 * 1024;
}

} // namespace

OleDragData::OleDragData(const QMimeData &data, const QMimeData *ownItemDrag)
    : m_data(data), m_madeHere(&data == ownItemDrag) {
    kv::RegisterClipboardFormats();
    if (m_madeHere) {
        m_singleItem = holdsFormat(data, kv::intCFSingleDevice);
        m_severalItems = holdsFormat(data, kv::intCFMultiDevice);
    }
    if (data.hasUrls())
        for (const QUrl &url : data.urls())
            if (url.isLocalFile())
                m_files.append(url.toLocalFile());
}

bool OleDragData::hasNetwork() const {
    return m_data.hasFormat(xferNet::mimeType());
}

// Plain text only: Qt also reads a URI list as text, and files are not text.
bool OleDragData::hasText() const {
    return m_data.hasFormat(QStringLiteral("text/plain"));
}

QString OleDragData::text() const {
    return m_data.text();
}

bool OleDragData::hasDrawing() const {
    return m_data.hasFormat(kDrawingType);
}

bool OleDragData::hasBitmap() const {
    return !bitmapType(m_data).isEmpty() || m_data.hasImage();
}

QImage OleDragData::picture() const {
    if (hasDrawing())
        return pictures::PictureFromData(m_data.data(kDrawingType));
    if (const QString type = bitmapType(m_data); !type.isEmpty())
        return pictures::PictureFromData(m_data.data(type));
    // Another program's image is bytes like the rest: Qt would decode it with its own
    // readers, Qt Svg among them.
    if (!m_madeHere)
        return pictures::PictureFromData(m_data.data(kQtImageType));
    // An image of this process, decoded already.
    const QImage image = qvariant_cast<QImage>(m_data.imageData());
    const QString what = QStringLiteral("The dropped picture");
    if (image.isNull())
        pictures::RaiseUnshowablePicture(what, pictures::RefusalReason::NotAPicture,
                                         QStringLiteral("it holds no picture"));
    if (image.sizeInBytes() > pictureLimitBytes())
        pictures::RaiseUnshowablePicture(what, pictures::RefusalReason::TooLarge,
                                         QStringLiteral("it is %1 x %2 pixels, more than a picture may take")
                                             .arg(image.width())
                                             .arg(image.height()));
    return image;
}

bool OleDragData::isPictureFileName(const QString &path) {
    for (const char *ending : {".bmp", ".ico", ".wmf", ".gif", ".jpg", ".emf"})
        if (path.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace kvdesign
