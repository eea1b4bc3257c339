// DeviceTypeOutline.cpp - filling the device type outline and its mouse handling.
#include "import/DeviceTypeOutline.h"

#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "import/DeviceTypeValues.h"
#include "import/WizardView.h"
#include "platform/controls/Outline.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

namespace kvimport {

namespace {

constexpr int txtStatusDragDevice = 1011;
constexpr int txtStatusExpandManufacturer = 1013;

// An invalid value turns into an empty text, so the item texts and the manufacturer comparison
// below work on plain strings.
QString fieldText(const dao::Recordset &records, const char *name) {
    const QVariant value = records[QLatin1String(name)].Value();
    return value.isValid() ? value.toString() : QString();
}

// "name -- (category)"; a null name or category leaves its part out.
QString deviceItemText(const dao::Recordset &records) {
    // The dashes and parentheses stay when a part is empty: a device "PC" without a category reads
    // "PC -- ()".
    QString text = fieldText(records, "DeviceName") + QStringLiteral(" -- (");
    text += fieldText(records, "DeviceCategory").trimmed();
    return text + QLatin1Char(')');
}

} // namespace

DeviceTypeOutline::DeviceTypeOutline(controls::Outline &outline, WizardView &view, QString databasePath,
                                     DeviceTypeValues *values)
    : m_outline(outline), m_view(view), m_databasePath(std::move(databasePath)), m_values(values) {}

// The outline does no lookup itself. It passes the call on, and without a values object the answer
// is false and no grid row changes.
bool DeviceTypeOutline::ReadDeviceDefinition(qint32 RowNumberInOutline, int RowNumberInGrid) {
    return m_values && m_values->ReadDeviceDefinition(RowNumberInOutline, RowNumberInGrid);
}

void DeviceTypeOutline::ClearGrid2RowValues(int row) {
    if (m_values)
        m_values->ClearGrid2RowValues(row);
}

void DeviceTypeOutline::beginLookups() {
    if (m_values)
        m_values->beginLookups();
}

void DeviceTypeOutline::endLookups() {
    if (m_values)
        m_values->endLookups();
}

void DeviceTypeOutline::RefreshImportOutline() {
    // Without a device database the outline shows what it could read; the wizard goes on.
    try {
        fillOutline();
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("IMPORT: error #%1 >%2 in RefreshImportOutline")
                           .arg(e.number())
                           .arg(e.description()));
    }
}

void DeviceTypeOutline::fillOutline() {
    // The database is opened before the outline is cleared, so when opening throws, the items of
    // an earlier fill are still there.
    dao::Database db = dao::OpenDeviceDatabaseToRead(m_databasePath, dao::DeviceSchema::Held);
    m_outline.clear();
    // Manufacturers and names sort without regard to case, as the device database always
    // has; a new manufacturer still starts whenever the name changes at all.
    dao::Recordset records = db.OpenRecordset(
        QStringLiteral("SELECT Manufacturer, DeviceName, DeviceCategory, ChassisID FROM chassisObjects "
                       "ORDER BY Manufacturer COLLATE NOCASE, DeviceName COLLATE NOCASE"),
        dao::dbOpenSnapshot);
    // Needed for a first record with an empty manufacturer: its name equals the initial empty
    // text, and without the flag its devices would get no item above them.
    bool first = true;
    QString manufacturer;
    for (; !records.Eof(); records.MoveNext()) {
        const QString name = fieldText(records, "Manufacturer");
        // This comparison respects case while the sort does not. Devices A of "Acme", B of "ACME"
        // and C of "Acme" arrive in that order and give three manufacturer items.
        if (first || name != manufacturer) {
            manufacturer = name;
            // Level 1 is a manufacturer and level 2 a device. ImportOutline_MouseDown tells them
            // apart by this level alone.
            m_outline.addItem(manufacturer, 1);
            first = false;
        }
        const int item = m_outline.addItem(deviceItemText(records), 2);
        m_outline.setPictureType(item, controls::OutlineLeaf);
        // The ChassisID travels as item data. On a drop the window reads it from the current item,
        // and it becomes the key of the lookup in the device database.
        m_outline.setItemData(item, records["ChassisID"].Value().toInt());
    }
    records.Close();
    if (m_outline.listCount() > 0)
        m_outline.setListIndex(0);
    m_outline.refresh();
    db.Close();
}

// Toggles the current item if it has items below it; on a device a double click changes nothing.
void DeviceTypeOutline::ImportOutline_DblClick() {
    try {
        const int i = m_outline.listIndex();
        if (i >= 0 && m_outline.hasSubItems(i))
            m_outline.setExpanded(i, !m_outline.expanded(i));
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("Error %1 in importOutline_DblClick.").arg(e.number()));
    }
}

void DeviceTypeOutline::ImportOutline_Expand(int) {
    m_outline.refresh();
}

// Works on the current item, not on a mouse position, so the outline must have made the pressed
// item current before this runs.
void DeviceTypeOutline::ImportOutline_MouseDown() {
    const int i = m_outline.listIndex();
    if (i < 0)
        return;
    // A manufacturer cannot be dragged; the status line tells the user so and the drag is not
    // begun.
    if (m_outline.indent(i) < 2) {
        m_view.ImportStatus = kv::GetResString(txtStatusExpandManufacturer);
        return;
    }
    m_view.ImportStatus = kv::GetResString(txtStatusDragDevice, {m_outline.list(i)});
    m_outline.beginDrag();
}

} // namespace kvimport
