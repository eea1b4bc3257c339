// frmAbout.h - the About box: the program's and the installation's version, the device
// database's revision date, the maker's web page and the system information program;
// a right double-click on the picture plays the credits.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace kvdesign {

class frmAbout : public QDialog {
public:
    // What the box needs of the main window: its beep and its status line.
    struct Shell {
        std::function<void()> beep;
        std::function<void(const QString &)> status;
    };
    frmAbout(Shell shell, QWidget *parent = nullptr);
    ~frmAbout() override;

    void Command1_Click(int Index); // web site (0), OK (1)
    void Command2_Click();
    void Image1_MouseDown(int Button);
    void Image1_DblClick();
    void ShowSystemInfo();
    // One step of the credits animation: the next of the 20 frames.
    void FX();

    bool creditsRunning() const;

    QPlainTextEdit *Label1;
    QLabel *Image1;
    std::array<QPushButton *, 2> Command1{};
    QPushButton *Command2;
    std::array<QFrame *, 2> Line1{};

    bool booStopCredits = true;
    int intLastButton = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void Form_Load();
    void stopCredits();

    Shell m_shell;
    QPixmap m_picture;
    QTimer *m_creditsTimer;
    int m_frame = 0;
};

// The 20 frames of the credits animation, drawn for the program.
QPixmap AboutAnimationFrame(int index, int side);

} // namespace kvdesign
