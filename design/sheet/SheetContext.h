// SheetContext.h - what the designs, their sheet windows and drawing forms share for the
// life of the program: the model's context, the design manager, the program-wide
// collection of open designs, the current drawing form, the MDI area that holds the
// drawing forms, and the neighbours they call (tool windows, arranger, undo store, save
// question, version-2 reader, the maker of spreadsheet forms), each a do-nothing default
// until the program sets its own.
// The program makes one; tests make one over fakes.
#pragma once

#include "design/model/ModelContext.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/SpreadsheetForms.h"
#include "design/sheet/ToolWindows.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"
#include "platform/win/ClipboardReading.h"

#include <QPointer>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QMdiArea;

namespace kvf {
class KVFramework;
}

namespace kvdesign {

class ShellServices;
class States;
class cDesignSheet;
class frmChild;

class SheetContext {
public:
    SheetContext(ModelContext &model, kvf::KVFramework &framework);
    SheetContext(const SheetContext &) = delete;
    SheetContext &operator=(const SheetContext &) = delete;

    ModelContext &model;
    kvf::KVFramework &framework;
    ShellServices &shell() const;
    States &states() const;

    // The open designs, keyed by their ID (Design3.DesignSheets gives the same
    // collection), and the number the design last opened or created received.
    vb::Collection<std::shared_ptr<cDesignSheet>> DesignSheets;
    int designNumber = 0;
    // The design whose windows Populate is making, before it joins DesignSheets.
    cDesignSheet *populating = nullptr;

    // The main window's MDI area, where drawing forms open; nullptr: they open as
    // windows of their own.
    QMdiArea *mdiArea = nullptr;
    // The drawing form that was activated last; nullptr when it closed.
    QPointer<frmChild> currentDrawingForm;

    // Neighbours (never nullptr).
    Navigator *navigator;
    QuickLook *quickLook;
    SheetNotesWindow *sheetNotes;
    UndoStore *undoStore;
    SaveQuestion *saveQuestion;
    SaveAsDialog *saveAsDialog;
    SheetBackgrounds *backgrounds;
    Ver2SheetReader *ver2Reader;
    SpreadsheetForms *spreadsheetForms;
    // The arranger of a new drawing form.
    std::function<std::unique_ptr<Arranger>(frmChild &)> newArranger;
    // Run for every new drawing form once its controls exist: the canvas attaches its
    // mouse, key and drop handlers and registers its command methods here.
    std::vector<std::function<void(frmChild &)>> formAttachers;

    // The media palette's highlight colour (red in the low byte); the model's palette's
    // unless the program gives another.
    std::function<vb::Long()> lngHighlightColor;
    // Runs a modal dialog of the sheets (exec() when unset); tests drive the dialog here.
    std::function<void(QDialog &)> runModal;
    // The language's Beep.
    std::function<void()> Beep;
    // The clock a reading of another program's clipboard is timed by (empty: the steady
    // clock); tests give their own.
    win::ClipboardReading::Clock clipboardClock;
    // Loads the quick-look window when it is not loaded and shows it; nothing when unset.
    std::function<void()> showQuickLook;
    // The screen's size in pixels, from which an automatic sheet size is chosen.
    QSize screenPixels;

private:
    Navigator m_noNavigator;
    QuickLook m_noQuickLook;
    SheetNotesWindow m_noSheetNotes;
    UndoStore m_noUndoStore;
    SaveQuestion m_noSaveQuestion;
    SaveAsDialog m_fileDialog;
    SheetBackgrounds m_noBackgrounds;
    Ver2SheetReader m_noVer2Reader;
    SpreadsheetForms m_noSpreadsheetForms;
};

} // namespace kvdesign
