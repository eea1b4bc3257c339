// DeviceCatalogue.h - the device database (template.kdt) as the device set reads it
// to make devices: a chassis row by row id or by manufacturer tag and part number, and
// a card row by card name. The database is opened read-only and kept open per path.
#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

struct sqlite3;

namespace kvf {

namespace detail {
class SqlStatement;
}

// The device database that CreateFromRowId and CreateFromPartNumber read. Empty: the
// common library's (KVGetTemplatePath), as the design manager's DatabaseRecord reads.
void setDeviceDatabasePath(const QString &path);
QString deviceDatabasePath();

struct CardRecord {
    QString name, bus, manufacturerTag, partNumber, linkModules;
    int firstPortNumber = 1;
    double price = 0;
};

class DeviceCatalogue {
public:
    // The catalogue at the current path, opened once. Errors: 3024 for a missing file,
    // 3343 for a file that is not a device database.
    static std::shared_ptr<DeviceCatalogue> current();
    explicit DeviceCatalogue(const QString &path);
    ~DeviceCatalogue();
    DeviceCatalogue(const DeviceCatalogue &) = delete;
    DeviceCatalogue &operator=(const DeviceCatalogue &) = delete;

    QString path() const { return m_path; }
    // Every field of the chassis row by its column name. Error 5 when there is no such row.
    QVariantMap device(qint64 rowId);
    // The row id of a device by manufacturer tag and part number (without regard to
    // case); 0 when there is none.
    qint64 findDevice(const QString &manufacturerTag, const QString &partNumber);
    std::optional<CardRecord> card(const QString &cardName);

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
    // Prepared once, on first use; they go before the connection closes.
    std::unique_ptr<detail::SqlStatement> m_deviceRow, m_findDevice;
    QHash<QString, std::optional<CardRecord>> m_cards; // read once per name
};

} // namespace kvf
