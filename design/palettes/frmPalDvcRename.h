// frmPalDvcRename.h - the Rename dialog of a palette device: its identifier and its
// alternate identifier, the two texts its captions show, beside its picture.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kvdesign {

class cScreenObject;

class frmPalDvcRename : public QDialog {
public:
    // dvc: the palette item to rename.
    frmPalDvcRename(cScreenObject &dvc, QWidget *parent = nullptr);

    cScreenObject &dvc;
    QLineEdit *Text1[2]; // the identifier and the alternate identifier
    QLabel *Image1;
    QPushButton *Command1[2]; // OK, Cancel

    // OK: the identifiers go to the device.
    void Command1_Click(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kvdesign
