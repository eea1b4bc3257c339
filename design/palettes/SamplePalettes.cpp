/*
 * Fills a palette from device rows and saves it as a file. The row ids are gathered first, in a
 * block of their own, so the recordsets and the database are gone before the palette makes its
 * first device. After that the order is fixed: surface, new sheet, devices, save, clear.
 */
#include "design/palettes/SamplePalettes.h"

#include "design/palettes/PaletteSurface.h"
#include "design/palettes/cDevicePalette.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"

namespace kvdesign {

QList<SamplePalette> samplePalettes() {
    return {{QStringLiteral("default1.kdp"),
             {QStringLiteral("Hub"), QStringLiteral("Switch"), QStringLiteral("Router")}},
            {QStringLiteral("default2.kdp"),
             {QStringLiteral("Workstation"), QStringLiteral("Server"), QStringLiteral("Printer")}}};
}

int writeSamplePalette(PaletteContext &context, const QString &database, const QStringList &categories,
                       const QString &path) {
    QList<qint64> rows;
    {
        dao::Database db = dao::OpenDeviceDatabaseToRead(database);
        for (const QString &category : categories) {
            // One query per category keeps the order of the list, and ChassisID settles equal
            // names. A category listed twice gives its devices twice.
            dao::Recordset found = db.OpenRecordset(
                QStringLiteral("SELECT ChassisID FROM chassisObjects WHERE DeviceCategory = ? COLLATE NOCASE "
                               "ORDER BY DeviceName COLLATE NOCASE, ChassisID"),
                dao::dbOpenSnapshot, {category});
            for (; !found.Eof(); found.MoveNext())
                rows.append(found.Fields(0).Value().toLongLong());
        }
    }
    // Declared before the palette, which keeps a pointer to it, so that it is destroyed after it.
    HiddenPaletteSurface surface;
    cDevicePalette palette(context);
    palette.setPaletteForm(&surface);
    if (!palette.init_DesignSheet())
        vb::raise(vb::Err::InvalidCall, QStringLiteral("No new palette could be made."));
    int written = 0;
    // A row that gives no device is passed over and not counted.
    for (const qint64 row : rows)
        if (palette.CreateDeviceFromDBRow(vb::Long(row)))
            ++written;
    if (!palette.SaveAs(path))
        vb::raise(vb::Err::PathFileAccess, QStringLiteral("The palette %1 could not be written.").arg(path));
    palette.clear_DesignSheet();
    return written;
}

} // namespace kvdesign
