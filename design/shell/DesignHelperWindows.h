// DesignHelperWindows.h - the helper windows as the start-up, the shut-down and the
// menus reach them: the first run's device database window, the layout of the last run
// brought back window by window through the kind each line names, the layout saved at
// the end, and the device database windows the View menu opens.
#pragma once

#include "design/palettes/HelperRestore.h"
#include "design/shell/MenuNeighbours.h"
#include "design/shell/ShellParts.h"
#include "design/views/FindWindows.h"

#include <QPointer>

namespace kvdesign {

class frmPicChoice;
class modKVDesign;

class DesignHelperWindows : public HelperWindows {
public:
    explicit DesignHelperWindows(modKVDesign &program);

    // A first run (no layout ever saved) opens one device database window.
    void OpenFirstRunWindows() override;
    // RestoreHelperWindows: each saved line to its kind; kinds not in `kinds` are skipped.
    void RestoreHelperWindows() override;
    // SaveHelperWindows, only in a run whose helper windows were put up: a run that never
    // showed them leaves the saved layout, and with it the first run, as they were.
    bool AskToSavePalettes() override;
    void SaveHelperWindows() override;
    void CloseForShutdown() override;
    QList<QWidget *> loadedForms() const override;
    void ShowMediaPalette() override;

    // How each kind of helper window comes back from its saved line. A new kind adds
    // itself here (see the constructor).
    HelperKinds kinds;

private:
    void restoreDatabaseWindow(const HelperLayout &parsed, const QString &layout);
    void restorePalette(const HelperLayout &parsed, const QString &layout);

    modKVDesign &m_program;
    bool m_layoutShown = false;
};

// The menu commands' neighbours that exist so far: View > Device Database and the tool
// windows of DesignToolWindows.
class DesignMenuNeighbours : public MenuNeighbours {
public:
    explicit DesignMenuNeighbours(modKVDesign &program);
    // The navigator, quick look and protocol palette (DesignToolWindows).
    bool loaded(ToolWindow window) const override;
    bool rolledUp(ToolWindow window) const override;
    void setRolledUp(ToolWindow window, bool rolledUp) override;
    void show(ToolWindow window) override;
    void unload(ToolWindow window) override;
    void ShowPictureBrowser() override;
    void ShowFindLoaded() override;
    void ShowFindInFiles() override;
    void NewDatabaseWindow() override;
    void ChooseSheetSize() override;
    void LoadDevicePalette(int mode) override;
    void ShowAbout(QWidget *owner) override;
    void ShowPreferences() override;
    bool hasReportForm() const override { return true; }
    void ShowReportForm(QWidget *owner) override;
    bool validationShown() const override;
    void ValidateConnections(SheetForm &form, int kind) override;
    int deletedItemsCount() const override;
    int clipboardCount() const override;

private:
    modKVDesign &m_program;
    QPointer<frmPicChoice> m_pictureBrowser;
    FindWindows m_findWindows;
};

} // namespace kvdesign
