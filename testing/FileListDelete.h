// FileListDelete.h - a file deleted from the list of Qt's widget file dialog as the user
// deletes one: chosen in the list, then Delete in the list's context menu or the Delete
// key. Header only: the test programs that include it link Qt Widgets.
#pragma once

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMenu>
#include <QShortcut>
#include <QTest>
#include <QTimer>

namespace kvtest {

enum class DeleteBy { ContextMenu, Key };

// Chooses the file at path in the open dialog's list and deletes it as `by` says; a
// question the deletion asks is answered by whoever answers it (a box on screen, the
// answer provider). False when the list never showed the file or gave no way to delete it.
inline bool deleteFromFileList(QFileDialog &dialog, const QString &path, DeleteBy by) {
    // The view the dialog shows: its list, or its details.
    auto *list = dialog.findChild<QAbstractItemView *>(
        dialog.viewMode() == QFileDialog::Detail ? QStringLiteral("treeView") : QStringLiteral("listView"));
    auto *files = dialog.findChild<QFileSystemModel *>(QStringLiteral("qt_filesystem_model"));
    if (!list || !files)
        return false;
    // The model reads the folder on a thread of its own: the list shows the file once it has.
    const QModelIndex index =
        dialog.proxyModel() ? dialog.proxyModel()->mapFromSource(files->index(path)) : files->index(path);
    if (!QTest::qWaitFor([&] { return list->visualRect(index).isValid(); }, 60000))
        return false;
    list->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(index);
    if (by == DeleteBy::Key) {
        for (QShortcut *key : list->findChildren<QShortcut *>())
            if (key->key() == QKeySequence(QKeySequence::Delete)) {
                emit key->activated(); // as the key does while the list has the focus
                return true;
            }
        return false;
    }
    // The menu runs a loop of its own: Delete is clicked in it as it shows.
    QAction *remove = dialog.findChild<QAction *>(QStringLiteral("qt_delete_action"));
    bool offered = false;
    QTimer::singleShot(0, &dialog, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        offered = remove && menu->actions().contains(remove) && remove->isEnabled();
        if (offered)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
        else
            menu->close();
    });
    emit list->customContextMenuRequested(list->visualRect(index).center());
    return offered;
}

} // namespace kvtest
