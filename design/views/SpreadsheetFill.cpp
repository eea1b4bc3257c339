// SpreadsheetFill.cpp - filling the spreadsheet view's grids.
#include "design/views/SpreadsheetFill.h"

#include "design/model/ItemActual.h"
#include "design/model/States.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/views/PortRowKey.h"
#include "design/views/SpreadsheetColumns.h"
#include "foundation/Log.h"
#include "platform/controls/GridModel.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

#include <optional>
#include <span>

namespace kvdesign {

namespace {

// Each column's display code; the kinds of the columns, for the tables that have them.
template <class Column>
std::vector<int> showColumns(controls::GridModel &g, std::span<const Column> columns) {
    std::vector<int> kinds;
    for (size_t c = 0; c < columns.size(); ++c) {
        g.setDisplayCode(int(c), columns[c].centred ? controls::DisplayCentred : controls::DisplayLeft);
        // PortColumn has no kind, so for the port table this branch drops out at compile time and
        // the returned vector stays empty. For the other two tables, entry n is the kind of grid
        // column n.
        if constexpr (requires { columns[c].kind; })
            kinds.push_back(columns[c].kind);
    }
    return kinds;
}

} // namespace

SpreadsheetUi::~SpreadsheetUi() = default;

// The grids, the states and the form are not owned and must outlive this object. The texts are
// loaded once, and the same strings serve to build cells and later to recognise them.
SpreadsheetFill::SpreadsheetFill(std::array<controls::GridModel *, 3> grids, States &states,
                                 SpreadsheetUi &ui)
    : texts(RowTexts::load()), m_grids(grids), m_states(states), m_ui(ui) {}

void SpreadsheetFill::setSheetWindow(cSheetWindow *window) {
    // Losing the window also raises the stop flag, so a load further up the call stack ends at its
    // next check. In this class only populateDetails lowers the flag again; setting a new window
    // does not.
    if (!window && m_window)
        booStopPortLoad = true;
    m_window = window;
}

bool SpreadsheetFill::printing() const {
    return m_states.st_state == ST_Printing;
}

bool SpreadsheetFill::stopping(int generation) const {
    // Asked again after events have run, since each of the three can change meanwhile. The flag
    // alone would not do: populateDetails clears it, and an old load would then carry on if its
    // generation number did not give it away.
    return booStopPortLoad || generation != m_generation || !m_window;
}

void SpreadsheetFill::populateDetails() {
    PopulateDevices();
    PopulateMedias();
    // A load still on the call stack (this came through its pending events) sees the new
    // generation and returns at its next port; a fresh load then starts from the timer,
    // never inside the old one.
    const bool loadRunning = portLoadRunning();
    ++m_generation;
    // These flags now describe the new generation. booPortsLoading in particular has to drop here,
    // because PopulatePorts returns early while it is set and does not clear it when it ends.
    booPortsLoaded = false;
    booPortsLoading = false;
    booPortsForeground = false;
    booStopPortLoad = false;
    // With the port grid on view or a print waiting, the load runs inside this call, and the first
    // tab is selected only after it returns.
    if (!loadRunning && (m_ui.intCurGrid() == PortGrid || printing())) {
        m_ui.enableMainWindow();
        PopulatePorts(false);
    } else {
        m_ui.startPortTimer();
    }
    m_ui.selectFirstTab();
}

void SpreadsheetFill::appendRow(int gridIndex, const QStringList &cells, qint64 key) {
    controls::GridModel &g = grid(gridIndex);
    g.addRow(rowLine(cells));
    g.setRowKey(g.rows() - 1, key);
}

void SpreadsheetFill::buildHeader(int gridIndex, const QStringList &titles, int fixedColumns) {
    controls::GridModel &g = grid(gridIndex);
    // Expects a grid already emptied to no rows, so that the titles become row 0. The row has to
    // be there before it is made a fixed one.
    g.setColumns(int(titles.size()));
    g.addRow(rowLine(titles));
    g.setFixedRows(1);
    g.setFixedColumns(fixedColumns);
    // A key starts out equal to the column's index in its table. Edits and bindings identify a
    // column by this key, not by where it stands. Column 0 is given none.
    for (int c = 1; c < g.columns(); ++c)
        g.setColumnKey(c, c);
    m_ui.enableInputBox(gridIndex);
}

void SpreadsheetFill::PopulateDeviceHeader() {
    buildHeader(DeviceGrid, deviceHeader(m_window ? m_window->DesignSheet() : nullptr), 1);
    lngDvcColKind = showColumns(grid(DeviceGrid), deviceColumns());
}

void SpreadsheetFill::PopulateMediaHeader() {
    buildHeader(MediaGrid, mediaHeader(), 1);
    lngMedColKind = showColumns(grid(MediaGrid), mediaColumns());
}

void SpreadsheetFill::PopulatePortHeader() {
    cDesignSheet *design = m_window ? m_window->DesignSheet() : nullptr;
    // The list is kept because the titles, the binding cells and protocolOfColumn must agree on
    // the same protocols in the same order.
    m_protocolColumns = protocolColumns(design ? design->KFWProties : nullptr);
    buildHeader(PortGrid, fixedPortHeader() + protocolTitles(m_protocolColumns), 2);
    showColumns(grid(PortGrid), fixedPortColumns());
    // The seven fixed columns get 0, so that the vector is indexed by grid column and the first
    // protocol lands at 7. The loop below relies on this: the vector's size before each append is
    // the number of the next column.
    lngPortColProtocol.assign(fixedPortColumns().size(), 0);
    controls::GridModel &g = grid(PortGrid);
    for (const ProtocolColumn &column : m_protocolColumns) {
        g.setDisplayCode(int(lngPortColProtocol.size()), controls::DisplayLeft);
        lngPortColProtocol.push_back(column.entity->GetID());
    }
}

void SpreadsheetFill::finishGrid(int gridIndex) {
    controls::GridModel &g = grid(gridIndex);
    // A grid with no more than its title row has nothing to show and is emptied completely,
    // columns included.
    if (g.rows() <= 1) {
        g.setRows(0);
        g.setColumns(0);
        return;
    }
    const int fixedColumns = gridIndex == PortGrid ? 2 : 1;
    g.setFixedRows(1);
    g.setFixedColumns(fixedColumns);
    // Puts the cursor on the first cell outside the fixed area: column 2 in the port grid, column
    // 1 in the others.
    g.setCurrentCell(1, fixedColumns);
    m_ui.fitColumns(gridIndex);
}

void SpreadsheetFill::SetDeviceValues(const cScreenObject &item, int rowNumber) {
    // The key is the caller's: appendRow sets it on the row just added.
    grid(DeviceGrid).addRow(rowLine(deviceRowCells(item, rowNumber, texts)));
}

void SpreadsheetFill::PopulateDevices() {
    controls::GridModel &g = grid(DeviceGrid);
    controls::PausedUpdates paused(g);
    g.clear();
    g.setRows(0);
    vb::ResumeNext([&] { PopulateDeviceHeader(); });
    if (m_window) {
        int rowNumber = 0;
        const auto &items = m_window->ScreenObjects;
        for (qsizetype position = 1; position <= items.Count(); ++position) {
            const cScreenObject &item = *items.Item(position);
            const vb::Long kind = item.intType();
            if (kind != sotDevice && kind != sotAggie) {
                kv::LogTrace(QStringLiteral("not supported yet... if ever"));
                continue;
            }
            // A row that cannot be read is left out whole; the rows after it number on.
            vb::ResumeNext([&] {
                SetDeviceValues(item, rowNumber + 1);
                // The key is the place in ScreenObjects, counting skipped items too, while the row
                // number counts shown rows. For a device, an unsupported item and another device,
                // the rows are numbered 1 and 2 but have keys 1 and 3. DvcUpdateField needs the
                // position, not the number.
                g.setRowKey(g.rows() - 1, position);
                ++rowNumber;
            });
        }
    }
    finishGrid(DeviceGrid);
}

void SpreadsheetFill::PopulateMedias() {
    controls::GridModel &g = grid(MediaGrid);
    controls::PausedUpdates paused(g);
    g.clear();
    g.setRows(0);
    vb::ResumeNext([&] { PopulateMediaHeader(); });
    if (m_window) {
        int rowNumber = 0;
        const auto &segments = m_window->Medias;
        for (qsizetype position = 1; position <= segments.Count(); ++position) {
            vb::ResumeNext([&] {
                // The cells are built before appendRow runs, so a segment that raises adds no row
                // and uses up no number. Its position is still passed over, which keeps the keys
                // of later rows true to Medias.
                appendRow(MediaGrid, mediaRowCells(*segments.Item(position), rowNumber + 1, texts), position);
                ++rowNumber;
            });
        }
    }
    finishGrid(MediaGrid);
}

void SpreadsheetFill::PopulatePort(const kvf::PortPtr &port, qint64 itemPosition,
                                   const KnownIdentifier *known) {
    // A null port becomes an error here, which walkDevicePorts swallows before it goes on to the
    // next port.
    if (!port)
        vb::raise(vb::Err::ObjectNotSet);
    const qint64 key = PortRowKey{itemPosition, port->PortID()}.value();
    // Both rows of a T-connector port are built before either is added.
    QList<QStringList> rows;
    // The title row counts, so a new row's index is also its number: with only the titles present,
    // rows() is 1 and the first port is number 1. If that port has a T connector, its two rows get
    // numbers 1 and 2 and show personalities 1 and 2.
    const int first = grid(PortGrid).rows();
    const QStringList bindings = bindingCells(port, m_protocolColumns, texts.strNotBindable, portBindings());
    if (port->HasTConnector())
        rows.append(portRowCells(port, first, 1, texts, known) + bindings);
    const int personality = rows.isEmpty() ? 1 : 2;
    rows.append(portRowCells(port, first + int(rows.size()), personality, texts, known) + bindings);
    controls::GridModel &g = grid(PortGrid);
    for (const QStringList &cells : rows) {
        appendRow(PortGrid, cells, key);
        SetNotbindableBackColor(g, g.rows() - 1, texts.strNotBindable);
    }
}

const kvf::PortBindingSnapshot *SpreadsheetFill::portBindings() {
    cDesignSheet *design = m_window ? m_window->DesignSheet() : nullptr;
    // The snapshot is reused only for the same design and while it reports itself current. The
    // returned pointer leads into m_bindings, so it must not be kept past the next call or the
    // reset at the end of a load.
    if (m_bindings && m_bindingsOf == design && m_bindings->current())
        return &*m_bindings;
    // Read once for the whole load, and again after an edit that came meanwhile.
    m_bindings.reset();
    m_bindingsOf = design;
    if (design && design->KFWProties) {
        try {
            m_bindings = design->KFWProties->PortBindingValues();
        } catch (const vb::VbError &) {
            // read port by port, which reports what went wrong
        }
    }
    return m_bindings ? &*m_bindings : nullptr;
}

kvf::PortPtr SpreadsheetFill::portOfRow(qint64 key) const {
    const PortRowKey where = PortRowKey::fromValue(key);
    // The key may be older than the present list of items, so its position is checked against the
    // current count before use.
    if (!m_window || where.itemPosition < 1 || where.itemPosition > m_window->ScreenObjects.Count())
        return nullptr;
    const std::shared_ptr<cScreenObject> item = m_window->ScreenObjects.Item(where.itemPosition);
    ItemActual *actual = item ? item->objActual() : nullptr;
    std::vector<std::shared_ptr<kvf::FrameworkDevice>> devices;
    // Gathers the same devices that PopulatePorts walks: the members of a combined item, or the
    // single device. The port is then found by its ID, not by its place among the ports.
    if (auto *combined = dynamic_cast<cSurrogateAggie *>(actual); combined && combined->KFWDevice()) {
        const kvf::FrameworkObjectList members = combined->KFWDevice()->Objects(1);
        for (int m = 0; m < members.ObjectCount(); ++m)
            if (auto member = std::dynamic_pointer_cast<kvf::FrameworkDevice>(members.Item(m)))
                devices.push_back(member);
    } else if (auto *device = dynamic_cast<cSurrogateDevice *>(actual); device && device->KFWDevice()) {
        devices.push_back(device->KFWDevice());
    }
    for (const auto &device : devices) {
        const int count = device->GetCountOfEveryPort();
        for (int number = 0; number < count; ++number)
            if (kvf::PortPtr port = device->AnyPort(number); port && port->PortID() == where.portId)
                return port;
    }
    return nullptr;
}

kvf::ProtocolPtr SpreadsheetFill::protocolOfColumn(int column) const {
    const qsizetype first = qsizetype(fixedPortColumns().size());
    // With seven fixed columns and three protocols, columns 7 to 9 are valid and 9 gives entry 2;
    // 6 and 10 both give nullptr.
    if (column < first || column >= first + qsizetype(m_protocolColumns.size()))
        return nullptr;
    return m_protocolColumns[size_t(column - first)].entity;
}

// The two rows of a T-connector port share their key; the row's own description tells
// which personality it shows.
void SpreadsheetFill::rebuildPortRow(int row) {
    controls::GridModel &g = grid(PortGrid);
    const qint64 key = g.rowKey(row);
    const kvf::PortPtr port = portOfRow(key);
    if (!port)
        vb::raise(vb::Err::ObjectNotSet);
    // The number is taken from the cell, not from the row's index, because the two can differ once
    // the grid has been sorted.
    const int number = int(vb::Val(g.text(row, 0)));
    int personality = 1;
    if (port->HasTConnector() && portRowCells(port, number, 2, texts).value(1) == g.text(row, 1))
        personality = 2;
    // No binding snapshot is passed, unlike during a load: this rebuild follows directly on a
    // change to a binding.
    const QStringList cells =
        portRowCells(port, number, personality, texts) + bindingCells(port, m_protocolColumns, texts.strNotBindable);
    for (int c = 0; c < g.columns() && c < cells.size(); ++c)
        g.setText(row, c, cells[c].contains(u'\t') ? QString(cells[c]).replace(u'\t', u' ') : cells[c]);
    SetNotbindableBackColor(g, row, texts.strNotBindable);
}

void SpreadsheetFill::bindCell(int row, int column) {
    controls::GridModel &g = grid(PortGrid);
    const kvf::ProtocolPtr entity = protocolOfColumn(int(g.columnKey(column)));
    const kvf::PortPtr port = portOfRow(g.rowKey(row));
    // A fixed column has no protocol and a stale key has no port. Both are raised to the caller
    // before anything is bound.
    if (!entity || !port)
        vb::raise(vb::Err::ObjectNotSet);
    entity->CreateNewBinding(port);
    rebuildPortRow(row);
}

bool SpreadsheetFill::unbindCell(int row, int column) {
    controls::GridModel &g = grid(PortGrid);
    const QString text = g.text(row, column);
    const kvf::ProtocolPtr entity = protocolOfColumn(int(g.columnKey(column)));
    // An empty cell and one marked not bindable show no binding, so they are turned away before
    // the slower search for the port.
    if (!entity || text.isEmpty() || text.compare(texts.strNotBindable, Qt::CaseInsensitive) == 0)
        return false;
    const kvf::PortPtr port = portOfRow(g.rowKey(row));
    // IsBound is asked first, because the cell text may be out of date; only then is the binding
    // fetched and removed.
    if (!port || !entity->IsBound(port))
        return false;
    entity->GetPortBinding(port)->RemoveBinding();
    rebuildPortRow(row);
    return true;
}

void SpreadsheetFill::pace(int portNumber) {
    // The flag is read at each port, so a background load changes pace as soon as the user starts
    // waiting for it. In the foreground, a device with 25 ports lets events run at ports 0, 10 and
    // 20, and while printing not at all.
    if (!booPortsForeground) {
        m_ui.letEventsRun();
    } else if (portNumber % 10 == 0 && !printing()) {
        m_ui.letEventsRun();
        m_ui.blinkLoadingNotice();
    }
}

bool SpreadsheetFill::walkDevicePorts(const kvf::FrameworkDevice &device, qint64 itemPosition,
                                      int generation) {
    int count = 0;
    // If the count cannot be read it stays 0, and the device is passed over without ending the
    // load.
    vb::ResumeNext([&] { count = device.GetCountOfEveryPort(); });
    // Every row of the device starts with its identifier: read once, not once a port.
    KnownIdentifier identifier;
    vb::ResumeNext([&] { identifier = {&device, device.deviceIdentifier()}; });
    for (int number = 0; number < count; ++number) {
        if (stopping(generation))
            return false;
        // Each port has its own guard, so one that cannot be read costs its own rows and not the
        // rest of the device.
        vb::ResumeNext([&] { PopulatePort(device.AnyPort(number), itemPosition, &identifier); });
        pace(number);
    }
    // Asked once more, because the last pace may have let in an event that stops the load.
    return !stopping(generation);
}

void SpreadsheetFill::PopulatePorts(bool background) {
    m_ui.letEventsRun();
    // A print holds its own state through the load: the load neither replaces it with
    // the working state nor ends it with the select state.
    const bool forPrint = printing();
    // This comes before the test for a running load on purpose. When the user opens the port tab
    // during a background load, this call only marks the load as foreground and sets the working
    // state; the load already running then finishes the job.
    if (!background) {
        if (!forPrint)
            m_states.SetState(ST_Working);
        booPortsForeground = true;
    }
    if (booPortsLoading) {
        kv::LogTrace(QStringLiteral(" already loading ports so get out of here"));
        return;
    }
    booPortsLoading = true;
    // Taken after the events above have run, so a populateDetails among them is already counted.
    // From here on, a changed m_generation means that this load is out of date.
    const int generation = m_generation;
    ++m_walks;
    controls::GridModel &g = grid(PortGrid);
    m_ui.setPortGridBusy(true);
    g.clear();
    g.setRows(0);
    // The events at the top may have closed the window or asked for a stop, in which case the grid
    // stays empty.
    if (!stopping(generation)) {
        {
            // Updates are paused for the header alone; the inner block ends the pause before
            // events run again.
            controls::PausedUpdates paused(g);
            vb::ResumeNext([&] { PopulatePortHeader(); });
        }
        m_ui.letEventsRun();
        // The window and the count are read anew on each round, since events between ports can
        // clear the one and change the other.
        for (qsizetype position = 1; m_window && position <= m_window->ScreenObjects.Count(); ++position) {
            if (stopping(generation))
                break;
            // This shared pointer keeps the item alive while its ports are walked, even if an
            // event takes it out of ScreenObjects.
            std::shared_ptr<cScreenObject> item = m_window->ScreenObjects.Item(position);
            ItemActual *actual = item->objActual();
            if (auto *combined = dynamic_cast<cSurrogateAggie *>(actual);
                combined && item->intType() == sotAggie && combined->KFWDevice()) {
                kvf::FrameworkObjectList members;
                vb::ResumeNext([&] { members = combined->KFWDevice()->Objects(1); });
                for (int m = 0; m < members.ObjectCount() && !stopping(generation); ++m) {
                    std::shared_ptr<kvf::FrameworkDevice> member;
                    vb::ResumeNext(
                        [&] { member = std::dynamic_pointer_cast<kvf::FrameworkDevice>(members.Item(m)); });
                    // Leaves only the loop over the members; the test at the top of the outer loop
                    // then ends the walk over the items.
                    if (member && !walkDevicePorts(*member, position, generation))
                        break;
                    if (!printing())
                        m_ui.letEventsRun();
                }
            } else if (auto *device = dynamic_cast<cSurrogateDevice *>(actual);
                       device && item->intType() == sotDevice && device->KFWDevice()) {
                walkDevicePorts(*device->KFWDevice(), position, generation);
            }
            if (!stopping(generation) && !printing())
                m_ui.letEventsRun();
        }
        // Only a load that ran to its end fits the columns and enables the grid again. One that
        // was stopped leaves that to what follows it.
        if (!stopping(generation)) {
            finishGrid(PortGrid);
            m_ui.setPortGridBusy(false);
            m_ui.hideLoadingNotice();
        }
    }
    // Loads are counted, not flagged, so the shared snapshot is dropped only when the last one on
    // the call stack returns.
    if (--m_walks == 0)
        m_bindings.reset();
    // A load that a later populateDetails superseded leaves the new load's state alone.
    if (generation == m_generation) {
        // A load that was stopped but not superseded counts as loaded too, so the timer does not
        // start it again before the next populateDetails.
        booPortsLoaded = true;
        if (!forPrint)
            m_states.SetState(ST_Select);
    }
    m_ui.portLoadEnded();
}

void SpreadsheetFill::Timer1_Timer() {
    m_ui.enableMainWindow();
    // The timer may fire after a load has already finished in the foreground; the flag then
    // prevents a second one.
    if (!booPortsLoaded)
        PopulatePorts(true);
}

void SpreadsheetFill::stopPortLoad() {
    // The flag is raised only while a load is there to see it. Left standing with none running, it
    // would make a later load stop before its first port.
    if (portLoadRunning())
        booStopPortLoad = true;
}

bool SpreadsheetFill::RemoveMediaRow(const SheetSegment &segment) {
    auto failed = [] {
        // Takes number and description from the current error object, so the log entry shows
        // whatever error was last recorded there.
        const vb::ErrObject &e = vb::Err::current();
        kv::LogMessage(QStringLiteral("frmGrid:RemoveMediaRow err#%1 >%2").arg(e.Number).arg(e.Description));
        return false;
    };
    qint64 position = 0;
    // The segment is matched by address and must still be in Medias when this is called; its
    // position there is the key of its row.
    if (m_window) {
        const auto &segments = m_window->Medias;
        for (qsizetype i = 1; i <= segments.Count() && position == 0; ++i)
            if (segments.Item(i).get() == &segment)
                position = i;
    }
    if (position == 0)
        return failed();
    controls::GridModel &g = grid(MediaGrid);
    int row = -1;
    // The row is searched by key because sorting can move it away from its position. The title row
    // is left out of the search.
    for (int r = g.fixedRows(); r < g.rows() && row < 0; ++r)
        if (g.rowKey(r) == position)
            row = r;
    if (row < 0)
        return failed();
    g.removeRow(row);
    // When the last media goes, the titles go too, which leaves the grid as finishGrid leaves one
    // without data.
    if (g.rows() <= g.fixedRows()) {
        g.setRows(0);
        g.setColumns(0);
        return true;
    }
    // The keys that follow move up with the segments once this one leaves Medias.
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (g.rowKey(r) > position)
            g.setRowKey(r, g.rowKey(r) - 1);
    return true;
}

} // namespace kvdesign
