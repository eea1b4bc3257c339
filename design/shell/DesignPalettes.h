// DesignPalettes.h - the device palettes in the running program: the palettes' shared
// context, their windows (made over the main window, registered as helper windows, their
// drops reading the program's other windows), and the menu host's items that reach
// beyond a palette.
#pragma once

#include "design/palettes/PaletteWindows.h"
#include "design/palettes/cDevicePalette.h"

#include <QPointer>

namespace controls {
struct ControlDrag;
}

namespace kvdesign {

class frmPalette;
class frmSuggestWizard;
class modKVDesign;

class DesignPalettes {
public:
    explicit DesignPalettes(modKVDesign &program);
    // The windows still open go with the program, without a question.
    ~DesignPalettes();
    DesignPalettes(const DesignPalettes &) = delete;
    DesignPalettes &operator=(const DesignPalettes &) = delete;

    PaletteContext context;
    PaletteWindows windows;

    // The active device of the palette a drag came from; nullptr for none.
    cScreenObject *paletteDevice(const controls::ControlDrag &drag) const;
    // Closes every palette window (after the shut-down's question).
    void closeAll();
    // The Device Suggestion Wizard, one at a time, modeless over the main window.
    void showSuggestionWizard();
    frmSuggestWizard *suggestionWizard() const;

private:
    frmPalette *makeForm(int number);
    modKVDesign &m_program;
    QPointer<frmSuggestWizard> m_suggestWizard;
};

} // namespace kvdesign
