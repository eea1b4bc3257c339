// frmDeviceEdit.h - the framework's device editor: the device's catalogue, identity,
// physical, asset, system-management and location fields, its ten user fields and its
// ports' addresses, on pages. OK keeps every change in one step (a refused value is
// named and the window stays); Cancel and the close box change nothing.
#pragma once

#include "design/dialogs/DeviceEditLogic.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace kvdesign {

class frmDeviceEdit : public QDialog {
    Q_OBJECT
public:
    frmDeviceEdit(kvf::FrameworkDevice &device, const QString &caption, QWidget *parent = nullptr);
    DeviceEditLogic &logic() { return m_logic; }

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QWidget *buildFieldPage(DeviceEditLogic::Page page);
    QWidget *buildUserFieldPage();
    QWidget *buildPortPage();
    void showState();    // the controls as the logic stands
    void takeControls(); // the logic as the controls stand
    void showRefusedField(int field);

    DeviceEditLogic m_logic;
    QTabWidget *tabPages;
    QList<QWidget *> m_fieldControls; // by field: a QLineEdit, or a QCheckBox for Yes/No
    QLineEdit *txtUData[DeviceEditLogic::kUserFields];
    QTableWidget *grdPorts = nullptr;
    QLabel *lblNoPorts = nullptr;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};

} // namespace kvdesign
