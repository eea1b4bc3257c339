// frmTraceRig.h - the severe-error dialog "KV999: An unexpected error has occurred.":
// the error, a help text, and the trace stack and cascaded errors it keeps for support.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

class SevereErrorReport;
class TabStopDelegate;
class TabStopLabel;

class frmTraceRig : public QDialog {
public:
    // Shows the report; rows that cascade into it while the dialog is open appear too.
    explicit frmTraceRig(SevereErrorReport &report, QWidget *parent = nullptr);
    ~frmTraceRig() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdButton_Click(int index);
    void lstStack_Click();
    void lstCascade_Click();
    void addCascadeRow(const QString &row);

    SevereErrorReport &m_report;
    bool m_inClick = false;

    QLineEdit *Text1;
    QLabel *lblError, *lblErr, *lblExplanation, *lblErrMsg, *lblHelp;
    QPushButton *cmdButton[3];       // objectNames cmdButton_0 .. cmdButton_2
    QLabel *lblProcedure, *lblStack; // "Procedure", "Stack"
    TabStopLabel *txtStack;
    QListWidget *lstStack;
    QLabel *lblCascaded, *lblErrors; // "Cascaded", "Errors"
    TabStopLabel *txtCascade;
    QListWidget *lstCascade;
    TabStopDelegate *m_stackColumns, *m_cascadeColumns;
};

} // namespace kv
