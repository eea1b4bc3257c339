// frmClone.h - the Clone Device dialog: how many copies of a device, how the copies are
// laid out and spaced, and what identifiers they get. Layout, spacing and naming are
// program-wide settings; the copy count is the dialog's answer.
#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace kvdesign {

class frmClone : public QDialog {
public:
    explicit frmClone(QWidget *parent = nullptr);
    ~frmClone() override;

    // Before each showing: the device's picture in every preview, the sample refreshed.
    void Form_Activate(const QImage &picture);
    // The answer once the dialog has closed: 0 when cancelled.
    int answer() const;

    void Command1_Click(int Index);
    void Option1_Click(int Index);
    void Option2_Click(int Index);
    void Picture1_MouseDown(int Index);
    void Text1_Change();
    int chosenLayout() const { return m_layout; }

    std::function<void()> Beep;
    bool booDone = false;
    bool booCancelled = false;

    std::array<QLabel *, 1> Label1{};
    QLineEdit *Text1;
    QScrollBar *UpDown1;
    QLabel *Picture2, *LocImg, *LabelTop, *LabelBottom;
    QGroupBox *SSFrame1, *SSFrame2;
    std::array<QRadioButton *, 4> Option1{}, Option2{};
    std::array<QLabel *, 4> Picture1{};
    std::array<QLabel *, 8> Image2{};
    std::array<QPushButton *, 4> Command1{}; // 2 is not used

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reposition_samples(int spacing);
    void markLayout(int box);
    void refreshSample();

    QString strSampleName;
    int m_layout = 0;
    bool m_rewriting = false;
};

} // namespace kvdesign
