// ImportFinish.cpp - Finish Import: the marked rows of the device grid become devices on
// a new design of the design application, driven over the bus, and the wizard ends.
#include "import/ImportWizard.h"

#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "import/BusyPointer.h"
#include "import/DeviceColumns.h"
#include "import/DevicePlacement.h"
#include "import/DeviceProperties.h"
#include "import/ImportChecks.h"
#include "import/ImportTexts.h"
#include "import/ProgressPump.h"
#include "platform/automation/Object.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QSet>
#include <limits>

namespace kvimport {

namespace {

// The row's device type: its ChassisID, when a 32-bit row id can carry it.
std::optional<vb::Long> rowIdOf(const controls::GridModel &grid, int row) {
    const qint64 key = grid.rowKey(row);
    if (key < std::numeric_limits<vb::Long>::min() || key > std::numeric_limits<vb::Long>::max())
        return std::nullopt;
    return vb::Long(key);
}

// What the box says of a Finish Import that stopped with `failure`, told by its number:
// the design application's objects raise 91 once their design has closed, a call to a
// server that has gone fails with 462 and a server that cannot be started with 429.
QString stopMessage(const vb::VbError &failure, qsizetype created, qsizetype marked) {
    const QVariantList counts = {created, marked};
    switch (failure.number()) {
    case vb::Err::ObjectNotSet:
        return importText(txtDesignClosed, counts);
    case vb::Err::ServerUnavailable:
        return importText(txtDesignEnded, counts);
    case vb::Err::CantCreateObject:
        return importText(txtDesignNotStarted, counts);
    default:
        return importText(txtDesignRefused, {failure.description(), created, marked});
    }
}

} // namespace

void ImportWizard::FinishUp() {
    controls::GridModel &grid = m_deviceGrid.grid();
    const QList<int> rows = markedRows(grid);
    // Every row is checked before anything is created, so that a refusal leaves no half
    // import behind.
    LargestCoordinates largest;
    std::optional<Refusal> refusal;
    if (m_mapping.xCoordinateSet)
        refusal = checkCoordinates(grid, rows, largest);
    if (!refusal)
        refusal = checkDeviceValues(grid, rows);
    if (refusal) {
        kv::LogMessage(QStringLiteral("IMPORT: row %1 refused: %2").arg(refusal->row).arg(refusal->message));
        kv::MsgBox(refusal->message, kv::vbOKOnly | kv::vbCritical);
        goBack(); // screen 4 again, read afresh from the source
        return;
    }

    std::optional<vb::VbError> failure;
    qsizetype created = 0;
    {
        BusyScope working(*this);
        m_ui.hideWindow();
        BusyPointer hourglass;
        try {
            createDevices(rows, largest, created);
        } catch (const vb::VbError &e) {
            failure = e;
        }
    }
    if (failure) {
        // The design application refused a call, its design was closed, it ended or it
        // never started: the wizard keeps its data for another try.
        kv::LogMessage(QStringLiteral("IMPORT: FinishUp error #%1 >%2")
                           .arg(failure->number())
                           .arg(failure->description()));
        currentScreen = 4;
        setHelpContext();
        showDeviceGridScreen(true);
        m_ui.showWindow();
        kv::MsgBox(stopMessage(*failure, created, rows.size()), kv::vbOKOnly | kv::vbCritical);
        return;
    }
    // The end: the source is closed and the window unloaded, which removes the working copy.
    importDatabase.Close();
    m_ui.unloadWindow();
}

void ImportWizard::createDevices(const QList<int> &rows, const LargestCoordinates &largest,
                                 qsizetype &created) {
    const QSet<int> marked(rows.cbegin(), rows.cend()); // a look-up per grid row, not a walk of the list
    const automation::Object design3 = automation::CreateObject(designClass);
    const automation::Object design = automation::toObject(design3.call(QStringLiteral("OpenNewDesign")));
    if (design.isNothing()) {
        kv::MsgBox(importText(txtNoDesign), kv::vbOKOnly);
        return;
    }
    const automation::Object window = automation::toObject(design.get(QStringLiteral("SheetWindows"), {1}));
    if (window.isNothing()) {
        kv::MsgBox(importText(txtNoSheetWindow), kv::vbOKOnly);
        return;
    }
    const automation::PendingCall width = window.asyncGet(QStringLiteral("SheetWidth"));
    const automation::PendingCall height = window.asyncGet(QStringLiteral("SheetHeight"));
    const float sheetWidth = float(vb::CDbl(width.result()));
    const CoordinateScale scale(sheetWidth, float(vb::CDbl(height.result())), largest.x, largest.y);

    const controls::GridModel &grid = m_deviceGrid.grid();
    int deviceNumber = 0;
    ProgressPump progress(m_ui, rows.size());
    for (int row = grid.fixedRows(); row < grid.rows(); ++row) {
        if (!progress.step(deviceNumber))
            m_ui.processEvents();
        if (!marked.contains(row))
            continue;
        ++deviceNumber;
        float x = 0, y = 0;
        if (m_mapping.xCoordinateSet) {
            x = scale.x(coordinateOf(grid, row, kXColumn));
            y = scale.y(coordinateOf(grid, row, kYColumn));
        } else {
            SetLayoutCoordinates(x, y, deviceNumber, int(rows.size()), sheetWidth);
        }
        const std::optional<vb::Long> rowId = rowIdOf(grid, row);
        const automation::Object item =
            rowId ? automation::toObject(window.call(QStringLiteral("AddNewDeviceByRowID"), {*rowId, x, y}))
                  : automation::Object();
        if (item.isNothing()) {
            kv::LogMessage(QStringLiteral("IMPORT: no device for row %1, device type %2")
                               .arg(row)
                               .arg(grid.rowKey(row)));
            kv::MsgBox(importText(txtRowNotCreated), kv::vbOKOnly);
            return;
        }
        ++created; // it stays in the design, also when one of its values is refused
        SetDeviceValues(row, automation::toObject(automation::toObject(item.get(QStringLiteral("objActual")))
                                                      .get(QStringLiteral("KFWDevice"))));
    }
}

void ImportWizard::SetDeviceValues(int row, const automation::Object &device) {
    controls::GridModel &grid = m_deviceGrid.grid();
    grid.setRow(row);
    // Fetched once for the device's twenty asset properties.
    const automation::Object asset = automation::toObject(device.get(QStringLiteral("AssetDynamic")));

    // The device's writes go out together; their answers are read after the last, so that
    // every refusal is seen and logged.
    QList<automation::PendingCall> writes;
    writes.reserve(kWrittenProperties);
    for (const DeviceProperty &property : writtenProperties()) {
        const CellValue value = propertyValue(property, grid.text(row, property.column));
        if (value.outcome != CellValue::Write)
            continue; // an empty date or price; the checks refused every other
        const QString member = QString::fromLatin1(property.member);
        switch (property.owner) {
        case PropertyOwner::Asset:
            writes << asset.asyncLet(member, value.value);
            break;
        case PropertyOwner::Device:
            writes << device.asyncLet(member, value.value);
            break;
        case PropertyOwner::UserField:
            writes << device.asyncLet(member, value.value, {vb::Integer(property.userField)});
            break;
        }
    }
    std::optional<vb::VbError> refused;
    for (const automation::PendingCall &write : writes) {
        try {
            write.result();
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("IMPORT: row %1, %2 refused: #%3 >%4")
                               .arg(row)
                               .arg(write.member())
                               .arg(e.number())
                               .arg(e.description()));
            if (!refused)
                refused = e;
        }
    }
    if (refused)
        throw *refused;
}

} // namespace kvimport
