// frmAttributeInput.h - Device Search Criteria: the device field and the value that the
// Design Sheet Browser looks for in each sheet file. Cancel only hides the dialog and
// clears the criteria; OK and the answer "No" unload it.
#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kvdesign {

struct AttributeCriteria;

class frmAttributeInput : public QDialog {
public:
    explicit frmAttributeInput(AttributeCriteria &criteria, QWidget *parent = nullptr);
    ~frmAttributeInput() override;

    bool unloaded() const { return m_unloaded; }

    void Form_Activate();
    void List1_Click();
    void OK_Click();
    void Cancel_Click();
    void reject() override; // Esc is Cancel

    QListWidget *List1;
    QGroupBox *valueFrame;
    QLineEdit *Text1;
    QPushButton *OK;
    QPushButton *Cancel;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();

    AttributeCriteria &m_criteria;
    bool m_unloaded = false;
};

} // namespace kvdesign
