// frmSplash.h - the splash window: a borderless 360 x 360 pixel picture, centred and
// kept in front, with the tag phrase, the identification line and the status line over
// it. Places and sizes are kept in twips, as the window was designed; its logic runs in
// Splash and SplashLayout.
#pragma once

#include "foundation/SplashSurface.h"
#include "platform/controls/Timer.h"

#include <QRectF>
#include <QWidget>
#include <memory>

class QLabel;

namespace kvsplash {

class SplashProgram;

class frmSplash : public kv::SplashSurface {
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
    SplashProgram &m_program;
    std::unique_ptr<controls::Timer> m_timer;
    bool m_hooked = false;
};

} // namespace kvsplash
