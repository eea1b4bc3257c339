// DeviceDescriptions.cpp - the power and environment descriptions of a device.
#include "design/model/DeviceDescriptions.h"

#include "foundation/modResource.h"
#include "platform/vb/Conversions.h"

namespace kvdesign {

namespace {

// An absent or null value reads as 0, and the callers take 0 as nothing to say, so a stored zero
// and a missing one give the same text.
double number(const AssetStaticReader &read, const char *member) {
    const QVariant v = read(member);
    return v.isValid() && !v.isNull() ? vb::CDbl(v) : 0.0;
}

bool flag(const AssetStaticReader &read, const char *member) {
    const QVariant v = read(member);
    return v.isValid() && !v.isNull() && vb::CBool(v);
}

QString text(const AssetStaticReader &read, const char *member) {
    const QVariant v = read(member);
    return v.isValid() && !v.isNull() ? vb::CStr(v) : QString();
}

// Joins a part behind what the description holds so far with ", ", unless that is empty
// or already begins with ",".
void appendPart(QString &description, const QString &part) {
    if (!description.isEmpty() && !description.startsWith(QLatin1Char(',')))
        description += QStringLiteral(", ");
    description += part;
}

} // namespace

QString PowerDescription(const AssetStaticReader &read) {
    QString description;
    // DC wins: with both inputs non-zero, the AC figure is left out.
    const double dc = number(read, "DCPowerInput"), ac = number(read, "ACPowerInput");
    if (dc != 0)
        description = kv::GetResString(480, {vb::NumberText(dc)});
    else if (ac != 0)
        description = kv::GetResString(481, {vb::NumberText(ac)});
    const QString supplies = text(read, "PowerSupplies");
    // The trimmed copy serves the tests alone; the text inserted below keeps its original spacing.
    const QString trimmed = supplies.trimmed();
    // Catalogue rows that still ask for their supplies to be filled in say nothing.
    if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1String("insert "), Qt::CaseInsensitive) &&
        !trimmed.contains(QLatin1String("need more"), Qt::CaseInsensitive))
        description += kv::GetResString(482, {supplies});
    // From here on, parts are appended without appendPart, so any separator between them has to
    // come from the string table texts themselves.
    if (flag(read, "HotSwapPower"))
        description += kv::GetResString(483);
    if (flag(read, "PowerLoadSharing"))
        description += kv::GetResString(484);
    if (flag(read, "RedundantPS"))
        description += kv::GetResString(485);
    const QString bus = text(read, "PowerBusDescription");
    if (!bus.trimmed().isEmpty())
        description += kv::GetResString(486, {bus});
    // The length test also covers the empty case: 7 characters or fewer are replaced by text 487,
    // 8 are kept.
    return description.size() < 8 ? kv::GetResString(487) : description;
}

QString EnviroDescription(const AssetStaticReader &read) {
    QString description;
    const double btu = number(read, "BtuConsumption");
    if (btu != 0)
        description = kv::GetResString(490, {vb::NumberText(btu)});
    const double maxTemp = number(read, "MaxOpTemp");
    // The maximum alone decides: with 0 and 40 both figures are passed on, while a minimum without
    // a maximum is dropped.
    if (maxTemp != 0)
        appendPart(description, kv::GetResString(491, {vb::NumberText(number(read, "MinOpTemp")),
                                                       vb::NumberText(maxTemp)}));
    const double humidity = number(read, "MaxOpHumidity");
    // With neither heat nor temperature known, the description is still empty here, so this part
    // starts it without a comma.
    if (humidity != 0)
        appendPart(description, kv::GetResString(492, {vb::NumberText(humidity)}));
    // The limit is lower than for power: 5 characters are enough to keep the text.
    return description.size() < 5 ? kv::GetResString(493) : description;
}

} // namespace kvdesign
