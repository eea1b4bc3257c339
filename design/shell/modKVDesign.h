// modKVDesign.h - the design application as one object: the framework, the interaction
// state, the model's and the sheets' contexts, the main window and the neighbours of
// later parts, made once at start-up (Main) or by a test, and the shell's procedures on
// them: opening designs, recovery, and what the start-up and shut-down run.
#pragma once

#include "design/canvas/CanvasContext.h"
#include "design/canvas/CanvasStates.h"
#include "design/canvas/DeletedItems.h"
#include "design/canvas/cClipboard.h"
#include "design/dialogs/AdaptorChooser.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cPropertyName.h"
#include "design/output/PrintDialogs.h"
#include "design/output/SheetPrinting.h"
#include "design/palettes/cDatabaseWindow.h"
#include "design/sheet/SheetContext.h"
#include "design/shell/CAutoSave.h"
#include "design/shell/Design3.h"
#include "design/canvas/modReadVer2.h"
#include "design/shell/DesignDocumentFiles.h"
#include "design/shell/DesignHelperWindows.h"
#include "design/shell/DesignPalettes.h"
#include "design/shell/DesignToolWindows.h"
#include "design/shell/MDIForm1.h"
#include "design/shell/PendingDialogs.h"
#include "design/shell/ShellParts.h"
#include "design/shell/VersionCheck.h"
#include "design/shell/modMenuBar.h"
#include "design/views/GridForms.h"
#include "platform/framework/KVFramework.h"

#include <QStringList>
#include <functional>

namespace win {
class ProgramLock;
}

namespace kvdesign {

class modKVDesign {
public:
    modKVDesign();
    ~modKVDesign();
    modKVDesign(const modKVDesign &) = delete;
    modKVDesign &operator=(const modKVDesign &) = delete;

    // Opens a design file, or makes a new empty design without one; nullptr on failure.
    cDesignSheet *OpenDesignSheet(const QString &fileName = {}, bool noWorkorder = false);

    // InitMediaPalette: the default media palette knows every media type and its settings.
    void InitMediaPalette();

    // A new device database window, shown and registered; every caller kick-starts it.
    cDatabaseWindow &NewDatabaseWindow();

    kvf::KVFramework framework;
    MDIForm1 MDIForm;    // before the contexts: it is their shell
    CanvasStates states; // the interaction state machine, over the model below

    PendingDialogs pendingDialogs;
    DeletedItems deletedItems; // the undo store, outliving the designs it restores into
    DevicePictureSource pictures;
    ModelContext model;
    SheetContext sheets;
    CanvasContext canvas;
    cClipboard clipboard{framework};          // the internal clipboard, with its private sheet
    CAutoSave autoSave{sheets};               // the framework's one autosave callback
    DesignAutomation designAutomation{*this}; // the clients of Design3 and what they hold
    cPropertyName labels;
    LabelDialogs labelDialogs{labels, sheets};
    DeviceDialogs deviceDialogs{sheets};
    AdaptorChooser remedies; // the adaptor devices a connection dialog offers
    ConnectionChoice connectionChoice;
    modMenuBar menus;                     // the menus and toolbars, built by the main window's load
    colDatabaseWindows databaseWindows;   // the open device database windows, by "Database<n>"
    DesignToolWindows toolWindows{*this}; // the navigator, quick look and protocol palette
    GridForms gridForms;                  // the maker of the sheet windows' spreadsheet forms
    DesignPalettes palettes{*this};       // the device palette windows
    // The print engine and the Print Preview window, over the active form's sheet window.
    SheetPrinting printing{sheets, [this] { return activeSheetWindow(); }, &MDIForm};
    // Page Setup and Print Selection, over the same sheet window.
    PrintDialogs printDialogs{sheets, printing, [this] { return activeSheetWindow(); }, &MDIForm};

    // Neighbours of later parts (never nullptr).
    CommandDispatch *commands;
    DesignFiles *designFiles;
    AutomationClients *clients;
    HelperWindows *helpers;
    Splash *splash;

    // How the program was started.
    bool automationStart = false;
    QString commandLine;         // the whole command line: one design file name
    QStringList varRecoverFiles; // autosave files to open in stage 2
    QString strCallerName;       // the automation client's name, when it gave one
    // The language's Beep.
    std::function<void()> Beep;

private:
    ModelContext &modelBeingMade() { return model; }
    cSheetWindow *activeSheetWindow() {
        SheetForm *form = menus.activeForm();
        return form ? form->SheetWindow() : nullptr;
    }
    frmDvcDatabase *makeDatabaseForm(int number);

    DesignDocumentFiles m_designFiles;
    modReadVer2 m_ver2Reader{sheets}; // version-2 sheets refused by the framework
    DesignHelperWindows m_helperWindows{*this};
    DesignMenuNeighbours m_menuNeighbours{*this};
    Splash m_noSplash;
};

// The steps of the start-up, each usable alone.
// The application title (WIN.INI "Fullname", text 1), given to the common library too.
void SetApplicationTitle();
// False when the program may not run: a second copy (lock not taken), the static field
// editor or the custom-device builder running. Messages unless started by automation.
bool CheckConflicts(win::ProgramLock &lock, bool automation);
// False when this build may not run against the installed version text.
bool CheckVersion(const ProgramVersion &ours, bool automation);
// Writes bytes blanks to a new temporary file and removes it; False only when the disk
// is full.
bool HasTempSpace(qint64 bytes);
// Writes bytes blanks into the file at path, in 100 lines; diskFull tells a full disk
// from other failures.
bool WriteBlanks(const QString &path, qint64 bytes, bool *diskFull);
// The user field titles and the custom launch and help entries of KVDESIGN.INI.
void LoadCustomEntries();
// The autosave files left by an earlier run, from first() and then next() until an
// empty name; a call that raises is logged, and three such calls in a row end the search.
QStringList FindRecoverableFiles(const std::function<QString()> &first, const std::function<QString()> &next);
// The recovery question over the files found: the files to restore (Restore), none
// after deleting them (Delete), none (Skip, Esc).
QStringList AskRecovery(const QStringList &files);

// modKVDesign.Main: the whole program; returns the exit code.
int Main(int argc, char **argv);

} // namespace kvdesign
