// DeviceTypeValues.cpp - looking up a device type by its ChassisID, writing its values
// into a grid row, and taking them out again.
#include "import/DeviceTypeValues.h"

#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "import/ImportTexts.h"
#include "import/PropertyMapping.h"
#include "import/ValueText.h"
#include "platform/controls/GridModel.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Sqlite.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"

namespace kvimport {

namespace {

constexpr int txtYes = 1115, txtNo = 1116;

// Day 0 of the date numbering at midnight: the value the zero date is read from.
const QDateTime &dayZero() {
    // Converted at the first call and kept, because makeDate compares against it for every date it
    // reads.
    static const QDateTime zero = vb::FromOleDate(0);
    return zero;
}

// Null is answered here with an empty text, before makeStr could put its resource text for a
// missing value into the cell.
QString cellText(const DeviceColumn &column, const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (column.value) {
    case CatalogueValue::Date: {
        const QDateTime d = makeDate(value);
        // The time of day is set to midnight before the date is formatted, so 14:30 and 09:00 on
        // one day give the same cell text.
        return d.isNull() ? QString() : dateText(QDateTime(d.date(), QTime(0, 0)));
    }
    case CatalogueValue::YesNoWords:
        return kv::GetResString(value.toBool() ? txtYes : txtNo);
    // Despite its name this kind gets no Yes or No wording; it is written like a text, as the
    // stored value converts.
    case CatalogueValue::YesNoAsIs:
    case CatalogueValue::Text:
        break;
    }
    return makeStr(value);
}

} // namespace

QString makeStr(const QVariant &foo) {
    if (!foo.isValid() || foo.isNull())
        return kv::GetResString(txtEmpty);
    return valueText(foo);
}

QDateTime makeDate(const QVariant &foo) {
    if (!foo.isValid() || foo.isNull())
        return {};
    const QDateTime when = dao::dateFromStored(foo);
    // The comparison is to the exact moment: day 0 at midnight counts as missing, day 0 at 06:00
    // is returned as a date.
    if (!when.isValid() || when == dayZero())
        return {};
    return when;
}

DeviceTypeValues::DeviceTypeValues(controls::GridModel &grid, const PropertyMapping &mapping,
                                   QString databasePath)
    : m_grid(grid), m_mapping(mapping), m_databasePath(std::move(databasePath)) {}

DeviceTypeValues::~DeviceTypeValues() = default;

void DeviceTypeValues::beginLookups() {
    ++m_lookups;
}

void DeviceTypeValues::endLookups() {
    // Scopes may nest. After two begins, the first end leaves a count of 1 and the connection
    // stays; the second drops the remembered record and closes it. An end without a begin is
    // ignored.
    if (m_lookups == 0 || --m_lookups > 0)
        return;
    m_lastRead.reset();
    m_db.Close();
}

// The lookup is finished before the grid is touched, so a missing, ambiguous or unreadable device
// type leaves the row as it was. A database error is logged and reported as false, like a type
// that was not found.
bool DeviceTypeValues::ReadDeviceDefinition(qint32 RowNumberInOutline, int RowNumberInGrid) {
    try {
        const std::optional<CatalogueRecord> record = lookUp(RowNumberInOutline);
        if (!record)
            return false;
        SetImportDeviceValues(RowNumberInGrid, RowNumberInOutline, *record);
        return true;
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("IMPORT: error #%1 >%2 in ReadDeviceDefinition")
                           .arg(e.number())
                           .arg(e.description()));
        return false;
    }
}

std::optional<CatalogueRecord> DeviceTypeValues::lookUp(qint32 chassisId) {
    // Outside a lookup scope the call opens and closes a connection of its own and remembers
    // nothing.
    if (m_lookups == 0) {
        dao::Database db = dao::OpenDeviceDatabaseToRead(m_databasePath, dao::DeviceSchema::Held);
        std::optional<CatalogueRecord> record = readRecord(db, chassisId);
        db.Close();
        return record;
    }
    // Just the last ChassisID is remembered, together with a lookup that found nothing, which is
    // therefore not repeated. Alternating between two types reads the database every time.
    if (m_lastRead && m_lastRead->first == chassisId)
        return m_lastRead->second;
    if (!m_db.isOpen())
        m_db = dao::OpenDeviceDatabaseToRead(m_databasePath, dao::DeviceSchema::Held);
    // The record is read before the remembered pair is replaced. If reading throws, the old pair
    // stays and the next call for this ChassisID tries again.
    m_lastRead.emplace(chassisId, readRecord(m_db, chassisId));
    return m_lastRead->second;
}

// The record when exactly one has the ChassisID; each catalogue field converted once.
std::optional<CatalogueRecord> DeviceTypeValues::readRecord(dao::Database &db, qint32 chassisId) {
    dao::Recordset records = db.OpenRecordset(
        QStringLiteral("SELECT * FROM chassisObjects WHERE ChassisID = ?"), dao::dbOpenSnapshot, {chassisId});
    if (records.Eof())
        return std::nullopt;
    CatalogueRecord record;
    for (int c = 0; c < kDeviceColumns; ++c) {
        const DeviceColumn &column = deviceColumn(c);
        const QString field = QLatin1String(column.catalogueField);
        // A field the device database does not hold counts as Null.
        if (column.catalogueField && records.hasField(field))
            record.texts[c] = cellText(column, records[field].Value());
    }
    // The texts are already copied, so the cursor can move on to see whether a second record has
    // the same ChassisID.
    records.MoveNext();
    if (!records.Eof())
        return std::nullopt; // more than one: which type was meant is unknown
    return record;
}

void DeviceTypeValues::SetImportDeviceValues(int RowNumberGrid, qint32 ChassisID,
                                             const CatalogueRecord &rstChassis) {
    m_grid.setRow(RowNumberGrid);
    m_grid.setText(RowNumberGrid, kMarkColumn, kv::GetResString(txtTypeMark));
    // The key ties the row to its device type independently of the cell texts.
    m_grid.setRowKey(RowNumberGrid, ChassisID);
    for (int c = 1; c < kDeviceColumns; ++c) {
        const DeviceColumn &column = deviceColumn(c);
        // Always overwrites the cell even if a source field feeds the column. Unmapped fills it
        // only where none does, so imported values survive a drop. A column with another fill is
        // left alone.
        if (column.fill == CatalogueFill::Always ||
            (column.fill == CatalogueFill::Unmapped && !m_mapping.IsColumnMapped(c)))
            m_grid.setText(RowNumberGrid, c, rstChassis.texts[c]);
    }
}

void DeviceTypeValues::ClearGrid2RowValues(int row) {
    m_grid.setRow(row);
    m_grid.setText(row, kMarkColumn, kv::GetResString(txtEmpty));
    // Runs to the grid's own column count, so it also empties unmapped columns that a device
    // type's record does not fill.
    for (int c = 1; c < m_grid.columns(); ++c)
        if (!m_mapping.IsColumnMapped(c))
            m_grid.setText(row, c, QString());
}

} // namespace kvimport
