// Fixtures.h - small device databases and palettes written for the tests and the
// benchmark: the key, description, price and alternate fields of the real tables.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace kvstatic::fixtures {

// A device database with `devices` rows in chassisObjects and `cards` in card_template.
// Part numbers run backwards, so the file's order is not the grid's order.
void writeDeviceDatabase(const QString &path, int devices = 5, int cards = 3);

// A palette with a ChassisObjects table; without the alternate fields when asked.
void writePalette(const QString &path, int devices = 3, bool withAlternateFields = true);

// One value read with SQL from a database file (an invalid QVariant when no row).
QVariant readValue(const QString &path, const QString &sql, const QVariantList &args = {});
QStringList columnsOf(const QString &path, const QString &table);

// Connections opened meanwhile answer at once when another holds a lock, instead of
// after the database layer's usual wait; for tests that hold locks on purpose.
struct NoLockWait {
    NoLockWait();
    ~NoLockWait();
};

} // namespace kvstatic::fixtures
