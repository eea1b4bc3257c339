// ChooserLogic.cpp - options, drive, folder and file of the target chooser.
#include "staticedit/ChooserLogic.h"

#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "platform/vb/VbError.h"
#include "staticedit/ProgramState.h"

namespace kvstatic {

// Keeps the state behind the chooser and turns it into a result in the ProgramState. load sets
// which options are open and selects one; the select, change and click methods then keep m_file
// and m_okEnabled in step, and accept writes the result. A palette needs a clicked file before OK
// is allowed, while a database option allows it at once. The folder callback holds this object's
// address, and m_program is a reference that must outlive the object.
ChooserLogic::ChooserLogic(ProgramState &program) : m_program(program) {
    m_chooser.onFolderError = [this](int number) { tellFolderError(number); };
}

void ChooserLogic::tellFolderError(int number) const {
    kv::MsgBox(Text(56, {number, vb::errorText(number)}), kv::vbOKOnly | kv::vbExclamation,
               m_program.strAppTitle);
}

void ChooserLogic::load() {
    m_program.chosen = false;
    const bool databaseBusy = m_program.booDevicesOpen || m_program.booCardsOpen;
    // One open editor closes both database options, as both lead to the same database file. With
    // only booCardsOpen set, devices are closed too and the palette option is selected.
    m_enabled[kDevices] = m_enabled[kCards] = !databaseBusy;
    m_enabled[kPalette] = true;
    m_chooser.forget();
    selectOption(databaseBusy ? kPalette : kDevices);
}

void ChooserLogic::selectOption(int option) {
    // The range test comes first so that m_enabled is never read outside 0 to 2. A refused option
    // leaves the state unchanged.
    if (option < kDevices || option > kPalette || !m_enabled[option])
        return;
    m_option = option;
    if (option != kPalette) {
        m_okEnabled = true;
        return;
    }
    m_okEnabled = false;
    m_file.clear();
    m_chooser.openFolder(kv::settings().strPaletteDirectory);
}

bool ChooserLogic::changeFolder(const QString &folder) {
    m_okEnabled = false; // a file has to be clicked in the new folder
    m_file.clear();
    return m_chooser.changeFolder(folder);
}

bool ChooserLogic::changeDrive(const QString &drive) {
    m_okEnabled = false;
    m_file.clear();
    return m_chooser.changeDrive(drive);
}

void ChooserLogic::clickFile(const QString &fileName) {
    // An unlisted name changes nothing, so an earlier choice stays valid.
    if (!m_chooser.files().contains(fileName))
        return;
    m_file = fileName;
    m_okEnabled = true;
}

bool ChooserLogic::accept() {
    if (!m_okEnabled)
        return false;
    ProgramState &s = m_program;
    if (m_option == kPalette) {
        const QString path = kv::withTrailingSlash(m_chooser.folder()) + m_file;
        // Two editors saving one palette would each overwrite the other's changes.
        if (s.isPaletteOpen(path)) {
            kv::MsgBox(Text(98, {path}), kv::vbOKOnly | kv::vbExclamation, s.strAppTitle);
            return false;
        }
        s.chosenKind = TargetKind::Palette;
        s.strChosenPath = path;
        s.strChosenDescription = Text(55) + QLatin1Char(' ') + m_file;
    } else {
        s.chosenKind = m_option == kDevices ? TargetKind::DatabaseDevices : TargetKind::DatabaseCards;
        s.strChosenPath = kv::settings().strDeviceDatabasePath;
        s.strChosenDescription = Text(m_option == kDevices ? 53 : 54);
    }
    // Set last, so a palette refused above does not count as chosen.
    s.chosen = true;
    return true;
}

} // namespace kvstatic
