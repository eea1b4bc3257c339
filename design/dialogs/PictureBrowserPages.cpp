#include "design/dialogs/PictureBrowserPages.h"

#include "foundation/Log.h"
#include "platform/controls/Picture.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

QStringList pictureFilePatterns() {
    return {QStringLiteral("*.bmp"), QStringLiteral("*.ico"), QStringLiteral("*.wmf"),
            QStringLiteral("*.jpg"), QStringLiteral("*.gif")};
}

DatabasePictures::DatabasePictures(dao::Database &db) : m_db(db) {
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

QImage DatabasePictures::picture(qint64 id) const {
    try {
        dao::Recordset row = m_db.OpenRecordset(
            QStringLiteral("SELECT Picture FROM pictures WHERE pictureId = ?"), dao::dbOpenDefault, {id});
        if (row.Eof())
            return {};
        return controls::PictureFromData(row[QStringLiteral("Picture")].Value().toByteArray());
    } catch (const vb::VbError &e) {
        kv::LogTrace(QStringLiteral("error %1 loading database picture %2").arg(e.number()).arg(id));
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

QImage loadBrowserPicture(const QString &path) {
    try {
        return controls::LoadPicture(path);
    } catch (const vb::VbError &e) {
        kv::LogTrace(QStringLiteral("error %1 loading picture: %2").arg(e.number()).arg(path));
        return {};
    }
}

} // namespace kvdesign
