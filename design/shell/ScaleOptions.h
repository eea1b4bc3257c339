// ScaleOptions.h - the modal Scale Options dialog: a sheet's scale length and unit, and
// how its media lengths are calculated. OK, Cancel and the close box hide it; the
// caller reads the answer and then destroys it.
#pragma once

#include "design/shell/ScaleOptionsLogic.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvdesign {

class ScaleOptions : public QDialog {
public:
    // scaleLabel: the active sheet's scale label; sheetFudgePercent: its overestimate.
    ScaleOptions(const QString &scaleLabel, int sheetFudgePercent, QWidget *parent = nullptr);
    ~ScaleOptions() override;

    // The caller's presetting from the sheet window (the dialog's answer only).
    void preset(bool usingSegments, bool pointToPoint, int fudgePercent);

    void Command1_Click(int Index); // OK, Cancel, Make Default, Help
    void Text1_Change();
    void Text2_Change();

    // The answer after OK.
    float ScaleValue() const { return m_logic.ScaleValue; }
    QString ScaleUnits() const { return m_logic.ScaleUnits; }
    int intScaleUnits() const { return m_logic.intScaleUnits; }
    const ScaleOptionsLogic &logic() const { return m_logic; }

    std::array<QGroupBox *, 2> Frame2{};
    std::array<QGroupBox *, 2> Frame1{};
    QGroupBox *Frame3;
    std::array<QLabel *, 4> Label1{};
    QLineEdit *Text1;
    QLineEdit *Text2;
    std::array<QRadioButton *, 4> Option1{};
    std::array<QRadioButton *, 2> Option2{};
    std::array<QRadioButton *, 2> Option3{};
    std::array<QPushButton *, 4> Command1{};

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Form_Load(const QString &scaleLabel, int sheetFudgePercent);
    void Form_Activate();
    // Paints the logic's state into the controls without their change handlers.
    void showState();
    void focusField(ScaleOptionsLogic::Field field);

    ScaleOptionsLogic m_logic;
    bool m_painting = false;
};

} // namespace kvdesign
