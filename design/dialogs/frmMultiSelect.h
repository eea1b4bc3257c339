// frmMultiSelect.h - the choice of the devices a dropped device definition converts:
// the caller fills the list and the question, the dialog only keeps the selection.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kvdesign {

class frmMultiSelect : public QDialog {
public:
    explicit frmMultiSelect(QWidget *parent = nullptr);

    void List1_Click();
    void Command1_Click(int Index);

    QLabel *Label1;
    QGroupBox *Frame1;
    QListWidget *List1;
    QCheckBox *Check1;
    std::array<QPushButton *, 2> Command1{};
};

} // namespace kvdesign
