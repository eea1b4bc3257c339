#include "design/dialogs/PictureBrowserPages.h"

#include "foundation/Log.h"
#include "foundation/PictureRefusalWords.h"
#include "foundation/modResource.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureError.h"
#include "platform/pictures/PictureOpen.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeData>

namespace kvdesign {

QStringList pictureFilePatterns() {
    return {QStringLiteral("*.bmp"), QStringLiteral("*.ico"), QStringLiteral("*.wmf"),
            QStringLiteral("*.jpg"), QStringLiteral("*.gif")};
}

DatabasePictures::DatabasePictures(dao::Database &db, PictureDecoder decode)
    : m_db(db), m_decode(decode ? std::move(decode)
                                : [](const QByteArray &bytes) { return pictures::PictureFromData(bytes); }),
      m_decoded(qsizetype(kDecodedPicturesMB) << 20) {
    dao::Recordset rows =
        m_db.OpenRecordset(QStringLiteral("SELECT pictureId FROM pictures ORDER BY pictureId"));
    for (; !rows.Eof(); rows.MoveNext())
        m_ids.append(rows[QStringLiteral("pictureId")].Value().toLongLong());
}

QList<qint64> DatabasePictures::nextPage() {
    QList<qint64> page;
    if (m_ids.isEmpty())
        return page;
    // A table of fewer pictures than a page fills it with repeats.
    for (int i = 0; i < databasePageSize; ++i) {
        page.append(m_ids.at(m_next));
        m_next = (m_next + 1) % m_ids.size();
    }
    return page;
}

QImage DatabasePictures::picture(qint64 id) {
    if (const QImage *known = m_decoded.object(id))
        return *known;
    m_later.remove(id);
    const QImage read = readPicture(id);
    if (!m_later.contains(id))
        keep(id, read, m_refusals.value(id));
    return read;
}

void DatabasePictures::keep(qint64 id, const QImage &picture, const QString &refusal) {
    m_later.remove(id);
    m_decoded.insert(id, new QImage(picture), std::max<qsizetype>(1, picture.sizeInBytes()));
    if (refusal.isEmpty())
        m_refusals.remove(id);
    else
        m_refusals.insert(id, refusal);
}

QByteArray DatabasePictures::bytes(qint64 id) {
    dao::Recordset row = m_db.OpenRecordset(
        QStringLiteral("SELECT Picture FROM pictures WHERE pictureId = ?"), dao::dbOpenDefault, {id});
    return row.Eof() ? QByteArray() : row[QStringLiteral("Picture")].Value().toByteArray();
}

QImage DatabasePictures::readPicture(qint64 id) {
    try {
        return m_decode(bytes(id));
    } catch (const vb::VbError &e) {
        // A picture its page leaves for later is drawn afterwards.
        if (pictures::refusalReason(e) == pictures::RefusalReason::OpenTookTooLong) {
            m_later.insert(id);
            return {};
        }
        kv::LogTrace(QStringLiteral("loading database picture %1: %2").arg(id).arg(kv::RefusalLogText(e)));
        m_refusals.insert(id, kv::PictureRefusalWords(e));
        return {};
    }
}

DiskPage diskPage(const QStringList &files, int start) {
    DiskPage page;
    page.more = files.size() > diskPageSize;
    for (int i = 0; i < diskPageSize; ++i) {
        const qsizetype k = start + i;
        page.cells << (k >= 0 && k < files.size() ? files.at(k) : QString());
    }
    page.next = start + diskPageSize - 1 < files.size() - 1 ? start + diskPageSize : 0;
    return page;
}

namespace {

constexpr int kDrawingSide = 512; // pixels: the longest side a drawing is drawn at

// The types each box looks for, its own first. Drawings travel as SVG here; a Windows
// metafile is read when a program offers one, an enhanced metafile never.
const char *const kBitmapTypes[] = {"image/bmp", "image/x-bmp", "image/png", "image/jpeg", "image/gif"};
const char *const kDeviceBitmapTypes[] = {"image/png", "image/bmp", "image/x-bmp", "image/jpeg", "image/gif"};
const char *const kMetafileTypes[] = {"image/x-wmf", "image/wmf", "image/svg+xml", "image/x-emf",
                                      "image/emf"};
const char *const kEnhancedMetafileTypes[] = {"image/x-emf", "image/emf", "image/svg+xml", "image/x-wmf",
                                              "image/wmf"};
// Qt's image type, which the platform lists beside any picture type Qt reads.
const char *const kQtImageTypes[] = {"application/x-qt-image"};

constexpr int kRefusedFileText = 4233;      // "%1 cannot be shown."
constexpr int kRefusedClipboardText = 4234; // "The picture on the clipboard cannot be shown."

QImage drawingFromSvg(const QByteArray &bytes) {
    return pictures::DrawingFitted(bytes, kDrawingSide, QStringLiteral("The drawing on the clipboard"));
}

// A type of the clipboard decoded: its picture, or why there is none in words.
struct Decoded {
    QImage picture;
    QString refusal;
};

// Each type is fetched from the clipboard's owner and decoded once (read keeps what it
// gave, a null image and why for a failure): the boxes of a pair mostly find the same
// type. The box's refusal says why when it has types and none can be read.
template <size_t N>
QImage firstReadable(win::ClipboardReading &owner, const char *const (&types)[N], ClipboardPictures &out,
                     QHash<QString, Decoded> &read, QString &refusal) {
    for (const char *type : types) {
        const QString format = QLatin1String(type);
        if (!owner.offers(format))
            continue;
        auto known = read.find(format);
        if (known == read.end()) {
            known = read.insert(format, {});
            try {
                const QByteArray bytes = owner.bytes(format);
                known->picture = qstrcmp(type, "image/svg+xml") == 0 ? drawingFromSvg(bytes)
                                                                     : pictures::PictureFromData(bytes);
            } catch (const vb::VbError &e) {
                out.errorNumber = e.number();
                out.errorDescription = e.description();
                known->refusal = kv::RefusedPictureMessage(kRefusedClipboardText, e);
            }
        }
        if (!known->picture.isNull()) {
            refusal.clear();
            return known->picture;
        }
        if (refusal.isEmpty())
            refusal = known->refusal; // the box's own type first
    }
    return {};
}

} // namespace

ClipboardPictures clipboardPictures(const QMimeData &data, bool madeHere,
                                    win::ClipboardReading::Clock clock) {
    ClipboardPictures out;
    win::ClipboardReading owner(data, std::move(clock));
    QHash<QString, Decoded> read;
    out.pictures[0] = firstReadable(owner, kBitmapTypes, out, read, out.refusals[0]);
    out.pictures[1] = firstReadable(owner, kDeviceBitmapTypes, out, read, out.refusals[1]);
    out.pictures[2] = firstReadable(owner, kMetafileTypes, out, read, out.refusals[2]);
    out.pictures[3] = firstReadable(owner, kEnhancedMetafileTypes, out, read, out.refusals[3]);
    // The program's own picture, put there as an image, was never bytes. Another
    // program's is: Qt would decode it with its own readers, Qt Svg among them.
    if (out.pictures[0].isNull() && owner.offers(QLatin1String(kQtImageTypes[0]))) {
        QString refusal;
        // The program's own image, which was never bytes, is no question to an owner.
        const QImage image = madeHere ? qvariant_cast<QImage>(data.imageData())
                                      : firstReadable(owner, kQtImageTypes, out, read, refusal);
        out.pictures[0] = image;
        out.pictures[1] = image;
        if (!image.isNull() || !refusal.isEmpty()) {
            out.refusals[0] = refusal;
            out.refusals[1] = refusal;
        }
    }
    return out;
}

QString refusedFileWords(const QString &path, const vb::VbError &error) {
    return kv::MessageWithReason(kv::GetResString(kRefusedFileText).arg(QFileInfo(path).fileName()),
                                 kv::PictureRefusalWords(error));
}

QImage loadBrowserPicture(const QString &path, QString *refusal, bool *later) {
    try {
        return pictures::LoadPicture(path);
    } catch (const vb::VbError &e) {
        if (later && pictures::refusalReason(e) == pictures::RefusalReason::OpenTookTooLong) {
            *later = true;
            return {};
        }
        kv::LogTrace(QStringLiteral("loading a picture: ") + kv::RefusalLogText(e));
        if (refusal)
            *refusal = refusedFileWords(path, e);
        return {};
    }
}

} // namespace kvdesign
