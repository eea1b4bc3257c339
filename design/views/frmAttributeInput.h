// frmAttributeInput.h - Device Search Criteria: the device field and the value that the
// Design Sheet Browser looks for in each sheet file. Cancel only hides the dialog and
// clears the criteria; OK and the answer "No" unload it.
#pragma once

#include "design/views/KeptDialog.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kvdesign {

struct AttributeCriteria;

class frmAttributeInput : public KeptDialog {
public:
    explicit frmAttributeInput(AttributeCriteria &criteria, QWidget *parent = nullptr);

    void Form_Activate() override;
    void List1_Click();
    void OK_Click();
    void Cancel_Click();
    void reject() override; // Esc is Cancel

    QListWidget *List1;
    QGroupBox *valueFrame;
    QLineEdit *Text1;
    QPushButton *OK;
    QPushButton *Cancel;

private:
    void Form_Load();

    AttributeCriteria &m_criteria;
};

} // namespace kvdesign
