// ImportUi.h - what the wizard's logic needs from its window beyond painting the
// WizardView: the runtime's DoEvents, the progress of long steps, the file dialogs, help,
// hiding and closing the window.
// The window fills it with widgets; tests record it.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace kvimport {

// The open-file dialog as a source type sets it up; texts already from the string table.
struct FileDialogSetup {
    QString filter; // "Access Databases (*.mdb)|*.mdb|All Files (*.*)|*.*|"
    QString defaultExt;
    QString fileName;
    QString title;
    bool forSaving = false; // a new or existing file to write, replacing one confirmed first
    QString folder{};       // the first folder shown; empty for the dialog's own choice
};

class ImportUi {
public:
    virtual ~ImportUi() = default;
    // Shows the view as it now stands and lets pending window events run.
    virtual void processEvents() = 0;
    // How far a long step has come (done of total); a total of 0 ends the showing.
    virtual void showProgress(qsizetype done, qsizetype total) = 0;
    // The file chosen to open or to save, or nothing when the dialog was cancelled.
    virtual std::optional<QString> chooseFile(const FileDialogSetup &dialog) = 0;
    virtual void showHelp(const QString &helpFile, int context) = 0;
    // Unloads the window; the program ends.
    virtual void unloadWindow() = 0;
    // The window off the screen while the devices are created, and back.
    virtual void hideWindow() = 0;
    virtual void showWindow() = 0;
};

} // namespace kvimport
