// CustomizeDialog.h - the bar's customise dialog: on one page the toolbars, shown or
// hidden by their check boxes, with New, Rename, Delete (for toolbars the user made) and
// Reset (for the program's own); on the other the bar-level tools by category with their
// descriptions, which a double click puts on the toolbar chosen on the first page. Its texts are
// the bar's customise words, in this order:
//   0 title, 1 2 the page titles, 3 the toolbars label, 4 New, 5 Rename, 6 Delete,
//   7 Reset, 8 Category, 9 Commands, 10 Description, 11 Close, 12 the new-toolbar title,
//   13 the name label, 14 OK, 15 Cancel, 16 the rename title, 17 the delete question,
//   18 the delete title, 19 the name-exists message.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace bars {

class Band;
class Bar;

class CustomizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit CustomizeDialog(Bar &bar, QWidget *parent = nullptr);

    // The steps behind the buttons, also for tests. Each returns False (with the
    // message it showed) when it refused.
    Band *newToolbar(const QString &name);
    bool renameToolbar(Band &band, const QString &newName);
    void deleteToolbar(Band &band);
    void resetToolbar(Band &band);
    bool addToToolbar(Band &band, const QString &toolName);

    // How the dialog asks for a name (title, label, start text; empty for cancel), asks
    // a question and tells a refusal; tests give their own.
    std::function<QString(const QString &, const QString &, const QString &)> askName;
    std::function<bool(const QString &, const QString &)> confirm;
    std::function<void(const QString &)> tell;

    QTabWidget *tabCustomize;
    QListWidget *lstToolbars;
    QPushButton *cmdNew, *cmdRename, *cmdDelete, *cmdReset, *cmdClose;
    QListWidget *lstCategories, *lstCommands;
    QLabel *lblDescription;

private:
    QString word(int index, const char *fallback) const;
    void fillToolbars();
    void fillCategories();
    void fillCommands();
    void showButtons();
    Band *selectedToolbar() const;
    bool nameTaken(const QString &name, const Band *except) const;

    Bar &m_bar;
};

} // namespace bars
