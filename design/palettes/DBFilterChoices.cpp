/*
 * Reads one lookup table of the device database into the entries of a filter list. The list number
 * picks the table, and the manufacturer list differs from the others in its columns and in how
 * rows are dropped. Rows arrive sorted by text and keep that order.
 */
#include "design/palettes/DBFilterChoices.h"

#include "design/palettes/cDBFilter.h"
#include "platform/dao/Database.h"

#include <algorithm>

namespace kvdesign {

QList<DBFilterChoice> loadDBFilterChoices(dao::Database &db, int n) {
    const bool manufacturers = n == cDBFilter::ManufacturerList;
    static const char *const tables[cDBFilter::listCount] = {
        "DeviceCategory", "product_family", "ConnectorType", "LogicalProtocol", "PhysicalProtocol"};
    // Must stand before tables[n] is read; a number outside the lists gives an empty result
    // without touching the database.
    if (n < 0 || n >= cDBFilter::listCount)
        return {};
    const QString textField =
        manufacturers ? QStringLiteral("ManufacturerName") : QStringLiteral("AttributeValue");
    const QString idField = manufacturers ? QStringLiteral("FamilyID") : QStringLiteral("AttributeID");
    dao::Recordset rows = db.OpenRecordset(
        QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(tables[n]), textField),
        dao::dbOpenSnapshot);
    QList<DBFilterChoice> choices;
    for (; !rows.Eof(); rows.MoveNext()) {
        const QString text = rows[textField].Value().toString();
        if (text.isEmpty() || (!manufacturers && text.contains('*')))
            continue;
        // A manufacturer with two tags, or spelt in two cases, is one name to the filter.
        if (manufacturers && std::any_of(choices.cbegin(), choices.cend(), [&](const DBFilterChoice &c) {
                return c.text.compare(text, Qt::CaseInsensitive) == 0;
            }))
            continue;
        // Of equal manufacturer names the first row stays, and with it that row's id.
        choices.append({text, rows[idField].Value().toLongLong()});
    }
    return choices;
}

} // namespace kvdesign
