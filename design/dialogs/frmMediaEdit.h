// frmMediaEdit.h - the framework's media editor: type and subtype, speed, length and
// units (or the length from the sheet's scale), circuit ids, carriers, caption and
// notes, with the two ends it joins. OK keeps every change in one step (a refused value
// is named and the window stays); Cancel and the close box change nothing.
#pragma once

#include "design/dialogs/MediaEditLogic.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kvdesign {

class frmMediaEdit : public QDialog {
    Q_OBJECT
public:
    frmMediaEdit(kvf::FrameworkMedia &media, const QString &caption, QWidget *parent = nullptr);
    MediaEditLogic &logic() { return m_logic; }

private slots:
    void cboType_Click(int index);
    void chkUseScale_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void fillSubtypes(int type, int subtype);
    void showState();
    void takeControls();

    MediaEditLogic m_logic;
    QLabel *lblEnd1, *lblEnd2;
    QComboBox *cboType, *cboSubtype;
    QLineEdit *txtSpeed, *txtLength;
    QComboBox *cboUnits;
    QCheckBox *chkUseScale;
    QList<QLineEdit *> m_textControls; // by MediaEditLogic::textMembers, Notes excepted
    QPlainTextEdit *txtNotes;
    QPushButton *cmdOK, *cmdCancel;
};

} // namespace kvdesign
