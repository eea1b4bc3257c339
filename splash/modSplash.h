// modSplash.h - the splash server's program-wide state and start-up: the one splash
// window of the process, its size, the last caller object, and Main, which either
// serves Splash objects (started by the bus) or registers the program (started by hand).
#pragma once

#include "platform/controls/Timer.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace kvsplash {

class frmSplash;

// What the server process shares between its Splash objects and its window. Main makes
// one and hands it to every Splash object it creates; tests make their own.
class SplashProgram {
public:
    using TimerFactory = std::function<std::unique_ptr<controls::Timer>()>;
    // New windows get their closing timer from `timers`; tests pass one they fire themselves.
    explicit SplashProgram(TimerFactory timers = controls::makeQtTimer);
    ~SplashProgram();
    SplashProgram(const SplashProgram &) = delete;
    SplashProgram &operator=(const SplashProgram &) = delete;

    bool booSplashUp = false;         // the splash window is loaded
    float sngSplashWidth = 0;         // twips: 360 x the screen's horizontal twips per pixel
    float sngSplashHeight = 0;        // twips: 360 x the screen's vertical twips per pixel
    QVariant objCallerApp;            // the last object handed to any Splash's CallingApp; never read
    std::function<void()> onUnloaded; // told after the window unloads (the server's idle check)

    // The window's size at the screen's twips per pixel (ScreenMetrics.h).
    void computeSplashSize();

    // The splash window: the loaded one or nullptr; loading runs its Form_Load.
    frmSplash *splashWindow() const;
    frmSplash *loadSplashWindow();
    // Unloads the window when it is loaded (its Form_Unload runs), then tells onUnloaded.
    void unloadSplashWindow();

private:
    TimerFactory m_timers;
    QPointer<frmSplash> m_window;
};

namespace modSplash {

inline const QString kProgId = QStringLiteral("KVSplash.Splash");
inline const QString kTitle = QStringLiteral("Kavolent Splash");

// Self-registration: installs this program's activation file for the user. Returns
// an empty text on success, else what went wrong.
QString registerSelf(const QString &programPath, const QString &folder);
// True when the command line asks for no confirmation: a "Q" anywhere, in either case.
bool isQuiet(const QString &commandLine);
// The confirmation box after a registration by hand: success or the real failure.
void confirmRegistration(const QString &error);

// The program: returns its exit code.
int Main(const QStringList &arguments);

} // namespace modSplash
} // namespace kvsplash
