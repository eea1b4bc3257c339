// SpreadsheetForms.h - the spreadsheet form of a sheet window (frmGrid) as the sheet
// window sees it, and the maker of one. A window makes its spreadsheet form on the first
// switch to that view and unloads it with itself. The views fill the maker; until they
// do, a window has no spreadsheet form and stays in its drawing view.
//
// The menus see the same form through their own interface (design/shell/MenuForms.h);
// frmGrid implements both, and one SheetWindow() serves the two.
#pragma once

class QWidget;

namespace controls {
class Grid;
}

namespace kvdesign {

class SheetSegment;
class cSheetWindow;

class SpreadsheetView {
public:
    virtual ~SpreadsheetView();
    // The form itself. Its window (the MDI window that holds it, or the form) carries the
    // caption, window state, place and size that a switch hands over. The view lives as
    // long as this widget does.
    virtual QWidget *form() = 0;
    // Its owner; set to nullptr before the form is unloaded.
    virtual cSheetWindow *SheetWindow() const = 0;
    virtual void setSheetWindow(cSheetWindow *window) = 0;
    // Selects the first tab of its tab strip.
    virtual void selectFirstTab() = 0;
    // Run directly by a switch: the menus of the form, the window activated, the notes
    // window enabled, the workorder panel, the loading box hidden.
    virtual void Form_Activate() = 0;
    // Fills the device and media grids and enables the main window again, at once or
    // from the form's own timer (a switch disables it and relies on this).
    virtual void populateDetails() = 0;
    // Removes the row of a media segment; False (logged) when the segment is not among
    // the window's Medias.
    virtual bool RemoveMediaRow(SheetSegment &segment) = 0;
    // Unloads the form from code: it cannot refuse, and it is deleted.
    virtual void unloadFromCode() = 0;
    // Its grids for printing: 0 devices, 1 media, 2 ports; nullptr for a view without.
    virtual controls::Grid *printGrid(int) const { return nullptr; }
};

class SpreadsheetForms {
public:
    virtual ~SpreadsheetForms();
    // A new hidden spreadsheet form for a window (its SheetWindow not set yet); nullptr
    // while the program has none.
    virtual SpreadsheetView *NewSpreadsheetForm(cSheetWindow &) { return nullptr; }
};

} // namespace kvdesign
