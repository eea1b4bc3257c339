// MenuNeighbours.h - what the menu commands and the menu state reach of windows and
// stores that later parts of the program build: the five tool windows and their loaded
// flags, the windows that Edit and View open, the palette loader, the reports window,
// the About box, connection validation, the undo store and the internal clipboard.
// Each does nothing, and answers "not loaded" or 0, until the program gives its own;
// tests use a recording fake.
#pragma once

class QWidget;

namespace kvdesign {

class SheetForm;
class frmChild;

enum class ToolWindow { QuickLook, SheetNotes, MediaPalette, ProtocolPalette, Navigator };

class MenuNeighbours {
public:
    virtual ~MenuNeighbours();

    // booQuickLookLoaded, booSheetNotesLoaded, booMedPalLoaded, booProtPalLoaded,
    // booNavigatorLoaded.
    virtual bool loaded(ToolWindow) const { return false; }
    // booRolledUp of the media and protocol palettes.
    virtual bool rolledUp(ToolWindow) const { return false; }
    virtual void setRolledUp(ToolWindow, bool) {}
    // Loads and shows the window modeless (the quick-look window without owner, the
    // others owned by the main window; the sheet notes restored and given the focus).
    virtual void show(ToolWindow) {}
    virtual void unload(ToolWindow) {}
    // booValidationShown: the validation results window is up.
    virtual bool validationShown() const { return false; }

    // frmPicChoice modeless; frmFindLoaded modal; frmFind modeless; a new device database
    // window kick-started with an empty filter; frmChooseSize modal; frmPreferences modal.
    virtual void ShowPictureBrowser() {}
    virtual void ShowFindLoaded() {}
    virtual void ShowFindInFiles() {}
    virtual void NewDatabaseWindow() {}
    virtual void ChooseSheetSize() {}
    virtual void ShowPreferences() {}

    // modKVDesign.LoadDevicePalette with no file, the default docking and not rolled up:
    // mode -1 a new empty palette, 1 the file dialog, 3..7 recent palette 1..5.
    virtual void LoadDevicePalette(int /*mode*/) {}

    // The reports window ReportForm, modal over owner; its Utilities entry stays hidden
    // while the program has none.
    virtual bool hasReportForm() const { return false; }
    virtual void ShowReportForm(QWidget * /*owner*/) {}
    // The About box, modal over owner.
    virtual void ShowAbout(QWidget * /*owner*/) {}
    // Validation.ValidateConnections on the form's sheet, by kind: 1 Ethernet, 2 Token
    // Ring, 3 FDDI / CDDI, 4 Layer 3.
    virtual void ValidateConnections(SheetForm & /*form*/, int /*kind*/) {}

    // colDeletedItems.Count, clsClipboard.Count, and whether the drawing form's last
    // arrangement can be undone.
    virtual int deletedItemsCount() const { return 0; }
    virtual int clipboardCount() const { return 0; }
    // The form's arranger answers unless the program gives another answer.
    virtual bool ArrangeCanUndo(const frmChild &form) const;
};

} // namespace kvdesign
