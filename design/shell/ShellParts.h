// ShellParts.h - what the shell calls of parts of the program that come later: the
// command dispatcher of the menus, the save of a design, the screen layer a design file
// builds, the start-workorder dialog, the automation clients, the helper windows and
// palettes, and the splash. Each does nothing until the program gives its own.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace kvdesign {

class cDesignSheet;

// modMenuBar.DispatchCommand: runs the command of a menu or toolbar tool by its name.
class CommandDispatch {
public:
    virtual ~CommandDispatch();
    virtual void DispatchCommand(const QString & /*toolName*/) {}
};

// What a design does with its file beyond opening it.
class DesignFiles {
public:
    virtual ~DesignFiles();
    // cDesignSheet.Populate: builds the screen layer of an opened file; False on failure.
    virtual bool Populate(cDesignSheet &) { return true; }
    // cDesignSheet.Save (a Save As for a design without a name); True only when the
    // design was written, so that a failed or cancelled save keeps the program open.
    virtual bool Save(cDesignSheet &) { return false; }
    // frmStartWorkOrder.GetWorkorderNumber for a new design.
    virtual void StartWorkorder(cDesignSheet &) {}
};

// The automation side of the program: how many Design3 objects clients hold.
class AutomationClients {
public:
    virtual ~AutomationClients();
    virtual int intClientCount() const { return 0; }
};

// The helper windows and palettes, as far as start-up and shut-down touch them.
class HelperWindows {
public:
    virtual ~HelperWindows();
    // First run: the two default palettes and one device database window.
    virtual void OpenFirstRunWindows() {}
    virtual void RestoreHelperWindows() {}
    // Asks for every changed device palette; True when the user cancelled.
    virtual bool AskToSavePalettes() { return false; }
    virtual void SaveHelperWindows() {}
    // Undocks the helpers and closes the media palette and device database windows.
    virtual void CloseForShutdown() {}
    // The helper windows that are loaded, in the order they were loaded.
    virtual QList<QWidget *> loadedForms() const { return {}; }
    // The media palette, shown modeless and unrolled (the current-media panel's click).
    virtual void ShowMediaPalette() {}
};

// The splash window while it is up.
class Splash {
public:
    virtual ~Splash();
    virtual bool isShown() const { return false; }
    // Shows a status text on the splash; throws when the splash cannot take it.
    virtual void setStatusMsg(const QString &) {}
    virtual void Unload() {}
    // The start-up is done (its first sheet window is up): unloads once the splash has
    // been on the screen long enough to be seen.
    virtual void UnloadWhenSeen() { Unload(); }
    // Shown again, modeless, owned by the main window so that it stays above it.
    virtual void ShowOwnedBy(QWidget * /*owner*/) {}
};

} // namespace kvdesign
