// Chooser.h - the modal dialog "Select a File": the devices or cards of the device
// database, or a device palette picked from drive, folder and file lists.
#pragma once

#include "staticedit/ChooserLogic.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace kvstatic {

class Chooser : public QDialog {
    Q_OBJECT
public:
    // The choice goes to `program` (ChooserLogic).
    explicit Chooser(ProgramState &program, QWidget *parent = nullptr);
    ChooserLogic &logic() { return m_logic; }

private slots:
    void Option1_Click(int index);
    void Drive1_Change(int index);
    void Dir1_Change(QListWidgetItem *item);
    void File1_Click(QListWidgetItem *item);
    void File1_DblClick(QListWidgetItem *item);
    void Command1_Click(int index);

private:
    void Form_Load();
    void showState(); // the controls as the logic stands

    ChooserLogic m_logic;
    QGroupBox *Frame1;
    QRadioButton *Option1[3];
    QComboBox *Drive1;
    QLabel *lblFolder;
    QListWidget *Dir1;
    QListWidget *File1;
    QPushButton *Command1[3];
};

} // namespace kvstatic
