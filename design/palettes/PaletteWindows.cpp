/*
 * Opens device palette windows and keeps track of them. LoadDevicePalette settles which file is
 * wanted and passes it to NewPaletteWindow, which either brings forward the window that already
 * shows the file or makes a new one and enters it both in m_forms and in the context's list of
 * palettes. The lookups and the save question work from these two lists. m_forms holds guarded
 * pointers, so a form that has been deleted reads as null and is passed over.
 */
#include "design/palettes/PaletteWindows.h"

#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/palettes/cHelperWindow.h"
#include "design/palettes/frmPalette.h"
#include "design/sheet/SheetNeighbours.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/vb/ResumeNext.h"

namespace kvdesign {

PaletteWindows::PaletteWindows(PaletteContext &context, FormMaker makeForm, OpenDialog openDialog)
    : m_context(context), m_makeForm(std::move(makeForm)), m_openDialog(std::move(openDialog)) {}

cDevicePalette *PaletteWindows::LoadDevicePalette(int mode, const QString &file, std::optional<bool> docked,
                                                  bool rolledUp) {
    m_context.model.shell.ShowStatusMessage(kv::GetResString(2991));
    const bool dock = docked.value_or(kv::settings().booDockTwoPalettes);
    // Modes 3 to 7 and -1 are settled before file is looked at, so a file passed along with them
    // is ignored. Mode 5, for example, takes entry 2 of the recent palettes.
    if (mode >= 3 && mode <= 7)
        return NewPaletteWindow(kv::settings().strRecentPalettes[mode - 3], dock, rolledUp);
    if (mode == -1)
        return NewPaletteWindow(QString(), dock, rolledUp);
    if (!file.isEmpty())
        return NewPaletteWindow(file, dock, rolledUp);
    const SaveAsRequest request = paletteOpenRequest();
    std::optional<QString> chosen;
    // An error in the dialog leaves chosen unset, which then counts as a cancel, as does having no
    // dialog function at all.
    if (m_openDialog)
        vb::ResumeNext([&] { chosen = m_openDialog(request); });
    if (!chosen || chosen->isEmpty()) {
        m_context.model.shell.ShowStatusMessage(QString()); // nothing is loading any more
        return nullptr;
    }
    return NewPaletteWindow(*chosen, dock, rolledUp);
}

cDevicePalette *PaletteWindows::NewPaletteWindow(const QString &fileName, bool docked, bool rolledUp) {
    // A file another window shows already is shown there: a second window would only be
    // an empty one named "[Error]".
    if (cDevicePalette *open = fileName.isEmpty() ? nullptr : m_context.paletteShowing(fileName)) {
        // docked and rolledUp are not applied to a window that is already open.
        kv::MsgBox(kv::GetResString(2114, {fileName}), kv::vbOKOnly);
        m_context.model.shell.ShowStatusMessage(QString());
        if (frmPalette *form = formOf(open)) {
            form->show();
            form->raise();
        }
        return open;
    }
    // Raised before the window is made, so a number is used up even if making the form fails. The
    // number also forms the palette's ID, such as "3Palette", by which paletteWithID finds it.
    ++intPaletteIndex;
    frmPalette *form = m_makeForm(intPaletteIndex);
    m_forms.append(form);
    cDevicePalette *palette = form->objPalette();
    palette->setID(QStringLiteral("%1Palette").arg(intPaletteIndex));
    m_context.colDevicePalettes.append(palette);
    palette->setStrFileName(fileName);
    form->setIntType(fileName.isEmpty() ? -1 : 1);
    if (docked)
        if (cHelperWindow *helper = form->ObjHelper())
            helper->Dock();
    if (rolledUp)
        form->setRolledUp(true);
    return palette;
}

frmPalette *PaletteWindows::formOf(const cDevicePalette *palette) const {
    for (const QPointer<frmPalette> &form : m_forms)
        if (form && form->objPalette() == palette)
            return form;
    return nullptr;
}

cDevicePalette *PaletteWindows::paletteWithID(const QString &id) const {
    for (cDevicePalette *palette : m_context.colDevicePalettes)
        if (palette->ID() == id)
            return palette;
    return nullptr;
}

QList<frmPalette *> PaletteWindows::forms() const {
    QList<frmPalette *> open;
    for (const QPointer<frmPalette> &form : m_forms)
        if (form)
            open.append(form);
    return open;
}

bool PaletteWindows::AskToSavePalettes() {
    // forms() returns a separate list, so changes to m_forms while a question is open do not
    // disturb this loop.
    for (frmPalette *form : forms()) {
        cDevicePalette &palette = *form->objPalette();
        if (!palette.sheet())
            continue;
        // The first True ends the round: later palettes are not asked, while those already
        // answered keep their checkpoint.
        if (palette.booCheck_Save(true))
            return true;
        // An error in one palette's checkpoint does not keep the remaining palettes from being
        // asked.
        vb::ResumeNext([&] { palette.sheet()->Checkpoint(); });
    }
    return false;
}

} // namespace kvdesign
