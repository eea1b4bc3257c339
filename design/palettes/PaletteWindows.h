// PaletteWindows.h - how device palette windows come into being: LoadDevicePalette picks
// the file (none for a new palette, a recent one, the one given, or one chosen in the
// open dialog) and NewPaletteWindow makes the numbered window with its palette, lets it
// load, and docks or rolls it up as asked. Also the shut-down's save question for every
// open palette.
#pragma once

#include "design/palettes/cDevicePalette.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

namespace kvdesign {

class frmPalette;
struct SaveAsRequest;

class PaletteWindows {
public:
    // Makes and registers the window of a number, shown; the window's palette is not
    // loaded yet.
    using FormMaker = std::function<frmPalette *(int number)>;
    // The open dialog of the active sheet's form or the main window: the file chosen,
    // nothing when cancelled.
    using OpenDialog = std::function<std::optional<QString>(const SaveAsRequest &)>;

    PaletteWindows(PaletteContext &context, FormMaker makeForm, OpenDialog openDialog);

    // mode -1: a new empty palette; 3 to 7: the recent palette mode - 3 (a new palette
    // when that entry is empty); any other mode: file, else the file chosen in the open
    // dialog (nullptr, and no window, when it is cancelled). docked defaults to the
    // setting "Dock Two Palettes".
    cDevicePalette *LoadDevicePalette(int mode, const QString &file = {}, std::optional<bool> docked = {},
                                      bool rolledUp = false);
    cDevicePalette *NewPaletteWindow(const QString &fileName, bool docked, bool rolledUp);

    // The window of a palette; nullptr once it has closed.
    frmPalette *formOf(const cDevicePalette *palette) const;
    // The palette of a drag from a palette window (its ID), nullptr when none is open.
    cDevicePalette *paletteWithID(const QString &id) const;
    QList<frmPalette *> forms() const;

    // The shut-down's question for every changed palette: True when the user cancelled,
    // or a save failed; a palette answered is marked unchanged, so that its window's
    // closing does not ask again.
    bool AskToSavePalettes();

    int intPaletteIndex = 0; // the last window number handed out; never lowered

private:
    PaletteContext &m_context;
    FormMaker m_makeForm;
    OpenDialog m_openDialog;
    QList<QPointer<frmPalette>> m_forms;
};

} // namespace kvdesign
