// modMenuBar.h - the command layer of the menus and toolbars: the bar with the stored
// layout and its start-up texts and values (InitMenuBar), the dispatcher that turns a
// tool's name into a command (DispatchCommand and its handlers), and the menu state
// that follows the active form (RefreshMenuState, SetMenusForForm, SetMenusForNoSheet).
#pragma once

#include "design/shell/MenuForms.h"
#include "design/shell/MenuNeighbours.h"
#include "design/shell/ShellParts.h"

#include <QString>
#include <memory>

class QWidget;

namespace bars {
class Bar;
}

namespace kvdesign {

class modKVDesign;

class modMenuBar : public CommandDispatch {
public:
    explicit modMenuBar(modKVDesign &program);
    ~modMenuBar() override;

    // Builds the bar on the main window with every band of the stored layout, gives the
    // tools their texts and start values, and puts the bar into its no-sheet state.
    void InitMenuBar();
    // nullptr before InitMenuBar.
    bars::Bar *bar() const { return m_bar; }

    // --- commands ---
    // Runs the command of a tool by its name; an error in the command (a command method
    // the active form lacks) is logged and ends the click without a menu refresh.
    void DispatchCommand(const QString &toolName) override;
    void DoFileCommand(const QString &tool);
    void DoEditCommand(const QString &tool);
    void DoViewCommand(const QString &tool);
    void DoModeCommand(const QString &tool);
    void DoWorkorderCommand(const QString &tool);
    void DoWindowCommand(const QString &tool);
    // The work-order dialog for the design of a sheet form, then the workorder panel.
    void StartWorkorderForForm(QWidget *form);

    // --- menu state ---
    void RefreshMenuState();
    void SetMenusForForm(QWidget *form);
    void SetMenusForNoSheet();
    // The parts of the refresh, for the form (nullptr: the main window).
    void RefreshModeChecks(SheetForm *form);
    void RefreshEditItems(SheetForm *form);
    void RefreshZoomItems(SheetForm *form);
    void RefreshEditGroupItems(SheetForm *form);
    void RefreshParentSheetItems(SheetForm *form);
    void RefreshScreenItems(SheetForm *form);
    void RefreshDeviceValidateItems(SheetForm *form);
    void RefreshWorkorderItems(SheetForm *form);

    // The sheet form of a window of the main window's MDI area; nullptr for none.
    SheetForm *sheetFormOf(QWidget *widget);
    // The active child's sheet form; nullptr when no child window is active.
    SheetForm *activeForm();

    MenuNeighbours *neighbours; // never nullptr

    // --- state kept until the program ends ---
    bool booCustomizeToolbars = false;
    QString strMenuFormName = QStringLiteral("MDIForm1");
    QString strDesignToolbarCaption, strDrawingToolbarCaption;
    QString strDeviceImportProgram, strGroundviewProgram, strSubnetterProgram, strPlanlensProgram,
        strEmulinkProgram, strFeatureDemoFile, strTallyProgram;
    bool booShowFeatureDemos = false;
    bool booReportsEnabled = false;
    bool booPlanlensInstalled = false;
    bool booEmulinkInstalled = false;
    QString strZoomInDescription, strZoomInToolTip, strZoomOutDescription, strZoomOutToolTip;
    // MDIForm1.booMenuDirty: the user toolbars are saved at shut-down.
    bool booMenuDirty = false;

private:
    void readProgramPaths();
    void setStartValues();
    void runCommand(SheetForm *form, const QString &method);
    void toggleToolWindow(ToolWindow window, SheetForm *form);
    void togglePalette(ToolWindow window);

    // Bar-level and band-level setters that pass over a tool the bar lacks.
    void setBarEnabled(const char *tool, bool value);
    void setBarVisible(const char *tool, bool value);
    void setBarChecked(const char *tool, bool value);
    void setBandEnabled(const char *band, const char *tool, bool value);
    void setBandVisible(const char *band, const char *tool, bool value);
    void setBandChecked(const char *band, const char *tool, bool value);
    void setBandShown(const char *band, bool visible);

    modKVDesign &m_program;
    bars::Bar *m_bar = nullptr; // owned by the main window
    MenuNeighbours m_noNeighbours;
    std::unique_ptr<DrawingFormView> m_drawingView;
};

} // namespace kvdesign
