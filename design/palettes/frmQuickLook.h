// frmQuickLook.h - the quick-look window: the details of one subject (an item of a sheet
// or a device palette, or a device database row) on three tabs - Features, Ports and the
// Components of the current sheet window. Subject changes only start a timer; the window
// redraws once the left mouse button is up, one redraw per burst of changes.
#pragma once

#include "design/palettes/HelperWidget.h"
#include "design/palettes/QuickLookContent.h"
#include "design/sheet/ToolWindows.h"

#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace controls {
class Timer;
}
namespace kvf {
struct DatabaseDeviceRecord;
}

namespace kvdesign {

// What the window needs of the rest of the program; each has a working default.
struct QuickLookServices {
    std::function<Qt::MouseButtons()> mouseButtons;             // QGuiApplication::mouseButtons
    std::function<std::unique_ptr<controls::Timer>()> newTimer; // controls::makeQtTimer
    // The record of a device database row (KVFramework::DatabaseDevice).
    std::function<kvf::DatabaseDeviceRecord(qint64)> databaseDevice;
    std::function<QRect()> mainWindowGeometry; // pixels; none: the screen
    std::function<void()> focusMainWindow;
    std::function<void(QWidget *)> focusOnNext; // F6
};

// Where the window goes when no place was saved: at the main window's right edge and
// bottom, on the screen.
QRect quickLookDefaultPlace(const QRect &mainWindow, const QSize &size, const QRect &screen);

class frmQuickLook : public HelperWidget, public QuickLook {
public:
    explicit frmQuickLook(QuickLookServices services = {}, QWidget *parent = nullptr);
    ~frmQuickLook() override;

    QString strCaption;

    // --- QuickLook
    bool loaded() const override { return true; }
    cSheetWindow *SheetWindow() const { return m_sheetWindow; }
    void setSheetWindow(cSheetWindow *window) override;
    cScreenObject *ActiveDevice() const override { return m_activeDevice; }
    void setActiveDevice(cScreenObject *item) override;
    void RefreshDisplay() override;
    void Reset() override;
    // Shows a device database row at once; ActiveDevice keeps its value.
    void setDatabaseIndex(qint64 rowId);

    // The rest of its load: its entry in the main window's helper windows (ObjHelper).
    void registerHelper(colHelperWindows &helpers) { m_entry.add(helpers, *this); }

    // --- HelperForm
    void setRolledUp(bool rolledUp) override;
    void Form_Resize() override;

    // Places the window as its load does when no place was saved.
    void placeWithoutSavedPosition(const QRect &screen);

    controls::Timer &Delay() { return *m_delay; }
    controls::Timer &ResizeDelay() { return *m_resizeDelay; }
    // Called by the timers.
    void Delay_Timer();
    void ResizeDelay_Timer();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void showFeatures(const QStringList &values);
    void showPorts(const std::vector<QuickLookNode> &roots);
    void showComponents();
    void tvwComponents_NodeClick(QTreeWidgetItem *node);
    void tvwComponents_DblClick(QTreeWidgetItem *node);
    void arrange_details();
    void layoutRows();
    void setTabsEnabled(bool ports, bool components);

    QuickLookServices m_services;
    std::unique_ptr<controls::Timer> m_delay;
    std::unique_ptr<controls::Timer> m_resizeDelay;
    cScreenObject *m_activeDevice = nullptr;
    cSheetWindow *m_sheetWindow = nullptr;
    QTreeWidgetItem *m_selectedComponent = nullptr;
    int m_unrolledHeight = 0; // pixels

    QTabWidget *SSTab1;
    QScrollArea *Background;
    QWidget *DeviceDisplay;
    QLabel *Label1[quickLookRowCount];
    QLabel *Label2[quickLookRowCount];
    QTreeWidget *tvwPortsList;
    QTreeWidget *tvwComponents;
};

} // namespace kvdesign
