/*
 * Brings the helper windows up at start-up, writes their layout and closes them at shut-down, and
 * passes menu commands on to the parts of the program that carry them out. A saved layout line is
 * parsed, and the kind it names selects the function in kinds that rebuilds its window.
 * OpenFirstRunWindows or RestoreHelperWindows has to run before SaveHelperWindows writes anything,
 * since both set the flag it tests. Both classes work through a reference to the one program
 * object, which must outlive them.
 */
#include "design/shell/DesignHelperWindows.h"

#include "design/dialogs/frmPicChoice.h"
#include "design/output/FrmPrint.h"
#include "design/output/ReportForm.h"
#include "design/palettes/cDatabaseWindow.h"
#include "design/palettes/frmDvcDatabase.h"
#include "design/palettes/frmPalette.h"
#include "design/shell/MenuForms.h"
#include "design/shell/frmAbout.h"
#include "design/shell/frmPreferences.h"
#include "design/shell/modKVDesign.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "platform/print/PrintSurface.h"

#include <QDir>

namespace kvdesign {

// The restore functions capture this, so the object has to stay in place as long as kinds is used.
// The program's toolWindows must already be built, because the constructor calls it.
DesignHelperWindows::DesignHelperWindows(modKVDesign &program) : m_program(program) {
    kinds.add(QStringLiteral("frmDvcDatabase"), [this](const HelperLayout &parsed, const QString &layout) {
        restoreDatabaseWindow(parsed, layout);
    });
    kinds.add(QStringLiteral("frmPalette"),
              [this](const HelperLayout &parsed, const QString &layout) { restorePalette(parsed, layout); });
    // The tool windows add their kinds to the same table, so RestoreHelperWindows needs a single
    // lookup for all of them.
    program.toolWindows.addRestoreKinds(kinds);
}

void DesignHelperWindows::OpenFirstRunWindows() {
    // Set before the early return, so that a run which is not the first may save its layout at the
    // end too.
    m_layoutShown = true;
    if (!isFirstHelperLayoutRun())
        return;
    // The two palettes of a new installation, from the palette folder.
    const QDir folder(kv::settings().strPaletteDirectory);
    for (const char *name : {"default1.kdp", "default2.kdp"})
        m_program.palettes.windows.LoadDevicePalette(1, folder.filePath(QLatin1String(name)));
    m_program.NewDatabaseWindow().KickStart(QString());
}

namespace {

// A palette's line names a file it was read from or saved to; an unsaved new palette
// ("[Empty]") or one that failed ("[Error]") has nothing to come back with.
bool namesPaletteFile(const HelperLayout &parsed) {
    // A single character counts as no name, and so does a text that starts with a bracket: [Empty]
    // fails, while C:/pal/a.kdp passes. Restoring and saving share this test, so they agree on
    // which palettes are kept.
    return parsed.file.size() > 1 && !parsed.file.startsWith(u'[');
}

bool isPaletteLayout(const HelperLayout &parsed) {
    return parsed.type.compare(QLatin1String("frmPalette"), Qt::CaseInsensitive) == 0;
}

} // namespace

// A palette comes back with its file; a line that names none is left out, so that an
// unsaved palette the user let go at exit does not come back empty at every start.
void DesignHelperWindows::restorePalette(const HelperLayout &parsed, const QString &layout) {
    if (!namesPaletteFile(parsed)) {
        kv::LogTrace(QStringLiteral("palette without a file left out: ") + layout);
        return;
    }
    // Docking and roll-up go in with the load, whereas restoreDatabaseWindow sets the roll-up on
    // the finished form.
    cDevicePalette *palette =
        m_program.palettes.windows.LoadDevicePalette(1, parsed.file, parsed.docked, parsed.rolledUp);
    // The load may give no palette, and a palette may have no form; in both cases the rest of the
    // line is dropped without an error.
    frmPalette *form = palette ? m_program.palettes.windows.formOf(palette) : nullptr;
    if (form && form->ObjHelper())
        form->ObjHelper()->setSerialString(layout);
}

bool DesignHelperWindows::AskToSavePalettes() {
    return m_program.palettes.windows.AskToSavePalettes();
}

void DesignHelperWindows::RestoreHelperWindows() {
    m_layoutShown = true;
    restoreHelperLayouts(readHelperLayouts(), kinds);
}

// A saved filter comes back as the clause in force, so the next save writes it again.
void DesignHelperWindows::restoreDatabaseWindow(const HelperLayout &parsed, const QString &layout) {
    cDatabaseWindow &window = m_program.NewDatabaseWindow();
    window.KickStart(parsed.filter);
    // The form is asked for only after KickStart and may still be null. The database window then
    // stays, but the roll-up and the saved line are not applied.
    frmDvcDatabase *form = window.frmDBWindow();
    if (!form)
        return;
    form->setRolledUp(parsed.rolledUp);
    // The helper takes the whole saved line, not the parsed parts, so the unparsed text has to be
    // passed along with them.
    if (cHelperWindow *helper = form->ObjHelper())
        helper->setSerialString(layout);
}

void DesignHelperWindows::SaveHelperWindows() {
    if (!m_layoutShown)
        return;
    QStringList layouts = m_program.MDIForm.helperWindows().serialStrings();
    // Only palettes are filtered; lines of other kinds stay even when they name no file. Given a
    // database window, a palette from C:/pal/a.kdp and an [Empty] palette, two lines are saved and
    // the log reports 2.
    layouts.removeIf([](const QString &layout) {
        const HelperLayout parsed = parseHelperLayout(layout);
        return isPaletteLayout(parsed) && !namesPaletteFile(parsed);
    });
    kv::LogTrace(QStringLiteral("Saving information for %1 helper windows:").arg(layouts.size()));
    saveHelperLayouts(layouts);
}

// Every helper is undocked before the first window closes, so none of them closes while docked. A
// database window without a form is passed over.
void DesignHelperWindows::CloseForShutdown() {
    for (cHelperWindow *helper : m_program.MDIForm.helperWindows().items())
        helper->unDock();
    m_program.toolWindows.closeAll();
    m_program.palettes.closeAll();
    for (cDatabaseWindow *window : m_program.databaseWindows.items())
        if (frmDvcDatabase *form = window->frmDBWindow())
            form->close();
}

// The sheet notes window is in the F6 cycle without being a helper window of the list.
QList<QWidget *> DesignHelperWindows::loadedForms() const {
    // The notes window goes in front of the listed helpers, so it comes first in the list whenever
    // it is loaded.
    QList<QWidget *> forms = m_program.MDIForm.helperWindows().loadedForms();
    if (QWidget *notes = m_program.toolWindows.sheetNotes())
        forms.prepend(notes);
    return forms;
}

// A click on the status bar's media panel.
void DesignHelperWindows::ShowMediaPalette() {
    // Showing comes first and unrolling second, so a palette that was rolled up ends open.
    m_program.toolWindows.show(ToolWindow::MediaPalette);
    m_program.toolWindows.setRolledUp(ToolWindow::MediaPalette, false);
}

// The find windows get callbacks instead of values: the open designs, the owner and the state are
// read when a search needs them, not when this object is built.
DesignMenuNeighbours::DesignMenuNeighbours(modKVDesign &program)
    : m_program(program),
      m_findWindows({{[this] { return m_program.sheets.DesignSheets.values(); },
                      [this] { m_program.model.states.ResetToBaseState(); }},
                     [this] { return &m_program.MDIForm; },
                     {[this](const QString &path) { m_program.OpenDesignSheet(path, false); },
                      [this] { m_program.MDIForm.setFocus(); },
                      {}}}) {}

bool DesignMenuNeighbours::loaded(ToolWindow window) const {
    return m_program.toolWindows.loaded(window);
}

bool DesignMenuNeighbours::rolledUp(ToolWindow window) const {
    return m_program.toolWindows.rolledUp(window);
}

void DesignMenuNeighbours::setRolledUp(ToolWindow window, bool rolledUp) {
    m_program.toolWindows.setRolledUp(window, rolledUp);
}

void DesignMenuNeighbours::show(ToolWindow window) {
    m_program.toolWindows.show(window);
}

void DesignMenuNeighbours::unload(ToolWindow window) {
    m_program.toolWindows.unload(window);
}

// Edit > Pictures: one browser at a time, modeless over the main window.
void DesignMenuNeighbours::ChooseSheetSize() {
    m_program.deviceDialogs.ChooseSize();
}

bool DesignMenuNeighbours::validationShown() const {
    return m_program.deviceDialogs.booValidationLoaded();
}

void DesignMenuNeighbours::ValidateConnections(SheetForm &form, int kind) {
    m_program.deviceDialogs.ValidateConnections(form.SheetWindow(), kind);
}

void DesignMenuNeighbours::ShowPictureBrowser() {
    // The pointer is a QPointer and the browser deletes itself on close, so after a close it reads
    // null and the next call builds a new browser. The database path and icon folder are read only
    // at that point; a browser still open keeps the ones it was built with.
    if (!m_pictureBrowser) {
        const kv::ProgramSettings &settings = kv::settings();
        m_pictureBrowser =
            new frmPicChoice(settings.strDeviceDatabasePath, settings.iconFolder, &m_program.MDIForm,
                             [this](const QString &text) { m_program.MDIForm.ShowStatusMessage(text); });
        m_pictureBrowser->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_pictureBrowser->show();
    m_pictureBrowser->activateWindow();
}

void DesignMenuNeighbours::ShowFindLoaded() {
    m_findWindows.ShowFindLoaded();
}

void DesignMenuNeighbours::ShowFindInFiles() {
    m_findWindows.ShowFindInFiles();
}

void DesignMenuNeighbours::LoadDevicePalette(int mode) {
    m_program.palettes.windows.LoadDevicePalette(mode);
}

void DesignMenuNeighbours::ShowAbout(QWidget *owner) {
    // The dialog lives on the stack and exec returns only when it is closed, so the captured this
    // is valid throughout.
    frmAbout about(
        {m_program.Beep, [this](const QString &text) { m_program.MDIForm.ShowStatusMessage(text); }}, owner);
    about.exec();
}

void DesignMenuNeighbours::ShowPreferences() {
    frmPreferences::Shell shell;
    // The list holds plain pointers taken from shared ones. They do not keep a design open, so the
    // list must be fetched afresh instead of being stored.
    shell.designs = [this] {
        QList<cDesignSheet *> open;
        for (const std::shared_ptr<cDesignSheet> &design : m_program.sheets.DesignSheets.values())
            open.append(design.get());
        return open;
    };
    shell.status = [this](const QString &text) { m_program.MDIForm.ShowStatusMessage(text); };
    shell.setState = [this](int state) { m_program.model.states.SetState(vb::Integer(state)); };
    shell.resetToBaseState = [this] { m_program.model.states.ResetToBaseState(); };
    // The dialog receives the address of the program's own media palette, not a copy, so what it
    // changes there is changed for the whole program.
    shell.mediaPalette = &m_program.model.MediaPalette;
    shell.currentMedia = [this] { return int(m_program.model.Media.GetCurrentMedia()); };
    // The media palette is looked up at each call because it may not be loaded; then there are no
    // samples to refresh.
    shell.updateMediaSamples = [this] {
        if (frmMedPal *window = m_program.toolWindows.mediaPalette())
            window->UpdateSamples();
    };
    frmPreferences preferences(std::move(shell), &m_program.MDIForm);
    preferences.exec();
}

// Utilities > Reports: modal over the main window, with a preview window of its own so that
// the preview's page rebuilding for sheets never replaces a report's pages.
void DesignMenuNeighbours::ShowReportForm(QWidget *owner) {
    // Declared before the services and the form, because two of the callbacks hold a reference to
    // it and it must outlive them.
    PrintPreviewWindow preview(PrintPreviewServices{}, owner);
    ReportFormServices services;
    services.activeSheetWindow = [this]() -> cSheetWindow * {
        SheetForm *form = m_program.menus.activeForm();
        return form ? form->SheetWindow() : nullptr;
    };
    // Both preview callbacks go through Load, so whichever is called first finds the window
    // loaded.
    services.previewSurface = [&preview]() -> print::PrintSurface & { return preview.Load().surface(); };
    services.showPreview = [&preview] { preview.Load().showModal(); };
    services.setState = [this](int state) { m_program.model.states.SetState(vb::Integer(state)); };
    {
        // The inner block destroys the report form, and the callbacks moved into it, before the
        // preview they refer to is unloaded.
        ReportForm reports(std::move(services), owner);
        reports.exec();
    }
    preview.Unload();
    m_program.MDIForm.activateWindow();
}

void DesignMenuNeighbours::NewDatabaseWindow() {
    m_program.NewDatabaseWindow().KickStart(QString());
}

int DesignMenuNeighbours::deletedItemsCount() const {
    return m_program.deletedItems.Count();
}

int DesignMenuNeighbours::clipboardCount() const {
    return m_program.clipboard.Count();
}

} // namespace kvdesign
