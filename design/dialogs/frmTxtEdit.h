// frmTxtEdit.h - the free text editor: the text, border, background, alignment, colours and
// font of one free text item, written into the item's label when OK is pressed.
#pragma once

#include "design/dialogs/LabelFont.h"
#include "platform/vb/Conversions.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kvdesign {

class ColorSwatches;
class cScreenObject;

class frmTxtEdit : public QDialog {
public:
    explicit frmTxtEdit(QWidget *parent = nullptr);
    ~frmTxtEdit() override;

    // The free text item edited; setting it loads the item.
    void setActiveDevice(cScreenObject *item);
    FontChooser chooseFont = chooseScalableFont;

    void SyncColors(vb::Long foreColor, vb::Long backColor);
    void chkDevice_Click();
    void cmdSetFont_Click();
    void Command2_Click(int Index);

    QGroupBox *Frame4, *Frame1_1, *Frame2_2, *Frame3;
    QPlainTextEdit *Text1;
    std::array<QCheckBox *, 3> chkDevice{};
    std::array<QToolButton *, 3> rbnAlignment{};
    QFrame *Picture1, *Line1;
    QLabel *lblSample;
    ColorSwatches *Frame2_0, *Frame2_1;
    std::array<QLabel *, 2> lblFont{};
    QPushButton *cmdSetFont;
    std::array<QPushButton *, 3> Command2{};
    std::array<QPushButton *, 2> Command3{};

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSample();
    // Writes everything into the item's label; false when the user kept the dialog open.
    bool writeBack();

    cScreenObject *m_item = nullptr;
    vb::Long m_foreColor = 0;
    vb::Long m_backColor = 0xFFFFFF;
    int m_alignment = 0;
    QFont m_font; // the font dialog's: what OK writes
    bool m_closing = false;
};

} // namespace kvdesign
