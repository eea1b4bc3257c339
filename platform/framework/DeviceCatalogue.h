// DeviceCatalogue.h - the device database (template.kdt) as the framework reads it, one
// way for every reader: a chassis row by row id or by manufacturer tag and part number
// (to make devices), a card row by card name, a device's values for the quick-look
// window, and the pictures that rows name by their DisplayIcon. The database is opened
// read-only through the database layer and kept open per path.
#pragma once

#include "platform/dao/Sqlite.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace kvf {

// The device database that CreateFromRowId and CreateFromPartNumber read. Empty: the
// common library's (KVGetTemplatePath), as the design manager's DatabaseRecord reads.
void setDeviceDatabasePath(const QString &path);
QString deviceDatabasePath();

struct CardRecord {
    QString name, bus, manufacturerTag, partNumber, linkModules;
    qint64 firstPortNumber = 1; // as the file has it: checked where a card is fitted
    double price = 0;
};

// The values of one device row that the quick-look window shows.
struct DatabaseDeviceRecord {
    qint64 rowId = 0;
    QString Category; // DeviceCategory
    QString Manufacturer;
    QString partNumber;     // PartNumber
    QString ProductName;    // DeviceName
    QString Description;    // DeviceDescriptor
    int PortCount = 0;      // the ports the EmbeddedLinks text describes
    int SlotCount = 0;      // the slots the SlotsDescription text describes
    QString Specifications; // SpecNotes
    QString SystemOID;
    QString Height, Width, Depth, Weight;
    QString Processor;
};

class DeviceCatalogue {
public:
    // The catalogue at the current path, opened once (again when another file has taken
    // the path's place). Errors: 3024 for a missing file, 3343 for a file that is not a
    // device database.
    static std::shared_ptr<DeviceCatalogue> current();
    explicit DeviceCatalogue(const QString &path);
    DeviceCatalogue(const DeviceCatalogue &) = delete;
    DeviceCatalogue &operator=(const DeviceCatalogue &) = delete;

    QString path() const { return m_path; }

    // Every field of the chassis row by its column name: as stored (what a device made
    // from the row copies), or typed by the column's declared type (dates as dates).
    // Error 5 when there is no such row.
    enum class Values { Stored, Typed };
    QVariantMap device(qint64 rowId, Values form = Values::Stored);
    // The values of the quick-look window (error 5 as above).
    DatabaseDeviceRecord deviceRecord(qint64 rowId);
    // The row id of a device by manufacturer tag and part number (without regard to
    // case); 0 when there is none.
    qint64 findDevice(const QString &manufacturerTag, const QString &partNumber);
    std::optional<CardRecord> card(const QString &cardName);
    // A picture by its id: error 9 for one the database lacks, 481 for one that cannot
    // be read; or its bytes as the database holds them (error 9 as above).
    QImage picture(qint64 pictureId);
    QByteArray pictureData(qint64 pictureId);

private:
    // Opens the file at the path, its hot journal rolled back first, and holds it against
    // a device database (the errors the constructor names); the connection before stays
    // when that fails.
    void open();
    // Runs read. A merge killed in its commit while the catalogue is open leaves a hot
    // journal that this read-only connection may not roll back, and every read fails on
    // it: on that failure alone the file is opened again (open) and read runs once more.
    template <typename Read> auto readPastAKilledMerge(Read read) -> decltype(read());
    // Whether the file at the path is still the one opened.
    bool stillOpened() const;
    // Drops the rows and cards read once another connection has changed the file.
    void forgetWhatAnotherProgramChanged();

    QString m_path;
    dao::ConnectionPtr m_db;
    quint64 m_device = 0, m_inode = 0; // the file opened
    // Cards by name and rows by row id and form, read while no other connection has
    // changed the file (its data version): a conversion upgrades thousands of devices of
    // a few kinds.
    QHash<QString, std::optional<CardRecord>> m_cards;
    QHash<QPair<qint64, int>, QVariantMap> m_rows;
    qint64 m_rowsVersion = -1;
};

// Reads outside input: the number of ports a port list text (EmbeddedLinks) describes -
// entries separated by ";", each counting the whole number in its second ","-field -
// and the number of slots a slot list text (SlotsDescription) describes - entries ended
// by "]);", each starting with its slot count before the first blank. Malformed entries
// count 0.
int countDescribedPorts(const QString &embeddedLinks);
int countDescribedSlots(const QString &slotsDescription);

} // namespace kvf
