// FileDialog.cpp - Qt's widget file dialog with the program's own replace question.
#include "foundation/FileDialog.h"

#include "foundation/MessageBox.h"
#include "foundation/modResource.h"

#include <QFileInfo>

namespace kv {

namespace {

constexpr int kReplaceText = 3236;     // "%1 already exists. Do you want to overwrite it?"
constexpr int kCannotWriteText = 4256; // "%1 cannot be written. Please choose another file name."

// Filled in one pass: a "%" in the name stays as it is.
QString textNaming(int text, const QString &path) {
    return GetResString(text).arg(QFileInfo(path).fileName());
}

} // namespace

FileDialog::FileDialog(QWidget *parent, const QString &caption, const QString &directory,
                       const QString &filter)
    : QFileDialog(parent, caption, directory, filter) {
    // The system's own dialog answers its Save before the program can ask: a "No" could
    // not take the user back to it.
    setOption(DontUseNativeDialog);
    setOption(DontConfirmOverwrite);
}

void FileDialog::accept() {
    if (acceptMode() == AcceptSave) {
        // The name as Qt's own accept takes it (with the default suffix); a folder is
        // opened, not replaced.
        const QStringList chosen = selectedFiles();
        const QFileInfo file(chosen.value(0));
        if (!chosen.isEmpty() && file.exists() && !file.isDir() && !AskToReplaceFile(file.filePath()))
            return;
    }
    setOption(DontConfirmOverwrite); // asked above
    QFileDialog::accept();
}

bool AskToReplaceFile(const QString &path) {
    return MsgBox(textNaming(kReplaceText, path), vbYesNo | vbExclamation | vbDefaultButton2) == vbYes;
}

bool MayWriteOutputFile(const QString &path) {
    const QFileInfo file(path);
    // A FIFO or a device would hold the writer until something reads it.
    const bool writable =
        file.exists() ? file.isFile() && file.isWritable()
                      : QFileInfo(file.absolutePath()).isDir() && QFileInfo(file.absolutePath()).isWritable();
    if (!writable) {
        MsgBox(textNaming(kCannotWriteText, path), vbOKOnly | vbExclamation);
        return false;
    }
    return !file.exists() || AskToReplaceFile(path);
}

} // namespace kv
