// dlgDrawStyles.h - the drawing style dialog: line style, line width, line colour, fill on
// or off and fill colour of new freeform shapes, or of the current shape. OK stores the
// program-wide style; the caller learns which button closed it.
#pragma once

#include "design/dialogs/DrawStylesLogic.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kvdesign {

class dlgDrawStyles : public QDialog {
    Q_OBJECT
public:
    // Loads from the current shape when there is one, else from values; OK writes values.
    dlgDrawStyles(DrawingValues &values, const controls::Control *currentShape, QWidget *parent = nullptr);
    ~dlgDrawStyles() override;
    DrawStylesLogic &logic() { return m_logic; }

    // The width without and with the colour column, in pixels.
    int narrowWidth() const;
    int wideWidth() const;

    void Image1_Click(int index);
    void Image2_Click(int index);
    void Picture1_Click(int index);
    void ColorSelect_Click(int index);
    void Check1_Click();
    void Command1_Click(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void showState(); // the controls as the logic stands

    DrawingValues &m_values;
    DrawStylesLogic m_logic;
    QGroupBox *Frame1[4];
    QLabel *Image1[5];
    QLabel *Image2[5];
    QLabel *Label1_0;
    QLabel *Picture1[2];
    QCheckBox *Check1;
    QLabel *ColorSelect[16];
    QPushButton *Command1[3];
};

} // namespace kvdesign
