// ActivationFile.h - the D-Bus activation files of automation servers ("<bus name>.service"
// with the absolute path of the program and its automation switch), and the per-user
// folder where the session bus looks for them.
#pragma once

#include <QString>
#include <QStringList>

namespace automation {

// The switch that tells a program that the bus started it to serve objects (COM's
// automation start mode).
inline constexpr char kAutomationSwitch[] = "--automation";

// True when the program's arguments (without the program itself) hold the switch.
bool isAutomationStart(const QStringList &arguments);

// The text of the activation file for one class: its bus name and the program, whose
// absolute path is quoted so that blanks and quotes in it survive the bus's parsing.
QString activationFileText(const QString &busName, const QString &programPath);

// The user's folder of activation files: $XDG_DATA_HOME/dbus-1/services (default
// ~/.local/share/dbus-1/services).
QString userServiceFolder();

// Writes the activation files of the given classes into `folder` (created when
// missing), each file whole or not at all. Returns an empty text on success, else what
// went wrong, in words for the user.
QString installActivationFiles(const QStringList &progIds, const QString &programPath,
                               const QString &folder = userServiceFolder());

} // namespace automation
