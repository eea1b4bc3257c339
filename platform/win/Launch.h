// Launch.h - starting a program or opening a document, as the shell's default action,
// with an argument list and never through a command shell.
#pragma once

#include <QString>
#include <QStringList>

namespace win {

// Results below 33 are the shell's error codes.
enum LaunchError : int {
    SE_ERR_FNF = 2,        // file not found
    SE_ERR_PNF = 3,        // path not found
    ERROR_BAD_FORMAT = 11, // neither a program nor a document that can be opened
    SE_ERR_NOASSOC = 31,   // (kept for callers' messages)
    kLaunchStarted = 42,   // any value above 32 means started
};

// Starts file: an executable file runs with parameters as its arguments, one each,
// exactly as given; a document or an address ("https://…", "mailto:…") is handed to the
// desktop's opener (xdg-open) as one argument, without the parameters. directory is the working folder
// (empty: the current one; a relative file is looked for there, a bare program name also on PATH). Returns
// kLaunchStarted, or 2 (no such file), 3 (no such folder) or 11 (not a program and nothing to open it with).
// Never raises; never waits for the program.
int ShellExecute(const QString &file, const QStringList &parameters, const QString &directory);

// The program that opens documents and addresses; xdg-open unless set (tests set it).
void setDocumentOpener(const QString &program);
QString documentOpener();

} // namespace win
