// SamplePalettes.h - the palettes a new installation starts with, made from the devices
// of a device database by category: default1.kdp (hubs, switches, routers) and
// default2.kdp (workstations, servers, printers).
#pragma once

#include <QString>
#include <QStringList>

namespace kvdesign {

struct PaletteContext;

struct SamplePalette {
    QString fileName;
    QStringList categories;
};
// The two sample palettes.
QList<SamplePalette> samplePalettes();

// Writes a palette of every device of the categories (in category order, then by name)
// in the device database to path, through a palette without a window. The number of
// devices written; raises the framework's and the database's errors.
int writeSamplePalette(PaletteContext &context, const QString &database, const QStringList &categories,
                       const QString &path);

} // namespace kvdesign
