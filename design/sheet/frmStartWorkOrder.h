// frmStartWorkOrder.h - the Start Workorder dialog: begin a new workorder, switch to one
// the design's log holds, or work without one. Thin over WorkorderStart.
#pragma once

#include "design/sheet/WorkorderStart.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kvdesign {

class cDesignSheet;

class frmStartWorkOrder : public QDialog {
public:
    explicit frmStartWorkOrder(cDesignSheet &DesSht, QWidget *parent = nullptr);
    ~frmStartWorkOrder() override;

    // Shows the dialog modally for the design: True when a workorder was begun or
    // switched to, False after No Order; after Esc, whether a workorder still runs.
    static bool GetWorkorderNumber(cDesignSheet &DesSht);

    // Event procedures.
    void Form_Load();
    void Form_Unload();
    void Combo1_Change();
    void Combo1_DblClick();
    void Command1_Click(int Index);
    void Command2_Click();

    bool result() const { return m_logic.result(); }
    // The order box: the simple combo box's text.
    QString orderText() const;

    QGroupBox *FormID;
    std::array<QLabel *, 3> Label1{};
    QLabel *Label2;
    QWidget *Combo1;         // a simple combo box: the order box over the list of names
    QLineEdit *Combo1Text;   // its text part
    QListWidget *Combo1List; // its list part, sorted
    QLineEdit *Text1_1;      // the engineer
    QPlainTextEdit *Text1_2; // the comments
    std::array<QCheckBox *, 2> Check1{};
    std::array<QPushButton *, 3> Command1{};
    QPushButton *Command2;

protected:
    void reject() override; // Esc
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitLabels();

    WorkorderStart m_logic;
};

} // namespace kvdesign
