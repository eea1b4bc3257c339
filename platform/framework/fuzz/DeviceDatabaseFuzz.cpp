// DeviceDatabaseFuzz.cpp - fuzz target: a device database (template.kdt) from outside,
// from which the design manager makes devices with their cards and ports, shows their
// records and pictures, joins two of them and saves the sheet. An input that is not a
// file image is SQL run on a copy of the sample device database.
#include "platform/dao/Sqlite.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"
#include "testing/fuzz/FuzzInput.h"

#include <QDir>

namespace {

// The rows the walk makes devices of: the first few, so that a large file stays quick.
constexpr int kRows = 6;

QList<qint64> firstRows(const QString &path) {
    QList<qint64> rows;
    try {
        dao::Statement select(
            dao::openConnection(path, true),
            QStringLiteral("SELECT ChassisID FROM chassisObjects ORDER BY ChassisID LIMIT %1").arg(kRows));
        while (select.step())
            rows.append(select.int64(0));
    } catch (const vb::VbError &) {
    }
    return rows;
}

// Every port of the device, and of the cards in its slots.
void walk(const kvf::DevicePtr &device, QList<kvf::PortPtr> &ports) {
    for (int i = 0; i < device->GetAllPortCount(); ++i) {
        const kvf::PortPtr port = device->AnyPort(i);
        port->PortNumDisplayString(3);
        port->PhysicalProtocol();
        ports.append(port);
    }
    for (int i = 0; i < device->GetAllSlotCount(); ++i) {
        const kvf::SlotPtr slot = device->Slots(i);
        slot->SlotNumDisplayString(1);
        slot->CardName();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare(true);
    static kvf::KVFramework *framework = new kvf::KVFramework;
    const QString path = kvfuzz::writeDatabaseInput(data, size, QStringLiteral("template.kdt"),
                                                    kvtest::sampleDeviceDatabase());
    if (path.isEmpty())
        return 0;
    framework->setDeviceDatabasePath(path);
    kvf::SheetPtr sheet;
    try {
        sheet = framework->NewSheet();
        QList<kvf::PortPtr> ports;
        for (qint64 row : firstRows(path)) {
            try {
                framework->DatabaseDevice(row);
                const QVariantMap values = framework->DatabaseRecord(row);
                framework->DatabasePicture(values.value(QStringLiteral("DisplayIcon")).toLongLong());
            } catch (const vb::VbError &) {
            }
            try {
                walk(sheet->DeviceSet().CreateFromRowId(row), ports);
            } catch (const vb::VbError &) {
            }
        }
        if (ports.size() >= 2)
            sheet->MediaSet().Connect(ports.first(), ports.last(), 2, 2);
        sheet->SaveSheetAs(QDir::temp().filePath(QStringLiteral("made.kds")));
    } catch (const vb::VbError &) {
    }
    if (sheet)
        sheet->CloseSheet(false);
    return 0;
}
