// RunMode.h - how a run of the merge utility is asked for: the command line (read whole,
// as one text) and the executable's name decide the mode and the merge file's name; the
// name is then checked before anything is opened.
#pragma once

#include <QString>

namespace kvmerge {

struct RunRequest {
    bool silent = false;           // "-TU:" or an executable name holding KVTMRG
    bool installUpdate = false;    // "-INSTUPD:"
    bool identifierUpdate = false; // "-TU:"
    bool askForFile = false;       // empty command line: the open dialog chooses the file
    QString fileName;              // the merge file named by the command line
};

// The switches are found anywhere, case-sensitively; the file name is everything after
// the first switch ("-TU:" wins when both are there), or the whole command line.
RunRequest parseRunRequest(const QString &commandLine, const QString &executablePath);

// The command line as one text: the program's arguments joined by blanks, each given
// back its quotes when it holds a blank (the shell took them off).
QString joinCommandLine(const QStringList &arguments);

// The text number that refuses the merge file name, 0 when it may be merged: 1087 empty,
// 1088 the device database (by name, or the same file by its canonical path whatever its
// name), 1089 without "kdm" or "KDM". deviceDatabasePath may be empty (not known).
int checkMergeFileName(const QString &fileName, const QString &deviceDatabasePath);

// True when `path` is a file this program can open for reading (not a folder).
bool isReadableFile(const QString &path);

// A name as the command line gave it, with enclosing quotes and a backslash spelling
// made usable for opening: quotes around the whole name go, "\" becomes "/".
QString usablePath(const QString &fileName);

} // namespace kvmerge
