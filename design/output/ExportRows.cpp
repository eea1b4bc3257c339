// ExportRows.cpp - the chassisObjects row of a device and the mediaObjects row of a
// medium, each column guarded as the reports need it: a device whose asset columns fail
// is left out (and logged), one whose location, system or screen columns fail keeps
// the rest of its row.
#include "design/model/cScreenObject.h"
#include "design/model/modMedia.h"
#include "design/output/ReportExport.h"
#include "design/sheet/cDesignSheet.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

namespace kvdesign {

namespace {

// "MapLocation UserLocation" of a device's sheet data, trimmed as the program shows a
// location everywhere else: a device with only its user location (all that the import
// wizard writes) gives "Osaka", not " Osaka", which a report's filter would miss.
QString exportLocationOf(const kvf::FrameworkDevice &device) {
    const kvf::DeviceFieldGroup sheetData = device.SheetData();
    return vb::Trim(sheetData.value(QStringLiteral("MapLocation")).toString() + u' ' +
                    sheetData.value(QStringLiteral("UserLocation")).toString());
}

// A price as the reports take it: above 0, else 0 (an empty or unreadable price too).
double exportPrice(const QVariant &price) {
    bool ok = false;
    const double value = price.toDouble(&ok);
    return ok && value > 0 ? value : 0.0;
}

QString exportErrorText(const vb::VbError &e) {
    return QString::number(e.number()) + QStringLiteral(": ") + e.description();
}

void logDeviceLeftOut(const kvf::FrameworkDevice &d, const vb::VbError &e) {
    kv::LogMessage(QStringLiteral("Reports: device %1 <%2> left out of the export: error %3")
                       .arg(d.ID())
                       .arg(d.deviceIdentifier(), exportErrorText(e)));
}

// value as read the first time; a read that fails is tried again by the next row that
// asks.
template <class Read> QString readOnce(QString &value, bool &read, Read readValue) {
    if (!read) {
        value = readValue();
        read = true;
    }
    return value;
}

} // namespace

QString ReportExport::deviceIdentifierOf(const kvf::FrameworkDevice &device) const {
    DeviceNames &names = m_deviceNames[device.ID()];
    return readOnce(names.identifier, names.identifierRead, [&] { return device.deviceIdentifier(); });
}

QString ReportExport::deviceNameOf(const kvf::FrameworkDevice &device) const {
    DeviceNames &names = m_deviceNames[device.ID()];
    return readOnce(names.name, names.nameRead, [&] { return device.DeviceName(); });
}

QString ReportExport::deviceLocationOf(const kvf::FrameworkDevice &device) const {
    DeviceNames &names = m_deviceNames[device.ID()];
    return readOnce(names.location, names.locationRead, [&] { return exportLocationOf(device); });
}

void ReportExport::writeExportDevice(ExportTable &t, const kvf::DevicePtr &tempDevice,
                                     vb::Integer IDofSheet) {
    KV_TRACE(u"REPORTFO", u"+writeExportDevice");
    if (!tempDevice)
        vb::raise(vb::Err::ObjectNotSet);
    const kvf::FrameworkDevice &d = *tempDevice;
    // The walk reads every device's ports and slots once: those it read itself are let go
    // of when the device is written, so that the export does not keep the whole design's.
    struct ForgetParts {
        const kvf::FrameworkDevice &device;
        bool read;
        ~ForgetParts() {
            try {
                if (!read)
                    device.forgetParts();
            } catch (const vb::VbError &) {
                // Only memory: a device whose sheet went meanwhile holds none.
            }
        }
    } forgetParts{d, d.partsRead()};
    const kvf::DeviceFieldGroup assetStatic = d.AssetStatic();
    const kvf::DeviceFieldGroup assetDynamic = d.AssetDynamic();
    const auto dynamic = [&](const char *member) { return assetDynamic.value(QLatin1String(member)); };

    // A failure up to the price ends the whole export.
    t.AddNew();
    // Some forty of its fields are asked for below: in one statement rather than one each.
    d.readFieldsAhead();
    t.set("partNumber", d.partNumber());
    t.set("deviceIdentifier", deviceIdentifierOf(d));
    t.set("DeviceName", deviceNameOf(d));
    t.set("DeviceDescriptor", d.Member(QStringLiteral("Description")));
    t.set("Manufacturer", d.Manufacturer());
    for (const char *member : {"Height", "Width", "Depth", "Weight"})
        t.set(member, assetStatic.value(QLatin1String(member)));
    t.set("OperatingSystem", dynamic("OperatingSystem"));
    t.set("DeviceCategory", d.Member(QStringLiteral("DeviceCategory")));
    t.set("Applications", dynamic("Applications"));
    t.set("SerialNumber", dynamic("SerialNumber"));
    t.set("VendorForPurchase", dynamic("PlacePurchased"));
    t.set("PurchasePrice", exportPrice(dynamic("Price")));

    try {
        QString location = deviceLocationOf(d);
        if (const int size = t.size("Location"))
            location.truncate(size);
        t.set("Location", location);
    } catch (const vb::VbError &e) {
        kv::TraceUnwind(kvTraceSite);
        QString was;
        try {
            was = d.SheetData().value(QStringLiteral("MapLocation")).toString() + u' ' +
                  dynamic("WallJack").toString();
        } catch (const vb::VbError &) {
        }
        kv::LogTrace(QStringLiteral("location was <") + was + u'>');
        kv::LogMessage(QStringLiteral("error writing location field to chassisObjectTable! ") +
                       e.description());
    }

    try {
        t.set("Processor", dynamic("Processor"));
        t.set("ProcessorClock", dynamic("ProcessorClock"));
        t.set("RAMInstalled", dynamic("RAMInstalled"));
        t.set("RAMax", assetStatic.value(QStringLiteral("RAMax")));
        t.set("DiskType", dynamic("DiskType"));
        t.set("DiskSize", dynamic("DiskSize"));
        const kvf::DeviceFieldGroup userFields = d.UData();
        constexpr const char *kUserFields[] = {"UserField1", "UserField2", "UserField3", "UserField4",
                                               "UserField5", "UserField6", "UserField7", "UserField8",
                                               "UserField9", "UserField10"};
        for (int i = 0; i < 10; ++i)
            t.set(kUserFields[i], userFields.value(i));
        for (const char *member :
             {"Firmware", "InternalReqNum", "PurchaseOrderNum", "InstallationDate", "AssetTag", "CostCenter",
              "WarrantyStartDate", "WarrantyDuration", "DatePurchased"})
            t.set(member, dynamic(member));
    } catch (const vb::VbError &e) {
        // The device is left out, but never without a word: a report that misses a
        // device can be explained from the log.
        kv::TraceUnwind(kvTraceSite);
        t.CancelUpdate();
        logDeviceLeftOut(d, e);
        return;
    }

    const kvf::DeviceFieldGroup sysMgmt = d.SysMgmt();
    int snmpError = 0;
    for (const char *member :
         {"SystemOID", "SystemDescription", "SystemLocation", "SystemContact", "SystemServices"}) {
        try {
            t.set(member, sysMgmt.value(QLatin1String(member)));
        } catch (const vb::VbError &e) {
            kv::TraceUnwind(kvTraceSite);
            snmpError = e.number();
        }
    }
    if (snmpError)
        kv::LogMessage(QStringLiteral("error %1 writing SNMP values to report file.").arg(snmpError));

    // The screen columns come from the design being exported, which need not be the
    // design of the active sheet form.
    const auto screenColumn = [&](const char *column, const std::function<QVariant()> &value) {
        try {
            t.set(column, value());
        } catch (const vb::VbError &e) {
            kv::TraceUnwind(kvTraceSite);
            kv::LogMessage(
                QStringLiteral("Unable to export version 2.0.2 screen coordinate information. Error ") +
                exportErrorText(e));
        }
    };
    cScreenObject *item = nullptr;
    const auto screenItem = [&]() -> cScreenObject & {
        if (!item && m_design)
            item = m_design->GetScreenObject(tempDevice);
        if (!item)
            vb::raise(vb::Err::ObjectNotSet,
                      QStringLiteral("The device is not shown on any window of the design."));
        return *item;
    };
    screenColumn("DeviceUniqueID", [&] { return QVariant(QString::number(d.ID())); });
    screenColumn("ScreenXCoord",
                 [&] { return QVariant(vb::IntDiv(screenItem().CenterX(), win::TwipsPerPixelX())); });
    screenColumn("ScreenYCoord",
                 [&] { return QVariant(vb::IntDiv(screenItem().CenterY(), win::TwipsPerPixelY())); });
    screenColumn("ScreenIndex", [&] { return QVariant(IDofSheet); });

    try {
        WriteSlotObjects(tempDevice);
        WriteEmbeddedPorts(tempDevice);
        t.set("MapLocation", d.SheetData().value(QStringLiteral("MapLocation")));
        t.Update();
    } catch (const vb::VbError &e) {
        // The rows already written for its slots and ports stay.
        kv::TraceUnwind(kvTraceSite);
        t.CancelUpdate();
        logDeviceLeftOut(d, e);
    }
}

void ReportExport::writeExportMedia(ExportTable &t, const kvf::MediaPtr &tempMedia) {
    KV_TRACE(u"REPORTFO", u"-writeExportMedia");
    if (!tempMedia)
        vb::raise(vb::Err::ObjectNotSet);
    const kvf::FrameworkMedia &m = *tempMedia;
    const kvf::DevicePtr device1 = m.Device1(), device2 = m.Device2();
    if (!device1 || !device2)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("Media %1 lacks a device at one end.").arg(m.ID()));
    t.AddNew();
    t.set("mediaType", modMedia::GetMediaName(vb::CInt(m.MediaTypeIndex()), -1));
    t.set("mediaTypeExtension", m.MediaTypeString());
    t.set("MediaSpeed", m.MediaSpeed());
    t.set("mediaLength", m.MediaLength());
    t.set("MediaUnits", m.MediaUnits());
    t.set("CircuitIDInternal", m.CircutIDInternal());
    t.set("CircuitIDExternal", m.CircutIDExternal());
    t.set("Device1Name", deviceIdentifierOf(*device1));
    t.set("Device2Name", deviceIdentifierOf(*device2));
    t.set("Device1Type", deviceNameOf(*device1));
    t.set("Device2Type", deviceNameOf(*device2));
    t.set("Device1Location", deviceLocationOf(*device1));
    t.set("Device2Location", deviceLocationOf(*device2));
    t.set("MediaUniqueID", m.ID());
    t.set("Device1UniqueID", device1->ID());
    t.set("Device2UniqueID", device2->ID());
    t.Update();
}

} // namespace kvdesign
