// ProgramChooser.cpp - the open-file dialog of a custom menu's program.
#include "design/shell/ProgramChooser.h"

#include "foundation/FileDialog.h"
#include "foundation/FormKit.h"
#include "foundation/modResource.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace kvdesign {

// Lets the user pick a program by its execute permission instead of by a name pattern.
// ChooseProgram installs ProgramFiles as the dialog's proxy, which hides files that cannot be run,
// and checks the final choice once more.
bool ProgramFiles::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const {
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (!files)
        return true;
    const QFileInfo info = files->fileInfo(files->index(sourceRow, 0, sourceParent));
    return info.isDir() || info.isExecutable();
}

QString ProgramFilterName(const QString &filterText) {
    QString name = filterText.section(u'|', 0, 0).trimmed();
    const qsizetype bracket = name.lastIndexOf(u'(');
    // In "Executable files (*.exe)" the bracket is at 17, and the 17 characters before it are kept
    // and trimmed. A text that starts with its only bracket stays whole, so the name does not
    // become empty.
    if (bracket > 0 && name.endsWith(u')'))
        name = name.left(bracket).trimmed();
    return name;
}

QString ChooseProgram(QWidget *parent, const QString &title, const QString &folder, const QString &start) {
    kv::FileDialog dialog(parent, title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The pattern lets every name through, leaving the choice to the proxy.
    dialog.setNameFilter(ProgramFilterName(kv::GetResString(3087)) + QStringLiteral(" (*)"));
    dialog.setProxyModel(new ProgramFiles(&dialog));
    dialog.resize(kv::TwipsSize(11000, 6600));
    // The size, kind and date of a program are read whole; the name takes the rest.
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Must follow the call for all columns, which would otherwise reset column 0.
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    dialog.setDirectory(start.isEmpty() ? folder : QFileInfo(start).absolutePath());
    if (!start.isEmpty())
        dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString file = dialog.selectedFiles().value(0);
    // A typed name need not be among the rows the proxy shows, so the file is tested again.
    return QFileInfo(file).isFile() && QFileInfo(file).isExecutable() ? file : QString();
}

} // namespace kvdesign
