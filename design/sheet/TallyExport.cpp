// TallyExport.cpp - a design written into an existing database of the Tally product:
// each sheet window a network segment, each device a host, each port an interface.
// The whole export is one transaction: a failure leaves the database as it was, so a
// half-written design never shows up in Tally, and the user is told what went wrong.
#include "design/sheet/cDesignSheet.h"

#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/CollectionWindow.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/modResource.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>
#include <cmath>

namespace kvdesign {

namespace {

// The tables the export writes; cardObjects is opened so that a file without it is
// refused, as the Tally product needs it.
struct TallyTables {
    // The order of these members matters: ExportTallySheet fills them by position, and since all
    // four have the same type a swap would compile and send rows to the wrong table.
    dao::Recordset segments, ports, chassis, cards;
};

// A device member that cannot be read leaves its column empty.
QVariant readable(const std::function<QVariant()> &read) {
    try {
        return read();
    } catch (const vb::VbError &) {
        return {};
    }
}

// The field of a Tally table; a table without it is refused, naming what is missing.
dao::Field column(const dao::Recordset &table, const QString &name) {
    // The check comes first so that the error names both table and column. Raised during the
    // export, it ends in the handler of ExportTallySheet, which rolls everything back.
    if (!table.hasField(name))
        vb::raise(dao::jetItemNotFound,
                  QStringLiteral("The Tally table %1 has no column %2.").arg(table.tableName(), name));
    return table.Fields(name);
}

// Walks the sheets and adds the rows. It neither begins nor commits a transaction: the caller does
// both, and must keep the tables and the shell alive while the writer is in use.
class TallyWriter {
public:
    TallyWriter(TallyTables &tables, ShellServices &shell) : m_t(tables), m_shell(shell) {}

    // Writes the row of one sheet, then its items, calling itself for the sheet inside a
    // collection. The segment row is finished with Update before the items, because an inner sheet
    // calls AddNew on the same recordset.
    void ExportTallySegment(cSheetWindow &window, vb::Long parentKey, bool top) {
        const vb::Long segmentKey = vb::CLng(window.ID());
        m_t.segments.AddNew();
        column(m_t.segments, QStringLiteral("segmentName")).setValue(window.Title());
        column(m_t.segments, QStringLiteral("segmentASLKey")).setValue(window.ID());
        column(m_t.segments, QStringLiteral("parentASLKey")).setValue(parentKey);
        column(m_t.segments, QStringLiteral("segmentType")).setValue(0);
        m_t.segments.Update();

        const auto items = window.ScreenObjects.values();
        int done = 0;
        for (const std::shared_ptr<cScreenObject> &item : items) {
            // Holding the shared pointer keeps the object alive while the plain pointers cast from
            // it are in use.
            const std::shared_ptr<ItemActual> actual = item->objActualPtr();
            if (item->intType() == sotDevice) {
                // An item whose object is of another class is passed over, but a surrogate without
                // a framework device raises an error in ExportTallyDevice and so ends the whole
                // export.
                if (const auto *device = dynamic_cast<const cSurrogateDevice *>(actual.get()))
                    ExportTallyDevice(device->KFWDevice(), segmentKey);
            } else if (item->intType() == sotAggie) {
                const auto *aggie = dynamic_cast<const cSurrogateAggie *>(actual.get());
                // An aggregate gets no row of its own: each member becomes a host directly under
                // this segment.
                if (aggie && aggie->KFWDevice())
                    for (const kvf::DevicePtr &member : aggie->KFWDevice()->MemberDevices())
                        ExportTallyDevice(member, segmentKey);
            } else if (item->intType() == sotCollection) {
                if (cSheetWindow *inner = sheetWindowOfCollection(*item))
                    ExportTallySegment(*inner, segmentKey, false);
            }
            // Counts skipped items too, so the share reaches 100. An inner sheet is one step of
            // the top sheet, whatever it holds: 3 of 8 items done gives 37.5, shown as 38.
            ++done;
            if (top)
                m_shell.ShowProgress(int(std::lround(done * 100.0 / double(items.size()))));
        }
        m_shell.ShowProgress(100);
    }

    void ExportTallyDevice(const kvf::DevicePtr &device, vb::Long segmentKey) {
        if (!device)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("A device item has no framework device."));
        const kvf::FrameworkDevice &d = *device;
        // Joins device and segment in one number: device 12 on segment 5 gives 12005. The last
        // three digits are the segment only while its key is from 0 to 999.
        const qint64 host = segmentKey + d.ID() * 1000;
        dao::Recordset &row = m_t.chassis;
        row.AddNew();
        column(row, QStringLiteral("suggestedSegmentASL")).setValue(segmentKey);
        column(row, QStringLiteral("hostASLToken")).setValue(host);
        // Each name serves as both the column and the device member, so the two must stay alike.
        // The column is looked up outside readable(): a missing column stops the export, while an
        // unreadable member only leaves an empty value.
        for (const char *name : {"Manufacturer", "DeviceName", "deviceIdentifier", "DeviceCategory"})
            column(row, QLatin1String(name)).setValue(readable([&] {
                return d.Member(QLatin1String(name));
            }));
        for (const char *name : {"OperatingSystem", "Processor", "DiskType", "DiskSize"})
            column(row, QLatin1String(name)).setValue(readable([&] {
                return d.AssetDynamic().value(QLatin1String(name));
            }));
        column(row, QStringLiteral("RAMInstalled")).setValue(readable([&]() -> QVariant {
            const QVariant ram = d.AssetDynamic().value(QStringLiteral("RAMInstalled"));
            // A missing value stays empty instead of becoming 0; a present one is divided, so
            // 512000 is stored as 512.
            return ram.isValid() ? QVariant(vb::CDbl(ram) / 1000) : QVariant();
        }));
        column(row, QStringLiteral("SystemOID")).setValue(readable([&] {
            return d.SysMgmt().value(QStringLiteral("SystemOID"));
        }));
        column(row, QStringLiteral("systemDescr")).setValue(readable([&] {
            return d.SysMgmt().value(QStringLiteral("sysDescription"));
        }));
        column(row, QStringLiteral("Location")).setValue(readable([&] {
            return d.SheetData().value(QStringLiteral("UserLocation"));
        }));

        int count = 1; // one row for index 0 when the count cannot be read
        // If the call raises an error the assignment never happens and count stays 1. A count that
        // is read as 0 writes no port rows.
        try {
            count = d.GetCountOfEveryPort();
        } catch (const vb::VbError &) {
        }
        for (int i = 0; i < count; ++i) {
            // Declared inside the loop so that a failed read leaves it null, not holding the
            // previous port. The row is still written, with its keys and empty addresses.
            kvf::PortPtr port;
            try {
                port = d.AnyPort(i);
            } catch (const vb::VbError &) {
            }
            const auto text = [&](const char *member) {
                return port ? readable([&] { return QVariant(port->Text(QLatin1String(member))); })
                            : QVariant();
            };
            dao::Recordset &p = m_t.ports;
            p.AddNew();
            // Port 2 of host 12005 gets 2012005, and port 0 gets the host's own number. The cast
            // comes before the multiplication, as a 32-bit product would overflow from index 2148
            // on.
            column(p, QStringLiteral("interfaceASLKey")).setValue(qint64(i) * 1000000 + host);
            column(p, QStringLiteral("hostASLToken")).setValue(host);
            column(p, QStringLiteral("segmentASLToken")).setValue(segmentKey);
            column(p, QStringLiteral("connectionPartnerToken")).setValue(-1);
            column(p, QStringLiteral("DeviceUniqueID")).setValue(d.ID());
            for (const char *member : {"IP", "DECnet", "IPX", "Netbios", "Mac"})
                column(p, QLatin1String(member)).setValue(text(member));
            column(p, QStringLiteral("MacOidString")).setValue(text("Mac"));
            p.Update();
        }
        row.Update(); // after its ports, as the Tally product expects
    }

private:
    TallyTables &m_t;
    ShellServices &m_shell;
};

} // namespace

bool cDesignSheet::ExportTallySheet(const QString &ExportFile) {
    ShellServices &shell = m_context.shell();
    shell.ShowStatusMessage(kv::GetResString(2088));
    dao::Database db;
    bool inTransaction = false;
    // Shared ending for success and failure. A failed Close is swallowed so that it cannot change
    // the result, and a statusText of 0 leaves the status message as it is.
    const auto finish = [&](int statusText) {
        try {
            if (db.isOpen())
                db.Close();
        } catch (const vb::VbError &) {
        }
        if (statusText)
            shell.ShowStatusMessage(kv::GetResString(statusText));
        shell.ShowProgress(0);
        m_context.states().ResetToBaseState();
    };
    try {
        // The Tally database must exist: opening never makes a new file.
        if (!QFileInfo(ExportFile).isFile())
            vb::raise(vb::Err::FileNotFound, QStringLiteral("File not found: %1").arg(ExportFile));
        db = dao::OpenDatabase(ExportFile, false, false);
        // Opened before BeginTrans, so a missing table fails with nothing to roll back.
        TallyTables tables{db.OpenRecordset(QStringLiteral("segmentObjects"), dao::dbOpenTable),
                           db.OpenRecordset(QStringLiteral("portTable"), dao::dbOpenTable),
                           db.OpenRecordset(QStringLiteral("chassisObjects"), dao::dbOpenTable),
                           db.OpenRecordset(QStringLiteral("cardObjects"), dao::dbOpenTable)};
        const std::shared_ptr<cSheetWindow> top = TopSheet();
        if (!top)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no top sheet."));
        db.BeginTrans();
        inTransaction = true;
        // The top sheet has no parent and gets -1; inner sheets get the key of the sheet that
        // holds them.
        TallyWriter(tables, shell).ExportTallySegment(*top, -1, true);
        db.CommitTrans();
        // Cleared only once the commit has succeeded, so a commit that raises an error is still
        // rolled back.
        inTransaction = false;
        finish(2089);
        return true;
    } catch (const vb::VbError &e) {
        const QString line =
            QStringLiteral("Error in ExportTallySheet -- %1: %2").arg(e.number()).arg(e.description());
        kv::LogMessage(line);
        // Must come before finish, which closes the database. An error from Rollback is swallowed
        // so that the user still sees the first one.
        if (inTransaction) {
            try {
                db.Rollback();
            } catch (const vb::VbError &) {
            }
        }
        finish(0);
        kv::MsgBox(line, kv::vbOKOnly | kv::vbExclamation);
        return false;
    }
}

} // namespace kvdesign
