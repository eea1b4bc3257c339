// frmRemedy.h - the adaptor dialog: asks, when there is a choice, which port of the
// device a new adaptor device plugs into and with which cable media. The work is
// RemedyLogic's; the dialog only shows its lists and takes the choice.
#pragma once

#include "design/dialogs/ModalRunner.h"
#include "design/dialogs/RemedyLogic.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kvdesign {

class frmRemedy : public QDialog {
public:
    explicit frmRemedy(QWidget *over = nullptr);
    ~frmRemedy() override;

    // The adaptor's reserved port, or nullptr when no adaptor was installed; media is the
    // connection's media code. The dialog is shown only when there is a choice.
    kvf::PortPtr objGetRemedyPort(qint64 lngChassisID, cScreenObject &objScreenObj,
                                  const kvf::PortPtr &RemotePort, vb::Long media);

    RemedyLogic &logic() { return m_logic; }
    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

    QLabel *Label1;
    std::array<QGroupBox *, 2> Frame1{};
    std::array<QListWidget *, 2> List1{};
    std::array<QPushButton *, 3> Command1{};
    bool booAccepted = false;

    // The close box and Esc: no adaptor.
    void reject() override;

private:
    void showState();
    bool askUser();
    void Command1_Click(int Index);
    void List1_Click();
    void List1_DblClick();

    RemedyLogic m_logic;
    ModalRunner m_runModal;
};

} // namespace kvdesign
