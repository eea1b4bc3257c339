// KVXMDPub.cpp - control keys, the grid snap and device pictures.
#include "design/model/KVXMDPub.h"

#include "design/model/cItemPicture.h"
#include "design/model/frmExtraResources.h"
#include "foundation/Log.h"
#include "foundation/PictureRefusalWords.h"
#include "foundation/Settings.h"
#include "platform/controls/Control.h"
#include "platform/controls/ControlArray.h"
#include "platform/framework/KVFramework.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureError.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QFileInfo>
#include <cmath>

namespace kvdesign {

vb::Single KVXMDPub::PictureAspectRatio(const QImage &picture) {
    if (picture.height() <= 0)
        return 1;
    return vb::Single(picture.width()) / vb::Single(picture.height());
}

QString KVXMDPub::ControlKey(const controls::Control *control) {
    return control ? control->Key() : QString();
}

void KVXMDPub::SnapToGrid(controls::Control &control, vb::Single zoom) {
    SnapToGrid(controls::ControlRef(&control), zoom);
}

void KVXMDPub::SnapToGrid(const controls::ControlRef &control, vb::Single zoom) {
    try {
        const vb::Single z = zoom == 0 || !std::isfinite(zoom) ? 1 : zoom;
        const vb::Single tpp = vb::Single(win::TwipsPerPixelX());
        const vb::Single g = z * vb::Single(kv::settings().gridSize) * tpp;
        const QRectF place = control.geometry();
        const vb::Single width = vb::Single(place.width()), height = vb::Single(place.height());
        // The horizontal pixel size serves both axes.
        vb::Single cx = vb::Single(place.left()) + tpp / 2 + width / 2;
        vb::Single cy = vb::Single(place.top()) + tpp / 2 + height / 2;
        cx = vb::Single(vb::IntDiv(vb::CLng(cx + g / 2), vb::CLng(g))) * g;
        cy = vb::Single(vb::IntDiv(vb::CLng(cy + g / 2), vb::CLng(g))) * g;
        control.Move(cx - width / 2, cy - height / 2);
    } catch (const vb::VbError &) {
        // a grid of no size, or a place beyond the numbers: the control stays
    }
}

namespace {

// Whether two names name the same database: the same file when both exist, else the
// same text without regard to case.
bool sameDatabase(const QString &a, const QString &b) {
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

DevicePictureSource::DevicePictureSource(kvf::KVFramework &framework) : m_framework(framework) {}

DevicePictureSource::~DevicePictureSource() = default;

pictures::ShownPicture DevicePictureSource::getPix(const QString &databaseName, vb::Long displayIcon,
                                                   const QString &copyOf) {
    const bool deviceDatabase = sameDatabase(databaseName, kv::settings().strDeviceDatabasePath);
    const QString what = deviceDatabase ? QStringLiteral("Picture %1 of the device database").arg(displayIcon)
                                        : QStringLiteral("Picture %1 of %2")
                                              .arg(displayIcon)
                                              .arg(copyOf.isEmpty() ? databaseName : copyOf);
    const auto failed = [&](const vb::VbError &e) {
        if (!deviceDatabase)
            kv::LogMessage(QStringLiteral("getPix -- ") + kv::RefusalLogText(e));
        else if (pictures::refusalReason(e))
            kv::LogMessage(QStringLiteral("error retrieving picture from device database... ") +
                           kv::RefusalLogText(e));
        else
            kv::LogMessage(QStringLiteral("error retrieving picture from device database... %1: %2")
                               .arg(e.number())
                               .arg(e.description()));
    };
    QByteArray bytes;
    try {
        bytes = deviceDatabase ? m_framework.DatabasePictureData(displayIcon)
                               : fromOtherDatabase(databaseName, displayIcon, copyOf);
    } catch (const vb::VbError &e) {
        failed(e);
        return frmExtraResources::defaultDevicePicture();
    }
    if (bytes.isNull()) // a number that no row has: the picture of an empty result
        return {};
    try {
        // Stored and handed on as the device database holds it, never as the pixels shown.
        return pictures::ShownPicture(pictures::PictureFromData(bytes, what))
            .withSource(pictures::PictureSource::held(bytes));
    } catch (const vb::VbError &e) {
        failed(e);
        // Not drawn for want of time, memory or a font is not unreadable: the bytes are kept.
        const pictures::RefusalReason why =
            pictures::refusalReason(e).value_or(pictures::RefusalReason::Unknown);
        if (pictures::refusedButSound(why))
            return defaultPictureInPlaceOf(pictures::PictureSource::held(bytes), what, why);
        return frmExtraResources::defaultDevicePicture();
    }
}

QByteArray DevicePictureSource::fromOtherDatabase(const QString &databaseName, vb::Long displayIcon,
                                                  const QString &copyOf) {
    if (!m_database.isOpen() || databaseName.compare(m_lastName, Qt::CaseInsensitive) != 0) {
        m_database.Close();
        m_lastName.clear();
        m_database = copyOf.isEmpty() ? dao::OpenDatabase(databaseName, false, true)
                                      : dao::OpenWorkingCopy(databaseName, copyOf, true);
        m_lastName = databaseName;
    }
    dao::Recordset rows =
        m_database.OpenRecordset(QStringLiteral("SELECT Picture FROM pictures WHERE PictureID = ?"),
                                 dao::dbOpenSnapshot, {displayIcon});
    if (rows.Eof())
        return {};
    const QByteArray bytes = rows.Fields(0).Value().toByteArray();
    return bytes.isNull() ? QByteArray("") : bytes; // a row without a picture is no picture
}

} // namespace kvdesign
