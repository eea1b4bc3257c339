// DeviceCatalogue.cpp - reading device and card rows of the device database.
#include "platform/framework/DeviceCatalogue.h"

#include "platform/dao/DaoError.h"

#include "platform/common/Installation.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/SqlStatement.h"

#include <QFileInfo>
#include <QMutex>

#include <sqlite3.h>

namespace kvf {

namespace {

QMutex g_lock;
QString g_path;
std::shared_ptr<DeviceCatalogue> g_current;

} // namespace

void setDeviceDatabasePath(const QString &path) {
    QMutexLocker lock(&g_lock);
    g_path = path;
    g_current.reset();
}

QString deviceDatabasePath() {
    QMutexLocker lock(&g_lock);
    if (!g_path.isEmpty())
        return g_path;
    return kvcomm::KVGetTemplatePath();
}

std::shared_ptr<DeviceCatalogue> DeviceCatalogue::current() {
    const QString path = deviceDatabasePath();
    QMutexLocker lock(&g_lock);
    if (!g_current || g_current->path() != path)
        g_current = std::make_shared<DeviceCatalogue>(path);
    return g_current;
}

DeviceCatalogue::DeviceCatalogue(const QString &path) : m_path(path) {
    if (!QFileInfo(path).isFile())
        raiseFramework(dao::jetFileNotFound,
                       QStringLiteral("Could not find the device database '%1'.").arg(path));
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        raiseFramework(dao::jetFileNotFound,
                       QStringLiteral("Could not open the device database '%1'.").arg(path));
    }
    sqlite3_stmt *check = nullptr;
    const bool ok = sqlite3_prepare_v2(m_db, "SELECT ChassisID, EmbeddedLinks FROM chassisObjects LIMIT 0",
                                       -1, &check, nullptr) == SQLITE_OK &&
                    sqlite3_finalize(check) == SQLITE_OK &&
                    sqlite3_prepare_v2(m_db, "SELECT CardName, LinkModules FROM card_template LIMIT 0", -1,
                                       &check, nullptr) == SQLITE_OK;
    sqlite3_finalize(check);
    if (!ok) {
        sqlite3_close(m_db);
        m_db = nullptr;
        raiseFramework(dao::jetUnrecognizedFormat,
                       QStringLiteral("'%1' is not a device database.").arg(path));
    }
}

DeviceCatalogue::~DeviceCatalogue() {
    m_deviceRow.reset();
    m_findDevice.reset();
    sqlite3_close(m_db);
}

QVariantMap DeviceCatalogue::device(qint64 rowId) {
    if (!m_deviceRow)
        m_deviceRow =
            std::make_unique<detail::SqlStatement>(m_db, "SELECT * FROM chassisObjects WHERE ChassisID = ?1");
    detail::SqlStatement &q = *m_deviceRow;
    q.bind(1, rowId);
    QVariantMap row;
    if (q.step())
        for (int i = 0; i < q.columnCount(); ++i)
            row.insert(q.columnName(i), q.value(i));
    q.reset();
    if (row.isEmpty())
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("The device database has no device with row id %1.").arg(rowId));
    return row;
}

qint64 DeviceCatalogue::findDevice(const QString &manufacturerTag, const QString &partNumber) {
    if (!m_findDevice)
        m_findDevice = std::make_unique<detail::SqlStatement>(
            m_db, "SELECT ChassisID FROM chassisObjects WHERE ManufacturerTag = ?1 COLLATE NOCASE "
                  "AND PartNumber = ?2 COLLATE NOCASE ORDER BY ChassisID LIMIT 1");
    detail::SqlStatement &q = *m_findDevice;
    q.bind(1, manufacturerTag).bind(2, partNumber);
    const qint64 rowId = q.step() ? q.int64(0) : 0;
    q.reset();
    return rowId;
}

std::optional<CardRecord> DeviceCatalogue::card(const QString &cardName) {
    if (const auto it = m_cards.constFind(cardName); it != m_cards.constEnd())
        return *it;
    // Card names compare exactly, as the slot texts name them.
    detail::SqlStatement q(m_db,
                           "SELECT CardName, CardBus, ManufacturerTag, PartNumber, LinkModules, "
                           "FirstPortNumber, Price FROM card_template WHERE CardName = ?1 COLLATE BINARY "
                           "ORDER BY rowid LIMIT 1");
    q.bind(1, cardName);
    if (!q.step()) {
        m_cards.insert(cardName, std::nullopt);
        return std::nullopt;
    }
    CardRecord c;
    c.name = q.text(0);
    c.bus = q.text(1);
    c.manufacturerTag = q.text(2);
    c.partNumber = q.text(3);
    c.linkModules = q.text(4);
    c.firstPortNumber = q.isNull(5) ? 1 : int(q.int64(5));
    c.price = q.real(6);
    m_cards.insert(cardName, c);
    return c;
}

} // namespace kvf
