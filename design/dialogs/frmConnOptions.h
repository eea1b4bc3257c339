// frmConnOptions.h - the port-choice dialog of a connection: the ports of a device or
// combined device that can start or end it for a media, the rules' problem when there
// are none, alternative media, adaptor devices, and the three connection options. The
// logic lives in ConnOptionsLogic; ConnectionChoice shows the dialog when it must.
#pragma once

#include "design/dialogs/ConnOptionsLogic.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace kvdesign {

class ModelContext;

class frmConnOptions : public QDialog {
    Q_OBJECT
public:
    frmConnOptions(ModelContext &model, RemedyChooser &remedies, QWidget *parent = nullptr);
    ~frmConnOptions() override;

    ConnOptionsLogic &logic() { return m_logic; }
    // Paints the logic's state into the controls.
    void showState();

    // How the dialog was closed.
    bool booAccepted = false;
    bool booWhiteboard = false;
    kvf::PortPtr objRemedyPort;

private slots:
    void Command1_Click(int index); // Accept, Cancel, Help, Whiteboard
    void Command2_Click();          // Configure Device
    void Command3_Click();          // evaluate alternative media now
    void cmdExplain_Click();
    void lstMedia_Click();
    void lstMedia_DblClick();
    void lstOptions_DblClick();
    void lstOptions_Press();

private:
    void copyChecksToSettings();

    ModelContext &m_model;
    RemedyChooser &m_remedies;
    ConnOptionsLogic m_logic;
    QWidget *m_previousOwner = nullptr;

    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4;
    QLabel *Label1;
    QPushButton *cmdExplain, *Command2, *Command3;
    QListWidget *lstOptions, *lstMedia;
    QWidget *Picture1;
    QCheckBox *Check1[3];      // objectNames Check1_0 .. Check1_2
    QToolButton *SSRibbon1[3]; // mirror the check boxes
    QPushButton *Command1[4];  // objectNames Command1_0 .. Command1_3
};

} // namespace kvdesign
