// modMenuBar.h - the command layer of the menus and toolbars: the bar with the stored
// layout and its start-up texts and values (InitMenuBar), the dispatcher that turns a
// tool's name into a command (DispatchCommand and its handlers), and the menu state
// that follows the active form (RefreshMenuState, SetMenusForForm, SetMenusForNoSheet).
#pragma once

#include "design/model/ShellServices.h"
#include "design/shell/MenuForms.h"
#include "design/shell/MenuNeighbours.h"
#include "design/shell/ShellParts.h"
#include "design/shell/SystemClipboardText.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace bars {
class Bar;
class Band;
class Tool;
} // namespace bars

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

    // --- other programs and help ---
    void DoUtilitiesCommand(const QString &tool);
    void DoToolsCommand(const QString &tool);
    void DoHelpCommand(const QString &tool);
    // Starts a program with its own folder as working folder, each argument passed as it
    // stands (never through a shell), and tells the outcome on the status line.
    void LaunchCustomProgram(const QString &program, const QStringList &arguments = {});
    // Captions and visibility of the custom tool, device and help entries.
    void RefreshCustomMenus();

    // --- recent lists and user toolbars ---
    // The recent designs in both File menus, "&1 " and the compacted path; entries of
    // an empty place are hidden.
    void ShowRecentFiles();
    // Opens recent design index (1 to 5).
    void OpenRecentFile(int index);
    void ShowRecentPalettes();
    // -1 a new palette, 0 the file dialog, 1 to 5 recent palette index.
    void LoadPaletteFromMenu(int index);
    // The toolbars the user built or changed, kept between runs (see UserToolbars).
    void SaveUserToolbars();
    void RestoreUserToolbars();

    // --- pop-up menus of the drawing area ---
    // Each opens its menu at (x, y) in twips of the form and returns when it closes; -1
    // for either (or a y that comes out as 0 on the screen) opens it at the pointer.
    void Popup(PopupMenu menu, QWidget *form, float x, float y);
    void PopupDeviceMenu(QWidget *form, float x, float y);
    void PopupMediaMenu(QWidget *form, float x, float y);
    void PopupCollectionMenu(QWidget *form, float x, float y);
    void PopupTextMenu(QWidget *form, float x, float y);
    void PopupMarqueeMenu(QWidget *form, float x, float y);
    void PopupScreenMenu(QWidget *form, float x, float y);
    void PopupScreenBackgroundMenu(QWidget *form, float x, float y);
    void PopupScaleMenu(QWidget *form, float x, float y);
    void PopupShapeMenu(QWidget *form, float x, float y);
    void PopupOffpageMenu(QWidget *form, float x, float y);
    void PopupMorphMenu(QWidget *form, float x, float y);
    // Twips of the form to a point of the screen; (-1, -1) stays as it is.
    static QPoint FormToScreen(QWidget *form, float x, float y);
    // Opens a menu band at a point of the screen (a coordinate of -1: the pointer) and
    // returns when it closes; tests give their own.
    std::function<void(bars::Band &, QPoint)> PopupBand;
    void ShowRemoveJunctionItem(bool visible);
    void RefreshTextAlignChecks(QWidget *form);
    // The combo of replacement parts of a combined device.
    void AddMorphChoice(const QString &text);
    void ClearMorphChoices();
    int MorphChoiceCount() const;
    // The user chose an entry of the combo.
    void MorphComboChoice(const QString &tool);

    // --- object commands ---
    void DoDeviceCommand(const QString &tool);
    void DoMediaCommand(const QString &tool);
    void DoCollectionCommand(const QString &tool);
    void DoTextCommand(const QString &tool);
    void DoMarqueeCommand(const QString &tool);
    void DoScreenCommand(const QString &tool);
    void DoScaleCommand(const QString &tool);
    void DoShapeCommand(const QString &tool);
    void DoOffpageCommand(const QString &tool);
    void DoMorphCommand(const QString &tool);

    // --- draw mode and the drawing toolbar ---
    void EnterDrawMode();
    void LeaveDrawMode();
    // The tool checks, and the stacking tools enabled in draw mode with a current shape.
    void RefreshDrawTools();
    void DoDrawCommand(const QString &tool);
    // The drawing style dialog; with a current shape, OK restyles it too. True for OK.
    bool ChooseDrawingStyle();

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
    bool booAddingMorphChoice = false;
    bool booDrawMode = false;

private:
    void readProgramPaths();
    void launchUtility(const QString &program, const QString &folder, int failedText, int startedText);
    // Custom device program n (1 to 5) with its field of the active item.
    void launchDeviceProgram(int n);
    void setStartValues();
    void runCommand(SheetForm *form, const QString &method);
    void runCommand(SheetForm *form, const QString &method, int index);
    void popupBand(const char *band, QWidget *form, float x, float y);
    bars::Tool *morphCombo() const;
    // Shows the parent sheet of the active form's sheet; a sheet without one is no error.
    void showParentSheet();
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
    SystemClipboardText m_clipboardText; // for Paste in the spreadsheet
};

} // namespace kvdesign
