// frmAbout.h - the About box of the DXF import server: icon, title with version,
// description and a disclaimer line; OK, Enter and Esc close it.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kvdxf {

class Feedback;

class frmAbout : public QDialog {
public:
    explicit frmAbout(Feedback &texts, QWidget *owner = nullptr);

    void cmdOK_Click();
    // A press on the icon remembers its button; a double-click after a right-button
    // press shows a credits line, after any other press it hides the disclaimer.
    void picIcon_MouseDown(int Button);
    void picIcon_DblClick();

    int intIconButton = 0; // 1 left, 2 right, 4 middle; 0 before any press

    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblDescription = nullptr;
    QFrame *Line1[2] = {nullptr, nullptr};
    QLabel *lblDisclaimer = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void SetAboutCaptions();
    void fitDisclaimer();

    Feedback &m_texts;
};

} // namespace kvdxf
