// FileDialog.cpp - Qt's widget file dialog with the program's own replace and delete
// questions.
#include "foundation/FileDialog.h"

#include "foundation/MessageBox.h"
#include "foundation/modResource.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListView>
#include <QShortcut>

namespace kv {

namespace {

constexpr int kReplaceText = 3236;     // "%1 already exists. Do you want to overwrite it?"
constexpr int kCannotWriteText = 4256; // "%1 cannot be written. Please choose another file name."
constexpr int kDeleteText = 4258;      // "Are you sure you want to delete %1?"
constexpr int kProtectedText = 4259;   // "%1 is write protected. Do you want to delete it anyway?"
constexpr int kNotDeletedText = 4260;  // "%1 could not be deleted."

// Qt's slot behind the list's Delete, which asks in Qt's own box.
const char *const kQtDeletes = SLOT(_q_deleteCurrent());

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
    // The list's Delete, from its context menu or by the key, asks here. (Another Qt,
    // without that slot: its own question stays, plain as every box Qt shows.)
    if (auto *remove = findChild<QAction *>(QStringLiteral("qt_delete_action"));
        remove && disconnect(remove, nullptr, this, kQtDeletes))
        connect(remove, &QAction::triggered, this, [this] { deleteChosen(); });
    for (QShortcut *key : findChildren<QShortcut *>())
        if (disconnect(key, nullptr, this, kQtDeletes))
            connect(key, &QShortcut::activated, this, [this] { deleteChosen(); });
}

void FileDialog::deleteChosen() {
    auto *list = findChild<QListView *>(QStringLiteral("listView"));
    auto *files = findChild<QFileSystemModel *>(QStringLiteral("qt_filesystem_model"));
    if (!list || !files || files->isReadOnly())
        return;
    // The list and the details view share the selection; the last chosen goes first.
    const QModelIndexList chosen = list->selectionModel()->selectedRows();
    for (auto it = chosen.crbegin(); it != chosen.crend(); ++it) {
        if (*it == list->rootIndex())
            continue;
        const QPersistentModelIndex index = proxyModel() ? proxyModel()->mapToSource(*it) : *it;
        const QFileInfo file = files->fileInfo(index);
        // As Qt's own: a folder that is not the user's to write asks first.
        const auto folder =
            QFile::Permissions(index.parent().data(QFileSystemModel::FilePermissions).toInt());
        const auto asked = [&](int text) {
            return MsgBox(textNaming(text, file.filePath()), vbYesNo | vbExclamation | vbDefaultButton2) ==
                   vbYes;
        };
        if ((!(folder & QFile::WriteUser) && !asked(kProtectedText)) || !asked(kDeleteText))
            return;
        if (!index.isValid())
            return; // the list changed while the box was up
        // A folder goes with what it holds, as in Qt's own dialog.
        const bool folderToo = file.isDir() && !file.isSymLink();
        if (!files->remove(index) && folderToo)
            MsgBox(textNaming(kNotDeletedText, file.filePath()), vbOKOnly | vbExclamation);
    }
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
