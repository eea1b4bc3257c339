// ReportFixture.cpp - the rows of the report fixture, written in one transaction.
#include "platform/print/tests/ReportFixture.h"

#include "platform/dao/Sqlite.h"
#include "testing/RunDir.h"

#include <QFile>
#include <QStringList>

namespace kvtest {

namespace {

// Builds a deterministic sample database by copying a template and inserting rows for network
// groups, devices, ports, slots and media within one transaction. Values come from fixed lists and
// from arithmetic on the device, port and slot numbers, with no clock or random source, so equal
// arguments give equal rows. Rows refer to each other through ids worked out here, not read back
// from the database, so the id formulas in the separate inserts have to change together.
const QStringList kCategories = {"Hub",         "Switch",      "Router",      "Bridge",      "Server",
                                 "Workstation", "Printer",     "Modem",       "Transceiver", "CSU/DSU",
                                 "Repeater",    "Patch Panel", "Concentrator"};
const QStringList kMakers = {"Acme Networks", "Blue Systems", "Cedar Data"};
const QStringList kLocations = {"Building A", "Building B", ""};
const QStringList kConnectors = {"RJ-45", "BNC", "SC Fiber"};

// Builds one placeholder per column and binds the values by position, so values must follow the
// order of columns. Table and column names go into the SQL text unquoted and must be plain
// identifiers.
void insert(const dao::ConnectionPtr &conn, const QString &table, const QStringList &columns,
            const QVariantList &values) {
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    dao::Statement statement(
        conn,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')));
    statement.run(values);
}

} // namespace

// Whatever was at path is replaced. With zero devices the loop body never runs, so only the
// network groups are added and the modulo by devices is never reached.
void writeReportFixture(const QString &path, int devices, int portsPerDevice) {
    // QFile::copy does not overwrite, so an old file left here would stay and receive the new rows
    // on top of its own.
    QFile::remove(path);
    QFile::copy(exportTemplate(), path);
    // A copy takes over the permissions of its source, and a read-only template would give a
    // database that refuses the inserts.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const dao::ConnectionPtr conn = dao::openConnection(path, false);
    // Without an explicit transaction SQLite commits after each insert, which is slow for large
    // fixtures.
    conn->execute(QStringLiteral("BEGIN"));
    const QStringList groupNames = {"Engineering LAN", "Sales LAN"};
    // Ids run in protocol order with two names each: IP has 1 and 2, IPX 3 and 4, DECnet 5 and 6,
    // AppleTalk 7 and 8. The braced list evaluates left to right, so the protocol number is chosen
    // from the id already incremented: id 5 gives 3.
    int groupId = 0;
    for (const QString &protocol :
         {QStringLiteral("IP"), QStringLiteral("IPX"), QStringLiteral("DECnet"), QStringLiteral("AppleTalk")})
        for (const QString &name : groupNames)
            insert(
                conn, "networkGroups", {"ID", "majorProtocolID", "majProtocolString", "NetworkGroupName"},
                {++groupId, groupId <= 2 ? 1 : (groupId <= 4 ? 2 : (groupId <= 6 ? 3 : 4)), protocol, name});
    // Counts across all devices, so slot ids do not repeat. The first id used is 1, which leaves 0
    // free to mean no slot.
    qint64 slotId = 0;
    for (int d = 1; d <= devices; ++d) {
        // Device 1 is a Hub, device 13 a Concentrator, and device 14 a Hub again.
        const QString category = kCategories[(d - 1) % kCategories.size()];
        // Device 10 is a CSU/DSU and becomes CSU-010; numbers above 999 simply grow wider.
        const QString name =
            QStringLiteral("%1-%2").arg(category.left(3).toUpper()).arg(d, 3, 10, QChar(u'0'));
        // The different moduli make values repeat at different intervals. Device 4 gets PN-104,
        // Blue Systems, Building B and a price of 449.5, while every third device, starting with
        // 2, has an empty location.
        insert(conn, "chassisObjects",
               {"partNumber",    "deviceIdentifier", "DeviceName",      "DeviceDescriptor",
                "Manufacturer",  "DeviceCategory",   "OperatingSystem", "Applications",
                "Firmware",      "Processor",        "ProcessorClock",  "RAMInstalled",
                "DiskType",      "DiskSize",         "SerialNumber",    "VendorForPurchase",
                "PurchasePrice", "Location",         "InternalReqNum",  "PurchaseOrderNum",
                "CostCenter",    "DatePurchased",    "DeviceUniqueID",  "ScreenIndex"},
               {QStringLiteral("PN-%1").arg(100 + d % 7),
                name,
                category + QStringLiteral(" model %1").arg(d % 5),
                QStringLiteral("A %1 of the test network").arg(category.toLower()),
                kMakers[d % kMakers.size()],
                category,
                d % 2 ? QStringLiteral("NetOS 4") : QString(),
                QStringLiteral("Mail, Files"),
                QStringLiteral("1.%1").arg(d % 4),
                QStringLiteral("x86"),
                2.5,
                16.0,
                QStringLiteral("SSD"),
                512.0,
                QStringLiteral("SN%1").arg(1000 + d),
                d % 3 ? QStringLiteral("Vendor One") : QStringLiteral("Vendor Two"),
                100.0 * (d % 9) + 49.5,
                kLocations[d % kLocations.size()],
                QStringLiteral("REQ-%1").arg(d % 4),
                QStringLiteral("PO-%1").arg(d % 5),
                QStringLiteral("CC-%1").arg(d % 3),
                45000.0 + d,
                d,
                1});
        // Slot 0 marks a chassis port, which fills embeddedPortNumber and leaves the slot and card
        // port columns null; another slot id does the reverse.
        auto port = [&](int number, qint64 slot) {
            // Odd ports are connected and even ones leave the media and peer columns null. The
            // peer is the next device, wrapping from the last to device 1.
            const bool used = number % 2 == 1;
            // Gives 1 or 2, alternating by port and device. Adding 2, 4 and 6 picks the group of
            // the same name under the other protocols, so 2 leads to 2, 4, 6 and 8, all Sales LAN.
            const int netGroup = (number + d) % 2 + 1;
            // Splitting the device number at 250 keeps the IP octets in range: device 260, port 3
            // gets 10.1.10.3. The IPX and Mac parts are hexadecimal, so device 26 shows as
            // 0000001a and 1a.
            insert(conn, "portTable",
                   {"DeviceUniqueID",
                    "EmbeddedPort",
                    "embeddedPortNumber",
                    "slotTableID",
                    "cardPortNumber",
                    "portConnector",
                    "portPhysicalProtocol",
                    "portLogicalProtocol",
                    "OnTConnector",
                    "MediaUniqueID",
                    "ConnectedDeviceID",
                    "ConnectedDeviceLabelTop",
                    "portused",
                    "IP",
                    "IPX",
                    "DECnet",
                    "DLCI",
                    "X25",
                    "Mac",
                    "AppleTalk",
                    "IPNetwork",
                    "IPXNetwork",
                    "DecNetNetwork",
                    "ATNetwork"},
                   {d,
                    slot == 0,
                    slot == 0 ? QVariant(number) : QVariant(),
                    slot ? QVariant(slot) : QVariant(),
                    slot ? QVariant(number) : QVariant(),
                    kConnectors[number % kConnectors.size()],
                    QStringLiteral("Ethernet"),
                    QStringLiteral("TCP/IP"),
                    false,
                    used ? QVariant(10000 + d) : QVariant(),
                    used ? QVariant(d % devices + 1) : QVariant(),
                    used ? QVariant(QStringLiteral("Peer %1").arg(d % devices + 1)) : QVariant(),
                    used,
                    QStringLiteral("10.%1.%2.%3").arg(d / 250).arg(d % 250).arg(number),
                    QStringLiteral("%1:%2").arg(d, 8, 16, QChar(u'0')).arg(number),
                    QStringLiteral("1.%1").arg(d),
                    number % 4 == 0 ? QVariant(QStringLiteral("%1").arg(100 + number)) : QVariant(),
                    number % 4 == 1 ? QVariant(QStringLiteral("3110%1").arg(d)) : QVariant(),
                    QStringLiteral("00:10:%1:%2")
                        .arg(d % 256, 2, 16, QChar(u'0'))
                        .arg(number % 256, 2, 16, QChar(u'0')),
                    QStringLiteral("%1.%2").arg(d).arg(number),
                    netGroup,
                    netGroup + 2,
                    netGroup + 4,
                    netGroup + 6});
        };
        for (int p = 1; p <= portsPerDevice; ++p)
            port(p, 0);
        if (d % 3 == 0) {
            for (int s = 1; s <= 2; ++s) {
                // Slot 1 holds a card; slot 2 stays empty, with its card columns null. Device 3
                // takes slot ids 1 and 2, device 6 takes 3 and 4.
                insert(conn, "slotTable",
                       {"slotID", "slotNumber", "BusName", "CardName", "DeviceUniqueID", "Manufacturer",
                        "partNumber", "Price", "parentSlotID"},
                       {++slotId, s, QStringLiteral("PCI"),
                        s == 1 ? QVariant(QStringLiteral("Quad Ethernet")) : QVariant(), d,
                        s == 1 ? QVariant(kMakers[d % kMakers.size()]) : QVariant(),
                        s == 1 ? QVariant(QStringLiteral("CARD-%1").arg(d % 3)) : QVariant(),
                        s == 1 ? QVariant(199.0) : QVariant(), 0});
                // Card ports must be written before the next pass increments slotId, while it
                // still names the slot holding the card.
                if (s == 1)
                    for (int p = 1; p <= 2; ++p)
                        port(p, slotId);
            }
        }
        // Each medium joins device d to d + 1, so the last device starts none. Indexing the
        // categories with d gives the neighbour's category, because device d itself uses d - 1.
        // The id 10000 + d matches the one on the used ports of device d.
        if (d < devices)
            insert(conn, "mediaObjects",
                   {"mediaType", "mediaTypeExtension", "MediaSpeed", "mediaLength", "MediaUnits",
                    "CircuitIDInternal", "CircuitIDExternal", "Device1Name", "Device2Name", "Device1Type",
                    "Device2Type", "Device1Location", "Device2Location", "MediaUniqueID", "Device1UniqueID",
                    "Device2UniqueID"},
                   {d % 2 ? QStringLiteral("Cat 5") : QStringLiteral("Fiber"), QStringLiteral("UTP"), 100.0,
                    10.0 * d, 1, QStringLiteral("INT-%1").arg(d),
                    d % 4 ? QVariant(QStringLiteral("EXT-%1").arg(d)) : QVariant(), name,
                    QStringLiteral("Peer %1").arg(d + 1), category, kCategories[d % kCategories.size()],
                    kLocations[d % kLocations.size()], kLocations[(d + 1) % kLocations.size()], 10000 + d, d,
                    d + 1});
    }
    // Closing with the transaction still open would roll back the inserted rows.
    conn->execute(QStringLiteral("COMMIT"));
    conn->close();
}

} // namespace kvtest
