// SheetRecords.h - the kinds of objects a design sheet holds: devices, media, combined
// devices (aggregates), collection records (one per sheet window) and the rows of
// foreign tables (child media, offpage icons, free pictures, drawing objects). Each is
// a FrameworkRecord with its named properties, back reference and deletion states;
// the members a kind adds are listed with it.
#pragma once

#include "platform/framework/FrameworkRecord.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

namespace kvf {

// A device. Its catalogue and asset fields are columns of the sheet's chassisObjects
// table, named as in the device database (plus LabelTop, SerialNumber, WallJack,
// Applications, VendorForPurchase, InternalReqNum, PurchaseOrderNum, CostCenter,
// AssetTag, UserField1..UserField10), so that programs reading sheet and palette files
// with plain SQL see the same values as the device's members.
class FrameworkDevice : public FrameworkRecord {
public:
    // A chassisObjects field by name (without regard to case); Null reads as an invalid
    // QVariant. Error 5 names a field the table does not have; ChassisID, ExtraData
    // and Deleted are the framework's and cannot be written here.
    QVariant Field(const QString &column) const;
    void SetField(const QString &column, const QVariant &value);
    // Every field name of the device table, in table order.
    static QStringList fieldNames();

private:
    friend class detail::SheetStore;
    using FrameworkRecord::FrameworkRecord;
};

// A media between two ports.
class FrameworkMedia : public FrameworkRecord {
public:
    // The restorable deletion of a media (the first Delete); a deleted or destroyed media
    // is left as it is.
    void Destroy();

private:
    friend class detail::SheetStore;
    using FrameworkRecord::FrameworkRecord;
};

// A combined device.
class FrameworkAggregate : public FrameworkRecord {
public:
    // The restorable deletion of the combined device, as Destroy of a media.
    void Destroy();

private:
    friend class detail::SheetStore;
    using FrameworkRecord::FrameworkRecord;
};

// One sheet window: the top sheet has key 1, every collection its own record.
class CollectionRecord : public FrameworkRecord {
public:
    // The window that shows this record, for the program's own use; not kept in the
    // file, and cleared when that object is destroyed.
    QObject *AssociatedForm() const { return m_form.data(); }
    void setAssociatedForm(QObject *form) { m_form = form; }

    // Keeps the bytes of the file at path with the record under name (names compare
    // without regard to case); an empty path removes the stored file. Errors: 53 when
    // the file cannot be read.
    void StoreFile(const QString &name, const QString &path);
    // Writes the stored file to a new temporary file and returns its path; the caller
    // deletes it. Error 53 when nothing is stored under name.
    QString ExtractFile(const QString &name) const;
    bool hasStoredFile(const QString &name) const;

private:
    friend class detail::SheetStore;
    using FrameworkRecord::FrameworkRecord;
    QPointer<QObject> m_form;
};

// A row of a foreign table.
class FrameworkForeignObject : public FrameworkRecord {
private:
    friend class detail::SheetStore;
    using FrameworkRecord::FrameworkRecord;
};

using DevicePtr = std::shared_ptr<FrameworkDevice>;
using MediaPtr = std::shared_ptr<FrameworkMedia>;
using AggregatePtr = std::shared_ptr<FrameworkAggregate>;
using CollectionRecordPtr = std::shared_ptr<CollectionRecord>;
using ForeignObjectPtr = std::shared_ptr<FrameworkForeignObject>;

} // namespace kvf
