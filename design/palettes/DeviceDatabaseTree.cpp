/*
 * Turns rows of the device database into tree nodes and a status text. fillDeviceTree builds
 * groups and their devices in one pass; fillManufacturerTree builds only manufacturer nodes with
 * their tags, and manufacturerDeviceNodes later uses those tags to read one manufacturer's
 * devices. Both fills open a new group when the group text differs from the one before it, so they
 * rely on rows that arrive sorted by group. Both pass on the error of a locked database and turn
 * other VbErrors into an empty result.
 */
#include "design/palettes/DeviceDatabaseTree.h"

#include "design/palettes/DeviceDatabaseQuery.h"
#include "foundation/modResource.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/vb/VbError.h"

#include <algorithm>
#include <cmath>

namespace kvdesign {

namespace {

QString treeFieldText(dao::Recordset &rows, const char *field) {
    return rows[QLatin1String(field)].Value().toString();
}

// Group nodes keep the default chassisId of 0; device nodes are given their row's ChassisID.
DeviceTreeNode treeNode(const QString &text, qint64 chassisId = 0) {
    DeviceTreeNode node;
    node.text = text;
    node.chassisId = chassisId;
    return node;
}

QString deviceTreeLine(const QString &name, const QString &detail) {
    return XlatName(name) + QLatin1String(" -- (") + detail + ')';
}

} // namespace

QString XlatName(const QString &deviceName) {
    const QString name = deviceName.trimmed();
    // The "^" is cut off before the name goes into the resource text, so "Amp^" is passed on as
    // "Amp".
    if (name.endsWith('^'))
        return kv::GetResString(2229, {name.chopped(1)});
    return name;
}

bool isLazyDeviceTree(const QString &where, int sortBy) {
    return where.isEmpty() && sortBy == 0;
}

DeviceTreeFill fillDeviceTree(const dao::Database &db, const QString &where, int sortBy,
                              const std::function<void(int percent)> &progress) {
    DeviceTreeFill fill;
    try {
        dao::Recordset rows = openDeviceDatabaseRows(db, where, sortBy);
        fill.rowCount = rows.RecordCount();
        int done = 0;
        QString previous;
        for (; !rows.Eof(); rows.MoveNext()) {
            const QString name = treeFieldText(rows, "DeviceName");
            QString group;
            // Grouping by letter trims first, so " amp" falls under "A"; a blank name gives an
            // empty group text.
            if (sortBy == 1)
                group = treeFieldText(rows, "DeviceCategory");
            else if (sortBy == 2)
                group = name.trimmed().left(1).toUpper();
            else
                group = treeFieldText(rows, "Manufacturer");
            // The isEmpty test lets the first row open a group even when its group text is empty,
            // as previous is then. Case is ignored, so "Acme" followed by "ACME" stays one group
            // under the first spelling.
            if (fill.roots.isEmpty() || group.compare(previous, Qt::CaseInsensitive) != 0)
                fill.roots.append(treeNode(group));
            previous = group;
            // Under a manufacturer the line adds the category; in the other groupings it adds the
            // manufacturer's tag, which the group does not show.
            const QString detail = treeFieldText(rows, sortBy == 0 ? "DeviceCategory" : "ManufacturerTag");
            fill.roots.last().children.append(
                treeNode(deviceTreeLine(name, detail), rows["ChassisID"].Value().toLongLong()));
            // The rowCount test prevents a division by zero. With 8 rows, the third reports 3 *
            // 12.5 = 37.5, rounded to 38.
            if (progress && fill.rowCount > 0)
                progress(int(std::lround(double(++done) * (100.0 / fill.rowCount))));
        }
    } catch (const vb::VbError &e) {
        if (dao::isLockedElsewhere(e.number()))
            throw; // not an empty result: the caller asks whether to try again
        // Groups read before the error are dropped too, and rowCount falls back to 0, so the
        // status below becomes the text for no rows.
        fill = {};
    }
    fill.status = fill.rowCount > 0 ? kv::GetResString(2226, {fill.rowCount}) : kv::GetResString(2224);
    return fill;
}

DeviceTreeFill fillManufacturerTree(dao::Database &db) {
    DeviceTreeFill fill;
    try {
        // The NOCASE order brings the spellings of a manufacturer together; the loop compares a
        // row only with the last root and would otherwise make several nodes for one name.
        dao::Recordset rows =
            db.OpenRecordset(QStringLiteral("SELECT DISTINCT Manufacturer, ManufacturerTag "
                                            "FROM chassisObjects ORDER BY Manufacturer COLLATE "
                                            "NOCASE, ManufacturerTag"),
                             dao::dbOpenSnapshot);
        for (; !rows.Eof(); rows.MoveNext()) {
            const QString manufacturer = treeFieldText(rows, "Manufacturer");
            const QString tag = treeFieldText(rows, "ManufacturerTag");
            if (fill.roots.isEmpty() ||
                fill.roots.last().text.compare(manufacturer, Qt::CaseInsensitive) != 0) {
                DeviceTreeNode node = treeNode(manufacturer);
                DeviceTreeNode placeholder;
                placeholder.placeholder = true;
                node.children.append(placeholder);
                fill.roots.append(node);
            }
            // DISTINCT still returns rows that differ only in case: "Acme", "ACM" and "ACME",
            // "acm" end as one node with the single tag "ACM".
            if (!fill.roots.last().tags.contains(tag, Qt::CaseInsensitive))
                fill.roots.last().tags.append(tag);
        }
    } catch (const vb::VbError &e) {
        if (dao::isLockedElsewhere(e.number()))
            throw;
        fill.roots.clear();
    }
    // A failed read ends here as well as an empty table, so the caller sees the same in both
    // cases: one root with a message and noRecords set.
    if (fill.roots.isEmpty()) {
        fill.noRecords = true;
        fill.roots.append(treeNode(kv::GetResString(4030)));
    }
    return fill;
}

// Read errors are not caught here, unlike in the two fills, and go up to the caller.
QList<DeviceTreeNode> manufacturerDeviceNodes(dao::Database &db, const DeviceTreeNode &manufacturer) {
    struct Row {
        QString name, category;
        qint64 id;
    };
    QList<Row> found;
    for (const QString &tag : manufacturer.tags) {
        dao::Recordset rows = openManufacturerDevices(db, tag);
        for (; !rows.Eof(); rows.MoveNext())
            found.append({treeFieldText(rows, "DeviceName"), treeFieldText(rows, "DeviceCategory"),
                          rows["ChassisID"].Value().toLongLong()});
    }
    // The devices of all the manufacturer's tags, together in name order.
    std::stable_sort(found.begin(), found.end(), [](const Row &a, const Row &b) {
        // Names equal apart from case keep the order in which they were read, tag by tag, because
        // the sort is stable.
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    QList<DeviceTreeNode> nodes;
    for (const Row &row : found)
        nodes.append(treeNode(deviceTreeLine(row.name, row.category), row.id));
    return nodes;
}

} // namespace kvdesign
