// MDIForm1.h - the application's frame window: the sheet windows in its MDI area, the
// immediate-display strip and the status bar of four panels under them. It is the
// shell the items, sheets and canvas call (status line, progress, mode and workorder
// panels, the application lock), turns menu and toolbar clicks into commands with a
// debounce, keeps its size and place, and runs the shut-down questions when it closes.
#pragma once

#include "design/model/ShellServices.h"
#include "design/palettes/HelperForm.h"
#include "design/palettes/cHelperWindow.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class QKeyEvent;
class QMoveEvent;
class QLabel;
class QMdiArea;
class QProgressBar;
class QSplitter;

namespace kvf {
class FrameworkDevice;
using DevicePtr = std::shared_ptr<FrameworkDevice>;
} // namespace kvf
namespace controls {
class Timer;
}

namespace kvdesign {

class DockArea;
class modKVDesign;

class MDIForm1 : public QMainWindow, public ShellServices, public HelperHost {
    Q_OBJECT
public:
    explicit MDIForm1(modKVDesign &program);
    ~MDIForm1() override;

    // Stage 2 of the start-up: the strips, the place, then the user's working set.
    void MDIForm_Load();

    // A menu or toolbar click (barMenu_Click), by the tool's name.
    void barMenu_Click(const QString &toolName);
    // The selection of a combo tool changed (the replacement parts of a combined device).
    void barMenu_ComboSelChange(const QString &toolName);
    // A menu opened: the menu sound.
    void barMenu_BandOpen(const QString &bandName);
    // The pointer entered or left a menu item: its description on the status line, or none.
    void barMenu_MenuItemEnter(const QString &toolName);
    void barMenu_MenuItemExit(const QString &toolName);
    // A menu of the bar holds the keys from its first opening to its last closing.
    void barMenu_GotFocus();
    void barMenu_LostFocus();
    // The menu-click debounce; tests give a fake.
    void setDebounceTimer(std::unique_ptr<controls::Timer> timer);
    controls::Timer &debounceTimer() const { return *mbTimer; }

    // The open-design dialog of File > Open.
    void miFileOpen_Click();

    // MDIForm_QueryUnload: True when the program may close.
    bool MDIForm_QueryUnload();
    // ConfirmCloseWithClient: True refuses the close.
    bool ConfirmCloseWithClient();

    // Panel clicks of the status bar (1-based panels).
    void StatusBar1_PanelClick(int panel);

    // How often the status bar was repainted for a new status or mode text.
    int statusRepaints() const { return m_statusRepaints; }

    QMdiArea *mdiArea() const { return m_area; }

    // The helper windows (palettes, device database windows, navigator...): registered in
    // load order, docked into the left dock area, following the main window's moves.
    // A second registration under one ID raises the duplicate-key error to the caller.
    cHelperWindow &newHelper(HelperForm &form, std::optional<int> index = std::nullopt);
    // An unregistered window is ignored.
    void removeHelper(const cHelperWindow &helper);
    colHelperWindows &helperWindows() { return m_helpers; }
    // HelperHost: DockLeftPosition get (a holder, or nullptr when two are docked) and let.
    QWidget *DockLeftPosition() override;
    void releaseDockPosition(QWidget *holder) override;
    void focusMainWindow() override;
    QSplitter *dockSplitter() const { return SSSplitter1; }
    QWidget *picImmediate() const { return m_immediate; }

    // ShellServices
    cDesignSheet *OpenDesignSheet(const QString &fileName = {}, bool noWorkorder = false) override;
    void ShowStatusMessage(const QString &text) override;
    void ShowProgress(int percent) override;
    void ShowModeText(const QString &text) override;
    void ShowWorkorderStatus(const QString &name) override;
    void ShowCurrentMedia(const QString &shortName, const QString &longName) override;
    void LockApplication(bool lock) override;
    bool GetLocked() const override { return m_locked; }
    void UnloadSplash() override;
    void fill_in_immediate_display(cScreenObject *item) override;
    void fill_in_immediate_display(SheetSegment *segment) override;
    using ShellServices::fill_in_immediate_display;
    // "Location" and the map and user location of a port's device; "" when it has none.
    static QString LocationText(const kvf::DevicePtr &device);
    QWidget *mainWindow() const override { return const_cast<MDIForm1 *>(this); }
    QWidget *ActiveForm() const override;
    bool Enabled() const override { return isEnabled(); }
    void setEnabled(bool enabled) override { QMainWindow::setEnabled(enabled); }
    QSize innerSize() const override;
    // F6: the next helper window after form gets the focus, else the active sheet
    // window, else the immediate strip.
    void focusOnNext(QWidget *form) override;
    QWidget *nextFocusTarget(QWidget *form) const;
    QImage handlePicture(bool enabled) const override;
    void RefreshMenuState() override;
    void MenuBarKeyDown(int keyCode, int shift) override;
    void MenuBarKeyUp(int keyCode, int shift) override;
    void SetMenusForForm(QWidget *form) override;
    void SetMenusForNoSheet() override;
    void ShowRecentFiles() override;
    void RefreshDrawTools() override;
    void ShowRemoveJunctionItem(bool visible) override;
    void AddMorphChoice(const QString &text) override;
    void Popup(PopupMenu menu, QWidget *form, float x, float y) override;
    ScaleChoice ScaleOptions(const ScalePreset &preset) override; // ScaleOptions.cpp
    bool menuBarHasFocus() const override { return booMenuBarFocus; }
    bool whiteboardMode() const override { return m_whiteboardMode; }
    void setWhiteboardMode(bool on) override { m_whiteboardMode = on; }
    float hitTolerance() const override;

signals:
    // The main window has unloaded (MDIForm_Unload ran); it hides right after.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStatusBar();
    void buildImmediateStrip();
    void reposition_immediate();
    void clearImmediate();
    void picImmediate_KeyDown(QKeyEvent *event);
    void RestoreMainWindowPosition();
    void keepHelpersClear();
    void MDIForm_Unload();
    void repaintStatusBar();
    void buildDockArea(QWidget *client);

    modKVDesign &m_program;
    QMdiArea *m_area;
    QSplitter *m_dockEdge = nullptr; // the dock area beside the sheet windows
    QSplitter *SSSplitter1 = nullptr;
    DockArea *m_dock = nullptr;
    colHelperWindows m_helpers{*this};
    std::optional<QPoint> m_lastFramePos; // sngLastLeft, sngLastTop: none before the first move
    bool m_framed = false;                // the window manager's frame is known
    QWidget *m_immediate = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *lblSource[2] = {};
    QLabel *lblMedia[2] = {};
    QLabel *lblDest[2] = {};
    QLabel *panels[4] = {};
    std::unique_ptr<controls::Timer> mbTimer;
    QString strLastStatusText;
    QString strLastModeText;
    bool m_locked = false;
    bool m_unloaded = false;
    bool m_immediateReady = false; // booImmediateReady
    int intCloseAttempts = 0;
    int m_statusRepaints = 0;
    bool m_whiteboardMode = false; // booWhiteboardMode: off at every start, never stored
    bool booMenuBarFocus = false;  // the drawing form leaves the arrow keys to an open menu
};

} // namespace kvdesign
