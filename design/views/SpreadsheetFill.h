// SpreadsheetFill.h - what fills the spreadsheet view of a sheet window: the device and
// media grids at once, the port grid later (from a timer, paced so that the user can
// work meanwhile, or at once while the user waits at the port tab), the row and column
// keys that name what each row and column shows, and the removal of a media's row.
// It works on the three grid models and asks its form (SpreadsheetUi) for everything
// that shows on the screen, so tests drive it without one.
#pragma once

#include "design/views/SpreadsheetBindings.h"
#include "design/views/SpreadsheetRows.h"
#include "platform/framework/DeviceParts.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace controls {
class GridModel;
}

namespace kvdesign {

class SheetSegment;
class States;
class cDesignSheet;
class cScreenObject;
class cSheetWindow;

// The three grids by their index in Grid1.
enum SpreadsheetGrid : int { DeviceGrid = 0, MediaGrid = 1, PortGrid = 2 };

// What the fill asks of the form that shows it.
class SpreadsheetUi {
public:
    virtual ~SpreadsheetUi();
    // Lets pending window events run (clicks, tab switches, the refresh button, closing).
    virtual void letEventsRun() = 0;
    // The visible grid, -1 for none.
    virtual int intCurGrid() const = 0;
    virtual void startPortTimer() = 0;
    virtual void enableMainWindow() = 0;
    // Selects the first tab and shows its grid.
    virtual void selectFirstTab() = 0;
    virtual void showLoadingNotice() = 0;
    virtual void hideLoadingNotice() = 0;
    virtual void blinkLoadingNotice() = 0;
    // The port grid disabled and not painted while it fills (true), and back (false).
    virtual void setPortGridBusy(bool busy) = 0;
    virtual void enableInputBox(int grid) = 0;
    // Every column fitted to its texts, then a twentieth wider.
    virtual void fitColumns(int grid) = 0;
    // A port load has returned (normally, stopped or superseded).
    virtual void portLoadEnded() {}
};

class SpreadsheetFill {
public:
    SpreadsheetFill(std::array<controls::GridModel *, 3> grids, States &states, SpreadsheetUi &ui);

    // Set by the creator before populateDetails; cleared before the form goes, which also
    // stops a port load.
    cSheetWindow *SheetWindow() const { return m_window; }
    void setSheetWindow(cSheetWindow *window);

    // The port-load state (see the table in the tests).
    bool booPortsLoaded = false;
    bool booPortsLoading = false;
    bool booPortsForeground = false;
    bool booStopPortLoad = false;

    // Kinds of the device and media columns (ColumnKind), and the protocol of each port
    // column from the first protocol column on.
    std::vector<int> lngDvcColKind;
    std::vector<int> lngMedColKind;
    std::vector<qint64> lngPortColProtocol;
    RowTexts texts;
    // What the editing and the commands keep per grid: the cell text before an edit, and
    // the last sort order (empty until the first sort); set while the not-bindable
    // colouring moves the cursor.
    std::array<QString, 3> strCellBefore;
    std::array<QVariant, 3> varSortOrder;
    bool booColouring = false;

    // Fills the device and media grids, starts the port load (at once while the port grid
    // shows or while printing, else from the timer) and selects the first tab.
    void populateDetails();
    void PopulateDevices();
    void PopulateMedias();
    // Loads the port grid; background: paced after every port, else after every tenth.
    void PopulatePorts(bool background);
    // Appends the row (two for a T-connector port) of one port of the item at position.
    void PopulatePort(const kvf::PortPtr &port, qint64 itemPosition, const KnownIdentifier *known = nullptr);
    // Appends the device row of one item.
    void SetDeviceValues(const cScreenObject &item, int rowNumber);
    // The port-load timer fired.
    void Timer1_Timer();
    // Removes the row of a media segment of the window; False (logged) when the segment
    // or its row is not there.
    bool RemoveMediaRow(const SheetSegment &segment);
    // The port of a port row's key; nullptr when its item or port is gone.
    kvf::PortPtr portOfRow(qint64 key) const;
    // The protocol of a port-grid column; nullptr for the fixed columns.
    kvf::ProtocolPtr protocolOfColumn(int column) const;
    // Builds port row `row` again from its port, with its number, key and personality.
    void rebuildPortRow(int row);
    // Binds the row's port to the column's protocol and rebuilds the row; errors pass.
    void bindCell(int row, int column);
    // Removes the binding a cell shows (whole, for that protocol); false when it shows
    // none.
    bool unbindCell(int row, int column);

    // The window closes: a running port load stops before its next port.
    void stopPortLoad();
    // A port load is on the call stack (its walk lets events run).
    bool portLoadRunning() const { return m_walks > 0; }

private:
    controls::GridModel &grid(int index) const { return *m_grids[size_t(index)]; }
    bool printing() const;
    // The running load is to stop: asked to, superseded by a populateDetails, or the
    // window went.
    bool stopping(int generation) const;
    void appendRow(int gridIndex, const QStringList &cells, qint64 key);
    void buildHeader(int gridIndex, const QStringList &titles, int fixedColumns);
    void PopulateDeviceHeader();
    void PopulateMediaHeader();
    void PopulatePortHeader();
    void finishGrid(int gridIndex);
    // The ports of one device; false when the load is to stop.
    bool walkDevicePorts(const kvf::FrameworkDevice &device, qint64 itemPosition, int generation);
    void pace(int portNumber);
    // The sheet's port bindings as they are now; nullptr when they cannot be read at once.
    const kvf::PortBindingSnapshot *portBindings();

    std::vector<ProtocolColumn> m_protocolColumns;
    std::array<controls::GridModel *, 3> m_grids;
    States &m_states;
    SpreadsheetUi &m_ui;
    cSheetWindow *m_window = nullptr;
    int m_generation = 0; // counts populateDetails calls
    int m_walks = 0;
    std::optional<kvf::PortBindingSnapshot> m_bindings; // during a port load
    const cDesignSheet *m_bindingsOf = nullptr;
};

} // namespace kvdesign
