// FileLocationsPage.h - the File Locations tab of the Options dialog: the seven working
// folders in a list, and drive, folder and file lists that walk to a new one.
#pragma once

#include "design/shell/FileLocations.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kvdesign {

class FileLocationsPage : public QWidget {
public:
    // edited: a working folder changed (the dialog enables Apply).
    FileLocationsPage(std::function<void()> edited, QWidget *parent);

    void populate();
    void apply();

    void List1_Click();
    void TemplateDrive_Change(const QString &drive);
    void TemplateDir_Change(const QString &folder);
    void TemplateDirName_Change();
    void File1_PathChange();

    QGroupBox *SSFrame9;
    QListWidget *List1;
    QGroupBox *DirectoryFrame;
    QLineEdit *TemplateDirName;
    QComboBox *TemplateDrive;
    QListWidget *TemplateDir;
    QListWidget *File1;
    QLineEdit *Text4;
    QLabel *Text3;

private:
    void showLists();

    FileLocations m_logic;
    bool m_navigating = false; // the lists are moved by a pick in List1, not by the user
    std::function<void()> m_edited;
};

} // namespace kvdesign
