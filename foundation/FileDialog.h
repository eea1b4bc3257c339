// FileDialog.h - the file dialog every program of the suite opens and saves files with:
// Qt's own widget dialog, whose questions before replacing a file and before deleting one
// from its list are the program's plain message box. Qt's box reads the file's name as
// rich text, and loads the pictures an <img> in it names.
#pragma once

#include <QFileDialog>

namespace kv {

class FileDialog : public QFileDialog {
public:
    explicit FileDialog(QWidget *parent = nullptr, const QString &caption = {}, const QString &directory = {},
                        const QString &filter = {});

    // A save dialog asks before it replaces an existing file; "No" goes back to the
    // dialog with the name still typed, as every file dialog does.
    void accept() override;

private:
    // The Delete of the list's context menu and key, as Qt's own asks and deletes.
    void deleteChosen();
};

// Whether the existing file at path may be written over: the program's plain box asks
// "%1 already exists. Do you want to overwrite it?", No by default.
bool AskToReplaceFile(const QString &path);

// Whether an output file may be written at path, asked as a file dialog asks before
// writing: a folder, a file that is not a plain file (a FIFO, a device) and a file or
// folder that cannot be written are refused, each with a box that says so, and an
// existing file is written over only when the user says so.
bool MayWriteOutputFile(const QString &path);

} // namespace kv
