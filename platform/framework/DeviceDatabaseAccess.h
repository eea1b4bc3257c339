// DeviceDatabaseAccess.h - what the design manager reads of the device database
// (template.kdt): a device row as a record, a row's values by field name, and the
// pictures the rows refer to by their DisplayIcon.
#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

namespace kvf {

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

// Reads of the device database at path. Errors: the database layer's for a file that is
// missing or not a database; 5 for a row id the database lacks; 9 for a picture it lacks
// and 481 for one that cannot be read.
QVariantMap readDatabaseRecord(const QString &path, qint64 rowId);
DatabaseDeviceRecord readDatabaseDevice(const QString &path, qint64 rowId);
QImage readDatabasePicture(const QString &path, qint64 pictureId);

// Reads outside input: the number of ports a port list text (EmbeddedLinks) describes -
// entries separated by ";", each counting the whole number in its second ","-field -
// and the number of slots a slot list text (SlotsDescription) describes - entries ended
// by "]);", each starting with its slot count before the first blank. Malformed entries
// count 0.
int countDescribedPorts(const QString &embeddedLinks);
int countDescribedSlots(const QString &slotsDescription);

} // namespace kvf
