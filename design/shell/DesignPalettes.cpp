/*
 * Builds the device palette windows and the suggestion wizard and connects them to the rest of the
 * program. The constructor gives the palette list a function that makes forms and one that asks
 * for a file name, and fills in the palette menu's services. Each new form then gets callbacks
 * through which it resolves drops and reaches the main window and quick look. The callbacks
 * capture this object or the program, so both must outlive the forms that use them.
 */
#include "design/shell/DesignPalettes.h"

#include "design/palettes/frmDvcDatabase.h"
#include "design/palettes/frmPalMenu.h"
#include "design/palettes/frmPalette.h"
#include "design/palettes/frmQuickLook.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "design/shell/modKVDesign.h"
#include "design/views/frmSuggestWizard.h"
#include "foundation/Settings.h"
#include "platform/controls/ControlDrag.h"
#include "platform/win/ScreenTwips.h"

namespace kvdesign {

// windows is built on context, so context must be declared before it. The form function reads
// m_program, so it must not be called before that is set.
DesignPalettes::DesignPalettes(modKVDesign &program)
    : context{program.model, program.framework, {}},
      windows(
          context, [this](int number) { return makeForm(number); },
          [&program](const SaveAsRequest &request) {
              // With no active form, the dialog is placed over the main window.
              QWidget *owner = program.MDIForm.ActiveForm();
              return SaveAsDialog().chooseFile(request, owner ? owner : &program.MDIForm);
          }),
      m_program(program) {
    PalMenuServices &menu = program.toolWindows.palMenu.services;
    MDIForm1 &main = program.MDIForm;
    menu.showStatus = [&main](const QString &text) { main.ShowStatusMessage(text); };
    menu.anotherPalette = [this] { windows.LoadDevicePalette(1); };
    menu.newDatabaseWindow = [&program] { program.NewDatabaseWindow().KickStart(QString()); };
    menu.quickLookLoaded = [&program] { return program.toolWindows.loaded(ToolWindow::QuickLook); };
    // Opens quick look first and then asks for its window, unlike the forms' showInQuickLook,
    // which only fills one that is already open.
    menu.showQuickLook = [&program](cScreenObject *item) {
        program.toolWindows.show(ToolWindow::QuickLook);
        if (frmQuickLook *quickLook = program.toolWindows.quickLook())
            quickLook->setActiveDevice(item);
    };
    menu.showSuggestionWizard = [this] { showSuggestionWizard(); };
}

// Deletes the forms still open while context exists, since their onUnload callback removes
// palettes from it.
DesignPalettes::~DesignPalettes() {
    for (frmPalette *form : windows.forms())
        delete form;
}

frmPalette *DesignPalettes::makeForm(int number) {
    modKVDesign &program = m_program;
    MDIForm1 &main = program.MDIForm;
    PaletteFormServices services;
    services.drops.paletteDevice = [this](const controls::ControlDrag &drag) { return paletteDevice(drag); };
    // The control's name tells where the text comes from. For the database list, the window must
    // also match by name and have text selected; otherwise the answer is an empty string.
    services.drops.sourceText = [this, &program](const controls::ControlDrag &drag) {
        if (drag.control == QLatin1String("msDvcDbase"))
            for (cDatabaseWindow *window : program.databaseWindows.items())
                if (frmDvcDatabase *form = window->frmDBWindow();
                    form && form->objectName() == drag.window && !form->selectedText().isEmpty())
                    return form->selectedText();
        if (drag.control == QLatin1String("lstResults") && m_suggestWizard)
            return m_suggestWizard->currentResultText();
        return QString();
    };
    services.drops.droppedPicture = [&program](const controls::ControlDrag &drag) {
        return program.toolWindows.dragSources.droppedPicture(drag);
    };
    // Gives the active item of the sheet where the drag began, or null when no sheet is the
    // source.
    services.drops.sheetDragItem = [&program]() -> cScreenObject * {
        const frmChild *form = program.canvas.DragSourceForm;
        return form && form->SheetWindow ? form->SheetWindow->objActiveItem() : nullptr;
    };
    // A pointer to the canvas's own variable, so palette drops and the canvas share one answer.
    services.drops.intUpdatePictureAnswer = &program.canvas.intUpdatePictureAnswer;
    services.focusOnNext = [&main](QWidget *form) { main.focusOnNext(form); };
    services.menuBarKeyDown = [&main](int key, int shift) { main.MenuBarKeyDown(key, shift); };
    services.menuBarKeyUp = [&main](int key, int shift) { main.MenuBarKeyUp(key, shift); };
    services.quickLookLoaded = [&program] { return program.toolWindows.loaded(ToolWindow::QuickLook); };
    services.showInQuickLook = [&program](cScreenObject *item) {
        if (frmQuickLook *quickLook = program.toolWindows.quickLook())
            quickLook->setActiveDevice(item);
    };
    auto *form = new frmPalette(context, program.toolWindows.palMenu, std::move(services), number, &main);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // The offset is in twips: at 15 twips per pixel, 1830 / 15 puts the form 122 pixels below the
    // main window's top.
    form->move(main.pos().x(), main.pos().y() + 1830 / win::TwipsPerPixelY());
    form->registerHelper(main.helperWindows());
    // Taken while the form is whole, so onUnload can remove the palette from the list without
    // asking the form for it.
    cDevicePalette *palette = form->objPalette();
    form->onUnload = [this, palette] { context.colDevicePalettes.removeAll(palette); };
    form->show();
    return form;
}

// The drag carries the palette's ID; an unknown ID or a palette without a form gives null.
cScreenObject *DesignPalettes::paletteDevice(const controls::ControlDrag &drag) const {
    const cDevicePalette *palette = windows.paletteWithID(drag.item.toString());
    const frmPalette *form = palette ? windows.formOf(palette) : nullptr;
    return form ? form->ActiveDevice : nullptr;
}

void DesignPalettes::showSuggestionWizard() {
    // An open wizard is reused with the services it was built with; otherwise a new one is made
    // with the current database path.
    if (!m_suggestWizard) {
        modKVDesign &program = m_program;
        SuggestWizardServices services;
        services.deviceDatabase = kv::settings().strDeviceDatabasePath;
        services.states = &program.model.states;
        services.quickLookOpen = [&program] { return program.toolWindows.loaded(ToolWindow::QuickLook); };
        // The wizard's results are database rows, so quick look is given a row number, not a
        // screen item.
        services.showInQuickLook = [&program](qint64 rowId) {
            if (frmQuickLook *quickLook = program.toolWindows.quickLook())
                quickLook->setDatabaseIndex(rowId);
        };
        m_suggestWizard = new frmSuggestWizard(std::move(services), &program.MDIForm);
        m_suggestWizard->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_suggestWizard->show();
    m_suggestWizard->raise();
    m_suggestWizard->activateWindow();
}

frmSuggestWizard *DesignPalettes::suggestionWizard() const {
    return m_suggestWizard;
}

// Uses close instead of delete, so that each form receives its close event; the destructor deals
// with those that remain.
void DesignPalettes::closeAll() {
    for (frmPalette *form : windows.forms())
        form->close();
}

} // namespace kvdesign
