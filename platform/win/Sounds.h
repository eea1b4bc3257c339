// Sounds.h - the system's event sounds ("MenuCommand", "MenuPopup"), played without
// waiting and with no default sound: an event the desktop has no sound for is silent.
#pragma once

#include <QString>

namespace win {

// Starts the desktop's sound for a system sound event and returns at once; true when a
// sound was started. Events map to the freedesktop sound names ("MenuCommand" ->
// "menu-click", "MenuPopup" -> "menu-popup"); a sound file named for the event in the
// registry (HKEY_CURRENT_USER AppEvents\Schemes\Apps\.Default\<event>\.Current) plays
// in their place.
bool PlaySystemSound(const QString &event);

// The program that plays sounds: canberra-gtk-play unless set (tests set it). It gets
// "--id=<name>" for a named sound, or "--file=<path>" for a sound file.
void setSoundPlayer(const QString &program);
QString soundPlayer();

} // namespace win
