// ProgramChooser.h - the open-file dialog of a custom menu's program. Its filter "*.exe"
// stands for what may be run here: files with the execute permission, among the folders.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

class QWidget;

namespace kvdesign {

// Keeps the folders and the files that may be run of a file system model.
class ProgramFiles : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};

// The filter's name from a filter text "description|pattern|" without its pattern in
// brackets: "Executable files (*.exe)|*.exe|" names "Executable files".
QString ProgramFilterName(const QString &filterText);

// Shows the dialog titled title in folder (or at start, a program chosen before); the
// program chosen, "" when cancelled or when what was typed may not be run.
QString ChooseProgram(QWidget *parent, const QString &title, const QString &folder, const QString &start);

} // namespace kvdesign
