// AutomationServices.h - what automation clients reach through a design or a sheet window
// that other parts of the program carry out: making a collection item, writing the sheet
// as a bitmap file and exporting the design for the reports. The defaults are the sheet
// window's own and the Reports window's exporter; tests put their own in.
#pragma once

#include <QString>

namespace kvdesign {

class cDesignSheet;
class cScreenObject;
class cSheetWindow;

class AutomationServices {
public:
    virtual ~AutomationServices() = default;
    // A new collection item named labelTop centred at (x, y) on the window, or nullptr;
    // nullptr while an automation client holds the program locked.
    virtual cScreenObject *AddNewCollection(cSheetWindow &window, const QString &labelTop, float x, float y);
    // The sheet written as a bitmap into a new temporary file: the file's path; error 75
    // when no temporary file can be written.
    virtual QString BmpToFile(cSheetWindow &window, bool showMediaHandles);
    // The report export of the whole design into fileName; False when it failed.
    virtual bool CreateReportExport(cDesignSheet &design, const QString &fileName);
};

} // namespace kvdesign
