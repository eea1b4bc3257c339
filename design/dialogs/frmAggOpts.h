// frmAggOpts.h - Create Combined Device: the new item's identifier and its primary device,
// asked before the selected devices are combined.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kvdesign {

class frmAggOpts : public QDialog {
public:
    // itemsOnSheet: the number of items on the active sheet window; the identifier
    // proposed counts on from it.
    explicit frmAggOpts(int itemsOnSheet, QWidget *parent = nullptr);
    ~frmAggOpts() override;

    void Command1_Click(int Index);

    bool accepted = false;
    std::function<void()> Beep;

    QGroupBox *Frame1, *Frame3;
    QLineEdit *Text1;
    QListWidget *List1;
    std::array<QPushButton *, 3> Command1{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kvdesign
