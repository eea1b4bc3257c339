// frmDefaultLayoutOptions.h - the Make Default question: to new items of a kind (or the
// current sheet) and to all existing ones (or all loaded sheets), as two bits.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace kvdesign {

class frmDefaultLayoutOptions : public QDialog {
public:
    // intType: 1 or 6 devices, 2 collections, 8 offpage connectors, -1 page settings.
    explicit frmDefaultLayoutOptions(int intType, QWidget *parent = nullptr);

    const int intType;
    bool Result = false;
    int Apply = 0; // bit 1: the first box, bit 2: the second

    void chkApplyTo_Click();
    void Command2_Click(int Index);

    QGroupBox *Frame1;
    std::array<QCheckBox *, 2> chkApplyTo{};
    std::array<QPushButton *, 3> Command2{};
};

} // namespace kvdesign
