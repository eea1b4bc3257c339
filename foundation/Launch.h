// Launch.h - starting another program or opening a document, as the menus, the tool
// launchers and the custom help entries do.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kv {

// Opens file with its default action: a program runs with parameters as its
// arguments, one each and exactly as given (never through a command shell); a
// document or address opens in the desktop's program for it. directory is the
// working folder. Returns the launch result: above 32 started; otherwise 2 (no
// such file), 3 (no such folder) or 11 (nothing can open it), which is also logged
// ("Error launching <file>: error code 2 ERROR_FILE_NOT_FOUND"). Never raises.
// owner is the window the caller acts for; a program started here is a process of
// its own, which no window of ours can own, so it only documents the call.
int LaunchProgram(const QString &file, const QString &directory, QWidget *owner = nullptr,
                  const QStringList &parameters = {});

} // namespace kv
