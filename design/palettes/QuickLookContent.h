// QuickLookContent.h - what the quick-look window shows, worked out without a window: the
// eighteen Features values of a sheet or palette item or of a device database row, the
// Ports tree of a device or combined device, and the Components tree of a sheet window.
// The trees are plain nodes that the window turns into tree items.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kvf {
struct DatabaseDeviceRecord;
}

namespace kvdesign {

class ItemActual;
class cScreenObject;
class cSheetWindow;

inline constexpr int quickLookRowCount = 18;

// The string numbers of the row captions, rows 1 to 18 in order.
const int *quickLookCaptionTexts();

// The values of rows 1 to 18. A member that fails ends the filling: the rows read so
// far are in values, the error goes to the caller.
void quickLookFeatures(const ItemActual &subject, QStringList &values);
QStringList quickLookFeatures(const kvf::DatabaseDeviceRecord &row);

struct QuickLookNode {
    QuickLookNode(QString text = {}, int tag = 0) : text(std::move(text)), tag(tag) {}
    QString text;
    int tag = 0;           // Components: the item's place in ScreenObjects, 0 root, -1 inside
    bool expanded = false; // shown open
    bool selected = false; // the subject's node
    bool scrollTo = false; // the last port of a group: scrolled into view, which opens its parents
    std::vector<QuickLookNode> children;
};

// The Ports tree of a device or combined device (other kinds: nothing). Nodes are added
// as they are read, so a member that fails leaves the nodes before it in roots.
void quickLookPortsTree(const ItemActual &subject, std::vector<QuickLookNode> &roots);

// The Components tree of a sheet window with the subject's node selected (subject may be
// nullptr or an item of another window). An error in a combined device's members is
// logged and leaves the members added so far.
QuickLookNode quickLookComponentsTree(const cSheetWindow &window, const cScreenObject *subject);

} // namespace kvdesign
