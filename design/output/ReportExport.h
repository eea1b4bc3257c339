// ReportExport.h - the export that every report runs over: a design, one sheet window or
// the selection of one window written into a fresh copy of the export database
// (export.mdb of the install folder). The Reports window sets the scope and file name
// and starts it; the automation class's CreateReportExport drives it with no window.
//
// One export runs in one transaction on the export file, opened exclusively. The rows:
// chassisObjects (devices), mediaObjects (media), slotTable (slots, daughter slots to any
// depth), portTable (ports; two rows for a port on a T connector) and networkGroups (one
// row per protocol and group name met on the ports).
#pragma once

#include "platform/dao/Database.h"
#include "platform/framework/FrameworkProtocols.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace kv {
struct TraceSite;
}

namespace kvdesign {

class cDesignSheet;
class cMetaMedia;
class cSheetWindow;

// What an export covers (the Reports window's ReportFilter options, in their order).
enum ExportScope : vb::Integer {
    exportCurrentDesign = 1, // the whole design, collection windows included
    exportCurrentWindow = 2, // one sheet window, without its collections
    exportSelectedNodes = 3, // the selected items of one window and the media touching them
};

// One table of the export database open for appending; an empty text is written as
// Null. Columns are named by the export's own literals, each found by name once and
// then known by its address: a row is some twenty columns, a port row every port.
class ExportTable {
public:
    ExportTable() = default;
    explicit ExportTable(dao::Recordset recordset);
    dao::Recordset &recordset() { return m_rs; }
    void AddNew() { m_rs.AddNew(); }
    void Update() { m_rs.Update(); }
    // Drops the row being added, if any.
    void CancelUpdate();
    // column: a name with static storage (a literal).
    void set(const char *column, const QVariant &value);
    QVariant value(const char *column);
    int size(const char *column); // characters of a sized text column, else 0

private:
    int index(const char *column);
    int findIndex(const char *column);
    dao::Recordset m_rs;
    std::vector<dao::Field> m_fields; // by index, each made once
    QHash<const char *, int> m_index;
    // The column last found at each of a few places picked by its literal's address: the
    // columns of a row are found again without hashing, at some twenty to a row.
    std::array<std::pair<const char *, int>, 64> m_recent{};
};

class ReportExport {
public:
    ReportExport();
    ReportExport(const ReportExport &) = delete;
    ReportExport &operator=(const ReportExport &) = delete;

    // --- the settings the Reports window sets (kept between exports) ---
    // The export file; at first the Reports folder's "foo.mdb".
    QString exportPath;
    ExportScope scope = exportCurrentDesign;
    // "Set File Name for Export" and the name chosen in the window (ExportDBName): when
    // set, an export first takes exportPath from the name, or "foo.mdb" of the Reports
    // folder when no name was chosen.
    bool SetFileCheck = false;
    QString ExportDBName;
    // The sheet window of the main window's active sheet form, for an export without a
    // design argument; nullptr (or unset) when none is open.
    std::function<cSheetWindow *()> activeSheetWindow;
    // Shows a failure in an OK message box titled with the application title; by default
    // the program's message box.
    std::function<void(const QString &text)> showMessage;

    // Runs one export: of the design given, else of the active sheet form's design.
    // True when the export database was written and closed.
    bool ExportReportData(cDesignSheet *varDesignSheet = nullptr);

    // --- the steps of an export, with the export database open ---
    // One scope of one window; false only when gathering its media failed.
    bool ExportSheetObjects(vb::Integer enumFilter, cSheetWindow &curWnd, ExportTable &cTable,
                            ExportTable &mTable);
    // The devices and media inside one combined device shown on curWnd.
    void ExportAggieObject(const kvf::AggregatePtr &KFWDevice, cSheetWindow &curWnd,
                           ExportTable &chassisObjectTable, ExportTable &mediaTable);
    // One chassisObjects row, with the device's slots and ports.
    void writeExportDevice(ExportTable &chassisObjectTable, const kvf::DevicePtr &tempDevice,
                           vb::Integer IDofSheet);
    // One mediaObjects row.
    void writeExportMedia(ExportTable &mediaTable, const kvf::MediaPtr &tempMedia);
    // Slot rows (with their card ports and daughter slots) and chassis port rows.
    void WriteSlotObjects(const kvf::DevicePtr &tempDevice);
    void WriteDaughterSlot(const kvf::DevicePtr &tempDevice, const kvf::SlotPtr &myslot, qint64 parentSlotID);
    void WriteNewSlotPorts(const kvf::DevicePtr &tempDevice, const kvf::SlotPtr &objSlot, qint64 slotID);
    void WriteEmbeddedPorts(const kvf::DevicePtr &tempDevice);
    // The group rows of one port and the group columns of the port row being filled.
    void WriteNetworkGroupMemberships(const kvf::PortPtr &netPort);
    // The trimmed identifier of the device at the other end of the medium; text 3404
    // "unnamed" when it is blank or cannot be read.
    QString OtherDeviceIdentifier(const kvf::DevicePtr &tempDevice, const kvf::MediaPtr &media) const;

    // A device's identifier, name and location ("MapLocation UserLocation", trimmed), read
    // once in an export: its own row, the rows of the media at its ports and the far ends of
    // its used ports all name it, and each read of a device's fields is a query.
    QString deviceIdentifierOf(const kvf::FrameworkDevice &device) const;
    QString deviceNameOf(const kvf::FrameworkDevice &device) const;
    QString deviceLocationOf(const kvf::FrameworkDevice &device) const;

private:
    // Copies the template over exportPath, so that the file there is the old one or the
    // whole copy; false (text 3378 logged and shown) when it cannot be copied.
    bool copyTemplate();
    // Indexes what reports look up row by row: the ports of a device, or of a medium at
    // one of its end devices (Media Summary 5, Router Summary 1), and a device's slots.
    // Without them each such look-up reads the whole table.
    void indexForReports();
    // Adds the logical medium of a segment to the media list (once per medium).
    void addToMediaList(cMetaMedia *media);
    struct PortRow; // what one port row is written from (ExportPorts.cpp)
    // What a port row takes from its port, read once for both rows of a T connector.
    static void readPortRow(PortRow &row);
    // One port row of a walk over ports (lenient: the walk passed its first optional
    // column); site: the walk's procedure. writePortRows adds the second row of a port
    // on a T connector.
    void writePortRow(const PortRow &row, bool &lenient, const kv::TraceSite &site);
    void writePortRows(PortRow &row, bool &lenient, const kv::TraceSite &site);
    qint64 writeSlotRow(const kvf::DevicePtr &device, const kvf::SlotPtr &slot, qint64 parentSlotID);
    // The networkGroups row of a protocol and group name, found or added.
    qint64 networkGroupID(int protocolID, const QString &groupName);
    qint64 findOrAddNetworkGroup(int protocolID, const QString &groupName);
    // The bindings of a port by protocol, read with those of every port of its device.
    QHash<int, kvf::BindingPtr> portBindings(kvf::FrameworkProtocolFactory &factory,
                                             const kvf::PortPtr &port);
    // Drops what was read of the design's devices (names, bindings) for an export.
    void forgetDevicesRead();
    struct DeviceNames {
        QString identifier, name, location;
        bool identifierRead = false, nameRead = false, locationRead = false;
    };
    void reportFailure(int textNumber, const QVariantList &args);

    cDesignSheet *m_design = nullptr; // the design being exported
    bool m_templateCopied = false;
    // The logical media of the exported windows, each once, in the order met.
    vb::Collection<cMetaMedia *> m_mediaList;
    // The windows exported so far in this export, so that none is written twice.
    QSet<const cSheetWindow *> m_windowsDone;
    // The group rows met so far in this export, by protocol and name as written.
    QHash<QPair<int, QString>, qint64> m_groupIDs;
    // The bindings of the ports of the device whose ports were written last, by port ID.
    qint64 m_bindingsDevice = 0;
    QHash<qint64, QHash<int, kvf::BindingPtr>> m_deviceBindings;
    // The names read of devices in this export, by device ID.
    mutable QHash<qint64, DeviceNames> m_deviceNames;
    dao::Database m_db;
    ExportTable m_slotTable, m_portTable, m_networkGroups;
};

} // namespace kvdesign
