// Ver2Device.cpp - a device of an older (version-2) sheet or palette: one row of its
// device table, one column per property, copied onto a new framework device through
// the surrogate's own lets so that the same conversions apply as everywhere else.
// The row is outside input: a column that is missing, null or of the wrong type simply
// leaves its property unset.
#include "design/model/cSurrogateDevice.h"

#include "design/model/SurrogateProperties.h"
#include "design/model/cScreenObject.h"
#include "foundation/Log.h"
#include "platform/framework/DeviceFieldWrites.h"
#include "platform/framework/DeviceMemberColumns.h"
#include "platform/framework/KFWCollection.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <optional>
#include <span>
#include <vector>

namespace kvdesign {

namespace {

// Jet compared column names without regard to case.
std::optional<QVariant> ver2Column(const QVariantMap &row, const QString &name) {
    const auto exact = row.constFind(name);
    if (exact != row.cend())
        return exact.value();
    // Case folds a character at a time: names of another length never match.
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().size() == name.size() && it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return std::nullopt;
}

bool isNullValue(const QVariant &value) {
    return !value.isValid() || value.isNull();
}

// property = column, in the order the properties are written. Without a column: the
// column of the sheet's own device table that keeps the property, which the old table
// names alike (compared without regard to case).
struct Ver2Field {
    const char *property;
    const char *column = nullptr;
};

constexpr Ver2Field kConfiguration[] = {
    {"ManufacturerTag"},
    {"partNumber"},
    {"slotsDescription"},
    {"BlackBox"},
    {"embeddedLinks"},
    {"EmbeddedLinkConfig", "EmbeddedLinkConfig"},
    {"CardsInstalled"},
    {"DaughterCardBus", "DaughterBusConfig"},
    {"DaughterCardConfig", "DaughterCardConfig"},
};

constexpr Ver2Field kDescription[] = {
    {"AltMfgTag"},
    {"AltPartNum"},
    {"NickName"},
    {"DeviceName"},
    {"Manufacturer"},
    {"Description"},
    {"Height"},
    {"Width"},
    {"Depth"},
    {"Weight"},
    {"PowerSupplies"},
    {"SpecNotes"},
    {"PeripheralNotes", "PeripheralNotes"},
    {"OperatingSystem"},
    {"Applications"},
    {"SerialNumber"},
    {"SysMgmtSystemOID"},
    {"SysMgmtSystemDescription", "SystemDescription"},
    {"SysMgmtSystemLocation", "SystemLocation"},
    {"SysMgmtSystemContact", "SystemContact"},
    {"SysMgmtSystemServices", "SystemServices"},
    {"PlacePurchased"},
    {"CardPortAddress", "CardPortAddress"},
    {"UserNotes", "UserNotes"},
    {"PictureFrontName"},
    {"UserLocation", "WallJack"},
    {"MapLocation", "MapLocation"},
    {"ACPowerInput"},
    {"DCPowerInput"},
    {"Receptacle"},
    {"RedundantPS"},
    {"PowerLoadSharing"},
    {"BatteryBackup"},
    {"PowerBusDescription", "PowerBusDescription"},
    {"HotSwapPower"},
    {"HotSwapComponents"},
    {"RAMax"},
    {"MaxAltitude"},
    {"MinOpTemp"},
    {"MaxOpTemp"},
    {"MaxOpHumidity"},
    {"BtuConsumption"},
    {"FlashEprom"},
    {"LocalConsoleManagement"},
    {"Processor"},
    {"ProcessorClock"},
    {"RAMInstalled"},
    {"DiskType"},
    {"DiskSize"},
    {"TelnetAccess"},
    {"FirstPortNumber"},
    {"FirstSlotNumber"},
};

constexpr Ver2Field kAsset[] = {
    {"Firmware"},
    {"InternalReqNum"},
    {"PurchaseOrderNum"},
    {"InstallationDate", "InstallationDate"},
    {"AssetTag"},
    {"CostCenter"},
    {"WarrantyStartDate", "WarrantyStartDate"},
    {"WarrantyDuration", "WarrantyDuration"},
    {"DatePurchased", "DatePurchased"},
    {"BelongsTo"},
};

struct Ver2Column {
    QString property, column;
};

// The columns of a table, worked out once.
std::vector<Ver2Column> columnsOf(std::span<const Ver2Field> fields) {
    std::vector<Ver2Column> columns;
    for (const Ver2Field &f : fields) {
        QString column = QLatin1String(f.column);
        if (!f.column) {
            const SurrogateProperty *p = findSurrogateProperty(QLatin1String(f.property));
            column = p ? kvf::deviceMemberColumn(QLatin1String(p->member)) : QString();
        }
        // Said in every build: a property left out here would be dropped from every
        // converted device without a word.
        if (column.isEmpty()) {
            kv::LogMessage(QStringLiteral("a version-2 device property has no column: ") +
                           QLatin1String(f.property));
            Q_ASSERT_X(false, "Ver2Device", f.property);
            continue;
        }
        columns.push_back({QLatin1String(f.property), column});
    }
    return columns;
}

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
    static const std::vector<Ver2Column> configuration = columnsOf(kConfiguration);
    static const std::vector<Ver2Column> description = columnsOf(kDescription);
    static const std::vector<Ver2Column> asset = columnsOf(kAsset);
    const auto copyAll = [&](const std::vector<Ver2Column> &fields) {
        for (const Ver2Column &f : fields)
            copy(f.property, f.column);
    };

    try {
        m_device->setExtraData(objScreenObject ? objScreenObject->ID : QString());
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("Error setting ExtraData... %1: %2").arg(e.number()).arg(e.description()));
    }
    // The fields go to the device's wide row in one write, before the upgrade (which reads
    // the row) and at the end. A failed write is logged and the device kept, as a field
    // that cannot be written alone is skipped.
    kvf::DeviceFieldWrites fields(*m_device);
    const auto writeFields = [&] {
        try {
            fields.write();
        } catch (const vb::VbError &e) {
            kv::LogMessage(
                QStringLiteral("Error setting the fields... %1: %2").arg(e.number()).arg(e.description()));
        }
    };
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
        copyAll(configuration);
        copy(QStringLiteral("GreyPortDef"), QStringLiteral("GreyPortDef"), true);
    }

    if (!copy(QStringLiteral("DateRevision"), QStringLiteral("Record_Date")))
        copy(QStringLiteral("DateRevision"), QStringLiteral("RecordDate"));
    copyAll(description);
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
    copyAll(asset);

    if (Uplift) {
        writeFields(); // the upgrade reads the row
        try {
            if (m_device->Uplift(nullptr) != 0)
                kv::LogMessage(QStringLiteral("uplift failed"));
        } catch (const vb::VbError &) {
            kv::LogMessage(QStringLiteral("uplift failed"));
        }
    }

    copy(QStringLiteral("deviceIdentifier"), QStringLiteral("LabelTop"));
    copy(QStringLiteral("AlternateIdentifier"), QStringLiteral("LabelBottom"));
    writeFields();
    return true;
}

} // namespace kvdesign
