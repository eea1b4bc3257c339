// DeviceDatabaseTree.h - what a device database window's tree shows: the devices of
// the device database grouped by manufacturer, device category or first letter, or
// (unfiltered, by manufacturer) only the manufacturers, whose devices are read when a
// manufacturer is opened.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace dao {
class Database;
}

namespace kvdesign {

struct DeviceTreeNode {
    QString text;
    qint64 chassisId = 0;     // a device node's row
    QStringList tags;         // a manufacturer node of the lazy tree: every tag it stands for
    bool placeholder = false; // the empty child of a manufacturer not opened yet
    bool busy = false;        // the line of a database another program held: double-clicked, reads again
    QList<DeviceTreeNode> children;
};

struct DeviceTreeFill {
    QList<DeviceTreeNode> roots;
    int rowCount = 0;       // devices read (not limited to 16 bits)
    QString status;         // for the status line
    bool noRecords = false; // the lazy fill found nothing: the window says so in a box
};

// A device's name as the tree shows it: trimmed, and one made with the custom-device
// builder (ending in "^") marked "[Smithy]".
QString XlatName(const QString &deviceName);

// Only the manufacturers while the window shows everything by manufacturer.
bool isLazyDeviceTree(const QString &where, int sortBy);

// The whole tree for a WHERE text (outside input: see openDeviceDatabaseRows) and a
// grouping: 0 manufacturer, 1 device category, 2 first letter of the name. After each row
// progress hears the percent of the rows done. A read that fails gives an empty tree,
// except one of a database that another program holds locked (dao::isLockedElsewhere),
// whose error is raised: that database is not empty.
DeviceTreeFill fillDeviceTree(const dao::Database &db, const QString &where, int sortBy,
                              const std::function<void(int percent)> &progress = {});
// One node per manufacturer, whatever the case of its name; a manufacturer listed under
// two tags is one node standing for both. A failed read is an empty tree as above.
DeviceTreeFill fillManufacturerTree(dao::Database &db);
// The devices of a manufacturer node of the lazy tree, by name.
QList<DeviceTreeNode> manufacturerDeviceNodes(dao::Database &db, const DeviceTreeNode &manufacturer);

} // namespace kvdesign
