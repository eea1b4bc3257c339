// frmSplash.h - the splash window: a borderless 360 x 360 pixel picture, centred and
// kept in front, with the tag phrase, the identification line and the status line over
// it. Places and sizes are kept in twips, as the window was designed; its logic runs in
// Splash and SplashLayout.
#pragma once

#include "platform/controls/Timer.h"

#include <QRectF>
#include <QWidget>
#include <memory>

class QLabel;

namespace kvsplash {

class SplashProgram;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash(SplashProgram &program, std::unique_ptr<controls::Timer> timer);
    ~frmSplash() override;

    // Controls, by their design names (also their objectName).
    QLabel *Image1;
    QLabel *TagPhrase;
    QLabel *Label1;
    QLabel *StatusLabel;
    controls::Timer *Timer1() const { return m_timer.get(); }

    // A control's (or, for this window, the window's own) place and size in twips.
    static QRectF twips(const QWidget *control);
    void moveTwips(QWidget *control, double left, double top);
    void setWidthTwips(QLabel *label, double width);
    // Sets a label's text; a label that sizes itself grows or shrinks to its text.
    void setCaption(QLabel *label, const QString &text);
    void setFontSize(QLabel *label, double points);

    // The window's procedures.
    void Form_Load();
    void Form_Unload();
    void Timer1_Timer();
    // WM_KILLFOCUS (8) puts the loaded window back into the topmost band; every other
    // message is left to the window's own handling.
    void SubClass1_WndMessage(int msg);

    static constexpr int WM_KILLFOCUS = 8;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void autoSize(QLabel *label);

    SplashProgram &m_program;
    std::unique_ptr<controls::Timer> m_timer;
    bool m_hooked = false;
};

} // namespace kvsplash
