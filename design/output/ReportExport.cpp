// ReportExport.cpp - one export run: the template copied over the export file, the
// tables opened, the chosen scope walked, and the media gathered on the way written.
#include "design/output/ReportExport.h"

#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/CollectionWindow.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/FileLock.h"
#include "platform/dao/Sqlite.h"
#include "platform/vb/VbError.h"
#include "platform/win/FileReplace.h"

#include <QFileInfo>

namespace kvdesign {

// ---- ExportTable ----------------------------------------------------------------------

ExportTable::ExportTable(dao::Recordset recordset) : m_rs(std::move(recordset)) {
    // A row sets some twenty fields, a port row every port.
    for (int i = 0; i < m_rs.FieldCount(); ++i)
        m_fields.push_back(m_rs.Fields(i));
}

int ExportTable::index(const char *column) {
    auto &recent = m_recent[reinterpret_cast<quintptr>(column) % m_recent.size()];
    if (recent.first == column)
        return recent.second;
    recent = {column, findIndex(column)};
    return recent.second;
}

int ExportTable::findIndex(const char *column) {
    const auto it = m_index.constFind(column);
    if (it != m_index.constEnd())
        return *it;
    const QLatin1String name(column);
    for (int i = 0; i < int(m_fields.size()); ++i)
        if (m_fields[size_t(i)].Name().compare(name, Qt::CaseInsensitive) == 0)
            return *m_index.insert(column, i);
    dao::raiseJet(dao::jetItemNotFound, name);
}

void ExportTable::set(const char *column, const QVariant &value) {
    const bool empty = !value.isValid() || (value.typeId() == QMetaType::QString &&
                                            static_cast<const QString *>(value.constData())->isEmpty());
    // A new row's columns start as Null: most optional port columns need no writing.
    if (empty && m_rs.EditMode() == dao::dbEditAdd)
        return;
    m_fields[size_t(index(column))].setValue(empty ? QVariant() : value);
}

QVariant ExportTable::value(const char *column) {
    return m_fields[size_t(index(column))].Value();
}

int ExportTable::size(const char *column) {
    const dao::Field &f = m_fields[size_t(index(column))];
    return f.Type() == dao::dbText ? f.Size() : 0;
}

void ExportTable::CancelUpdate() {
    if (m_rs.isOpen() && m_rs.EditMode() != dao::dbEditNone)
        m_rs.CancelUpdate();
}

// ---- the export run -------------------------------------------------------------------

namespace {

// The sheet index of a window: the number its ID text holds.
vb::Integer exportSheetIndex(const cSheetWindow &window) {
    return vb::CInt(vb::Val(window.ID()));
}

} // namespace

ReportExport::ReportExport()
    : exportPath(kv::settings().reportsFolder + QStringLiteral("foo.mdb")),
      showMessage([](const QString &text) { kv::MsgBox(text, kv::vbOKOnly); }) {}

void ReportExport::reportFailure(int textNumber, const QVariantList &args) {
    const QString text = kv::GetResString(textNumber, args);
    kv::LogMessage(text);
    if (showMessage)
        showMessage(text);
}

bool ReportExport::copyTemplate() {
    const QString install = kv::settings().installFolder;
    try {
        if (dao::fileHeldElsewhere(exportPath))
            dao::raiseJet(dao::jetFileInUse, exportPath);
        win::ReplaceFileWithCopy(install + QStringLiteral("export.mdb"), exportPath);
    } catch (const vb::VbError &e) {
        reportFailure(3378, {install, exportPath, e.number(), e.description()});
        return false;
    }
    m_templateCopied = true;
    return true;
}

void ReportExport::indexForReports() {
    // Made on every export, after its rows: the copied file may be an installed or kept
    // export database older than these indexes, and one sort of the rows costs less than
    // keeping the indexes in order row by row.
    for (const char *sql :
         {"CREATE INDEX IF NOT EXISTS portTable_Device ON portTable (DeviceUniqueID, MediaUniqueID)",
          "CREATE INDEX IF NOT EXISTS slotTable_Device ON slotTable (DeviceUniqueID)"})
        m_db.connection()->execute(QLatin1String(sql));
}

void ReportExport::forgetDevicesRead() {
    m_deviceNames.clear();
    m_deviceBindings.clear();
    m_bindingsDevice = 0;
}

bool ReportExport::ExportReportData(cDesignSheet *varDesignSheet) {
    KV_TRACE(u"REPORTFO", u"+ExportReportData");
    cSheetWindow *current = nullptr;
    if (varDesignSheet) {
        current = varDesignSheet->TopSheet().get();
    } else if (activeSheetWindow) {
        current = activeSheetWindow();
    }
    m_design = current ? current->DesignSheet() : nullptr;
    if (!m_design) {
        kv::LogMessage(QStringLiteral("Reports: no design to export."));
        return false;
    }
    cSheetWindow *window = current;
    if (scope == exportCurrentDesign)
        window = m_design->TopSheet().get();
    if (SetFileCheck)
        exportPath =
            ExportDBName.isEmpty() ? kv::settings().reportsFolder + QStringLiteral("foo.mdb") : ExportDBName;
    if (!m_templateCopied && !copyTemplate())
        return false;

    bool inTransaction = false;
    bool written = false;
    try {
        m_db = dao::OpenDatabase(exportPath, true, false);
        // The export only appends: a page it filled is not read again, so SQLite's cache
        // of the file need not hold 2 MB of them until the commit.
        m_db.connection()->execute(QStringLiteral("PRAGMA cache_size = -256"));
        // The tables are only added to: their recordsets keep none of the rows.
        const auto table = [&](const QString &name) {
            return ExportTable(m_db.OpenRecordset(name, dao::dbOpenTable, {}, dao::dbAppendOnly));
        };
        ExportTable chassisObjects = table(QStringLiteral("chassisObjects"));
        ExportTable mediaObjects = table(QStringLiteral("mediaObjects"));
        m_slotTable = table(QStringLiteral("slotTable"));
        m_portTable = table(QStringLiteral("portTable"));
        m_networkGroups = table(QStringLiteral("networkGroups"));
        // One transaction for the whole export: each row on its own would be synced.
        m_db.BeginTrans();
        inTransaction = true;
        m_windowsDone.clear();
        m_groupIDs.clear();
        forgetDevicesRead();
        if (window && ExportSheetObjects(scope, *window, chassisObjects, mediaObjects))
            for (cMetaMedia *media : m_mediaList)
                writeExportMedia(mediaObjects, media->kfwMedia());
        indexForReports();
        written = true;
    } catch (const vb::VbError &e) {
        kv::TraceUnwind(kvTraceSite);
        reportFailure(3380, {e.number(), e.description()});
    }
    // A failed export keeps the rows written before the failure.
    m_mediaList.Clear();
    forgetDevicesRead();
    m_slotTable = m_portTable = m_networkGroups = ExportTable();
    try {
        if (inTransaction)
            m_db.CommitTrans();
    } catch (const vb::VbError &e) {
        if (written)
            reportFailure(3380, {e.number(), e.description()});
        written = false;
    }
    m_db.Close();
    m_templateCopied = false;
    m_design = nullptr;
    return written;
}

// ---- the scope walk -------------------------------------------------------------------

void ReportExport::addToMediaList(cMetaMedia *media) {
    if (!media)
        vb::raise(vb::Err::ObjectNotSet);
    // A medium drawn on several windows, or as several segments, is written once.
    if (!m_mediaList.Contains(media->ID))
        m_mediaList.Add(media, media->ID);
}

bool ReportExport::ExportSheetObjects(vb::Integer enumFilter, cSheetWindow &curWnd, ExportTable &cTable,
                                      ExportTable &mTable) {
    KV_TRACE(u"REPORTFO", u"+ExportSheetObjects");
    const vb::Integer sheetIndex = exportSheetIndex(curWnd);
    const auto exportItem = [&](cScreenObject &item) {
        const std::shared_ptr<ItemActual> actual = item.objActualPtr();
        if (item.intType() == sotDevice) {
            if (const auto *device = dynamic_cast<const cSurrogateDevice *>(actual.get()))
                writeExportDevice(cTable, device->KFWDevice(), sheetIndex);
        } else if (item.intType() == sotAggie) {
            if (const auto *aggie = dynamic_cast<const cSurrogateAggie *>(actual.get()))
                ExportAggieObject(aggie->KFWDevice(), curWnd, cTable, mTable);
        }
    };
    switch (enumFilter) {
    case exportCurrentDesign: {
        ExportSheetObjects(exportCurrentWindow, curWnd, cTable, mTable);
        // Depth first: a window's own rows come before those of its collections.
        for (const std::shared_ptr<cScreenObject> &item : curWnd.ScreenObjects.values()) {
            if (item->intType() != sotCollection)
                continue;
            if (cSheetWindow *inner = sheetWindowOfCollection(*item))
                ExportSheetObjects(exportCurrentDesign, *inner, cTable, mTable);
            else
                kv::LogMessage(QStringLiteral("Reports: the collection ") + item->ID +
                               QStringLiteral(" has no window to export."));
        }
        return true;
    }
    case exportCurrentWindow:
        // A window met again (a collection shown twice) is written once.
        if (m_windowsDone.contains(&curWnd))
            return true;
        m_windowsDone.insert(&curWnd);
        for (const std::shared_ptr<cScreenObject> &item : curWnd.ScreenObjects.values())
            exportItem(*item);
        for (cMediaSegment *segment : curWnd.mediaSegments()) {
            try {
                addToMediaList(segment->Parent);
            } catch (const vb::VbError &e) {
                kv::TraceUnwind(kvTraceSite);
                kv::LogMessage(QStringLiteral("Reports: error with media: ") + e.description());
                return false;
            }
        }
        return true;
    case exportSelectedNodes:
        for (cScreenObject *item : curWnd.SelectedItems.values())
            exportItem(*item);
        for (cMediaSegment *segment : curWnd.mediaSegments()) {
            if (!curWnd.booCheckSelected(segment->ObjTerminus1()) &&
                !curWnd.booCheckSelected(segment->ObjTerminus2()))
                continue;
            try {
                addToMediaList(segment->Parent);
            } catch (const vb::VbError &e) {
                kv::TraceUnwind(kvTraceSite);
                kv::LogMessage(QStringLiteral("Report:(other than dup key) ") + e.description());
                return false;
            }
        }
        return true;
    default:
        return true;
    }
}

void ReportExport::ExportAggieObject(const kvf::AggregatePtr &KFWDevice, cSheetWindow &curWnd,
                                     ExportTable &chassisObjectTable, ExportTable &mediaTable) {
    KV_TRACE(u"REPORTFO", u"-ExportAggieObject");
    if (!KFWDevice)
        vb::raise(vb::Err::ObjectNotSet);
    const vb::Integer sheetIndex = exportSheetIndex(curWnd);
    for (const kvf::DevicePtr &device : KFWDevice->MemberDevices())
        writeExportDevice(chassisObjectTable, device, sheetIndex);
    // The media inside a combined device are written here, not through the media list.
    const kvf::FrameworkObjectList media = KFWDevice->Objects(4);
    for (int i = 0; i < media.ObjectCount(); ++i)
        writeExportMedia(mediaTable, std::dynamic_pointer_cast<kvf::FrameworkMedia>(media.Item(i)));
}

} // namespace kvdesign
