// ProgramStart.h - what every program of the suite sets up once, before its first
// window: which program it is, Qt's own texts (standard buttons, file and print
// dialogs) in the user's language, the program's icon on every window, and the message
// boxes of Qt's own dialogs as plain text.
#pragma once

#include "foundation/Program.h"

#include <QIcon>
#include <QString>

namespace kv {

// Chooses the program (setProgram), loads Qt's translations for the language of the
// program's texts (StringTable::language), makes the program's icon the icon of every
// window that sets none of its own, and has every message box show its text as written.
// Called again (tests), it changes only what differs: one translation is installed at a
// time.
void StartProgram(ProgramId id);

// Installs Qt's translations for a language ("en", "ja") in place of the ones installed
// before; false when the system has none for it (English needs none).
bool InstallQtTranslations(const QString &language);

// The program's icon: resources/<program>/<program>-icon.svg, built into the programs.
QIcon ProgramIcon(ProgramId id);

} // namespace kv
