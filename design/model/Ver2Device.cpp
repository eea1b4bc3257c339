// Ver2Device.cpp - a device of an older (version-2) sheet or palette: one row of its
// device table, one column per property, copied onto a new framework device through
// the surrogate's own lets so that the same conversions apply as everywhere else.
// The row is outside input: a column that is missing, null or of the wrong type simply
// leaves its property unset.
#include "design/model/cSurrogateDevice.h"

#include "design/model/cScreenObject.h"
#include "foundation/Log.h"
#include "platform/framework/KFWCollection.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <optional>
#include <span>

namespace kvdesign {

namespace {

// Jet compared column names without regard to case.
std::optional<QVariant> ver2Column(const QVariantMap &row, const QString &name) {
    const auto exact = row.constFind(name);
    if (exact != row.cend())
        return exact.value();
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return std::nullopt;
}

bool isNullValue(const QVariant &value) {
    return !value.isValid() || value.isNull();
}

// property = column, in the order the properties are written.
struct Ver2Field {
    const char *property;
    const char *column;
};

constexpr Ver2Field kConfiguration[] = {
    {"ManufacturerTag", "ManufacturerTag"},       {"partNumber", "partNumber"},
    {"slotsDescription", "slotsDescription"},     {"BlackBox", "BlackBox"},
    {"embeddedLinks", "embeddedLinks"},           {"EmbeddedLinkConfig", "EmbeddedLinkConfig"},
    {"CardsInstalled", "CardsInstalled"},         {"DaughterCardBus", "DaughterBusConfig"},
    {"DaughterCardConfig", "DaughterCardConfig"},
};

constexpr Ver2Field kDescription[] = {
    {"AltMfgTag", "AlternateManufacturer"},
    {"AltPartNum", "AlternatePartNumber"},
    {"NickName", "NickName"},
    {"DeviceName", "DeviceName"},
    {"Manufacturer", "Manufacturer"},
    {"Description", "DeviceDescriptor"},
    {"Height", "Height"},
    {"Width", "Width"},
    {"Depth", "Depth"},
    {"Weight", "Weight"},
    {"PowerSupplies", "PowerSupplies"},
    {"SpecNotes", "SpecNotes"},
    {"PeripheralNotes", "PeripheralNotes"},
    {"OperatingSystem", "OperatingSystem"},
    {"Applications", "Applications"},
    {"SerialNumber", "SerialNumber"},
    {"SysMgmtSystemOID", "SystemOID"},
    {"SysMgmtSystemDescription", "SystemDescription"},
    {"SysMgmtSystemLocation", "SystemLocation"},
    {"SysMgmtSystemContact", "SystemContact"},
    {"SysMgmtSystemServices", "SystemServices"},
    {"PlacePurchased", "VendorForPurchase"},
    {"CardPortAddress", "CardPortAddress"},
    {"UserNotes", "UserNotes"},
    {"PictureFrontName", "FrontPanelPicture"},
    {"UserLocation", "WallJack"},
    {"MapLocation", "MapLocation"},
    {"ACPowerInput", "ACPowerInput"},
    {"DCPowerInput", "DCPowerInput"},
    {"Receptacle", "Receptacle"},
    {"RedundantPS", "RedundantPS"},
    {"PowerLoadSharing", "PowerLoadSharing"},
    {"BatteryBackup", "BatteryBackup"},
    {"PowerBusDescription", "PowerBusDescription"},
    {"HotSwapPower", "HotSwapPower"},
    {"HotSwapComponents", "HotSwapComponents"},
    {"RAMax", "RAMax"},
    {"MaxAltitude", "MaxAltitude"},
    {"MinOpTemp", "MinOpTemp"},
    {"MaxOpTemp", "MaxOpTemp"},
    {"MaxOpHumidity", "MaxOpHumidity"},
    {"BtuConsumption", "BtuConsumption"},
    {"FlashEprom", "FlashEprom"},
    {"LocalConsoleManagement", "LocalConsoleManagement"},
    {"Processor", "Processor"},
    {"ProcessorClock", "ProcessorClock"},
    {"RAMInstalled", "RAMInstalled"},
    {"DiskType", "DiskType"},
    {"DiskSize", "DiskSize"},
    {"TelnetAccess", "TelnetAccess"},
    {"FirstPortNumber", "FirstPortNumber"},
    {"FirstSlotNumber", "FirstSlotNumber"},
};

constexpr Ver2Field kAsset[] = {
    {"Firmware", "Firmware"},
    {"InternalReqNum", "InternalReqNum"},
    {"PurchaseOrderNum", "PurchaseOrderNum"},
    {"InstallationDate", "InstallationDate"},
    {"AssetTag", "AssetTag"},
    {"CostCenter", "CostCenter"},
    {"WarrantyStartDate", "WarrantyStartDate"},
    {"WarrantyDuration", "WarrantyDuration"},
    {"DatePurchased", "DatePurchased"},
    {"BelongsTo", "OwnedBy"},
};

} // namespace

bool cSurrogateDevice::GetVer2Device(kvf::KFWDevices &dvcSet, const QVariantMap &recSet, bool Uplift) {
    setKFWDevice(dvcSet.Create());

    // One property from one column: True when it was written.
    const auto copy = [&](const QString &property, const QString &column, bool nullIsEmpty = false) {
        const std::optional<QVariant> value = ver2Column(recSet, column);
        if (!value)
            return false;
        QVariant written = *value;
        if (isNullValue(written)) {
            if (!nullIsEmpty)
                return false;
            written = QString();
        }
        try {
            SetMember(property, written);
            return true;
        } catch (const vb::VbError &) {
            return false;
        }
    };
    const auto copyAll = [&](std::span<const Ver2Field> fields) {
        for (const Ver2Field &f : fields)
            copy(QLatin1String(f.property), QLatin1String(f.column));
    };

    try {
        m_device->setExtraData(objScreenObject ? objScreenObject->ID : QString());
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("Error setting ExtraData... %1: %2").arg(e.number()).arg(e.description()));
    }
    copy(QStringLiteral("DeviceCategory"), QStringLiteral("DeviceCategory"));

    const auto text = [&](const char *column) {
        const std::optional<QVariant> value = ver2Column(recSet, QLatin1String(column));
        return value && !isNullValue(*value) ? value->toString() : QString();
    };
    const QString tag = text("ManufacturerTag");
    const QString part = text("partNumber");
    if (tag.trimmed().isEmpty() || part.trimmed().isEmpty()) {
        kv::LogMessage(QStringLiteral("invalid record encountered: mantag <%1> partno <%2>").arg(tag, part));
        SetMember(QStringLiteral("ManufacturerTag"), QStringLiteral("GENDEV "));
        SetMember(QStringLiteral("partNumber"), QStringLiteral("INVALID"));
        SetMember(QStringLiteral("BlackBox"), true);
    } else {
        copyAll(kConfiguration);
        copy(QStringLiteral("GreyPortDef"), QStringLiteral("GreyPortDef"), true);
    }

    if (!copy(QStringLiteral("DateRevision"), QStringLiteral("Record_Date")))
        copy(QStringLiteral("DateRevision"), QStringLiteral("RecordDate"));
    copyAll(kDescription);
    // The price column may hold a currency word after the number.
    if (const std::optional<QVariant> price = ver2Column(recSet, QStringLiteral("PurchasePrice"));
        price && !isNullValue(*price)) {
        try {
            SetMember(QStringLiteral("Price"), vb::Val(price->toString()));
        } catch (const vb::VbError &) {
        }
    }
    for (int i = 1; i <= 10; ++i) {
        const std::optional<QVariant> value = ver2Column(recSet, QStringLiteral("UserField%1").arg(i));
        if (!value)
            continue;
        try {
            setUData(i, isNullValue(*value) ? QString() : value->toString());
        } catch (const vb::VbError &) {
        }
    }
    copy(QStringLiteral("SuggestedAccessories"), QStringLiteral("SuggestedAccessories"), true);
    copyAll(kAsset);

    if (Uplift) {
        try {
            if (m_device->Uplift(nullptr) != 0)
                kv::LogMessage(QStringLiteral("uplift failed"));
        } catch (const vb::VbError &) {
            kv::LogMessage(QStringLiteral("uplift failed"));
        }
    }

    copy(QStringLiteral("deviceIdentifier"), QStringLiteral("LabelTop"));
    copy(QStringLiteral("AlternateIdentifier"), QStringLiteral("LabelBottom"));
    return true;
}

} // namespace kvdesign
