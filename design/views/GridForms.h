// GridForms.h - the maker of spreadsheet forms that the program gives its sheet windows:
// each new form hidden in the main window's MDI area.
#pragma once

#include "design/sheet/SpreadsheetForms.h"
#include "design/views/frmGrid.h"

namespace kvdesign {

class GridForms : public SpreadsheetForms {
public:
    SpreadsheetView *NewSpreadsheetForm(cSheetWindow &window) override;
    // What every new form gets (the main window's lock picture, and the tests' timers).
    GridFormServices services;
};

} // namespace kvdesign
