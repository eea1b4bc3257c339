// frmSplash.h - the design program's start-up splash: the product picture with a tip of
// the day and the identification text; any click or key closes it.
#pragma once

#include "design/shell/ShellParts.h"
#include "foundation/SplashSurface.h"

#include <QElapsedTimer>
#include <QPointer>
#include <functional>

class QLabel;

namespace kvdesign {

class frmSplash : public kv::SplashSurface {
public:
    // unload: what a click or key on the window asks for (the owner unloads it).
    explicit frmSplash(std::function<void()> unload);

    QLabel *Image1; // the picture for displays of 8 or more bits per pixel
    QLabel *Image2; // the same picture in 16 colours
    QLabel *lblPhrase;
    QLabel *lblIdent;
    QLabel *lblStatusMsg;

    void CallingApp(QObject *) {}
    void Ident(const QString &text);
    void StatusMsg(const QString &text);
    void Phrase(const QString &text);

    void Form_Load(int bitsPerPixel);
    // Shows the window and draws it on the screen at once.
    void showAtOnce();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_unload;
};

// The splash as the start-up and the status line see it: loaded by the first text
// given to it, shown until unloaded, never again in this run.
class StartupSplash : public Splash {
public:
    ~StartupSplash() override;
    bool isShown() const override { return !m_form.isNull(); }
    void setStatusMsg(const QString &text) override;
    void Unload() override;
    void UnloadWhenSeen() override;
    // How long the splash stays on the screen at least, unless a click or key closes it.
    int minimumShowMs = 2000;
    bool unloadPending() const { return m_unloadPending; }
    void ShowOwnedBy(QWidget *owner) override;

    void Ident(const QString &text);
    void Phrase(const QString &text);
    frmSplash *form() const { return m_form; }

    // Shows the splash when KVDESIGN.INI asks for it ("Startup Splash", default Yes),
    // with the loading text and a random tip.
    void ShowStartupSplash();
    // The tip for a random number in [0, 1): one of the texts 103 to 131.
    static int tipNumber(double random);

private:
    frmSplash &loaded();

    QPointer<frmSplash> m_form;
    bool m_unloaded = false;
    bool m_unloadPending = false;
    QElapsedTimer m_shown; // since the splash was loaded
};

} // namespace kvdesign
