// DeviceDescriptions.h - the composed texts about a device's power and environment,
// built from its AssetStatic values with texts of the string table.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace kvdesign {

// Reads one AssetStatic value by member name.
using AssetStaticReader = std::function<QVariant(const char *member)>;

QString PowerDescription(const AssetStaticReader &assetStatic);
QString EnviroDescription(const AssetStaticReader &assetStatic);

} // namespace kvdesign
