// modSplash.h - the splash server's program-wide state and start-up: the one splash
// window of the process, its size, the last caller object, and Main, which either
// serves Splash objects (started by the bus) or registers the program (started by hand).
#pragma once

#include "splash/SplashTimer.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

namespace kvsplash {

class frmSplash;

namespace modSplash {

inline const QString kProgId = QStringLiteral("KVSplash.Splash");
inline const QString kTitle = QStringLiteral("Kavolent Splash");

// Program-wide state of the server process.
extern bool booSplashUp;      // the splash window is loaded
extern float sngSplashWidth;  // twips: 360 x the screen's horizontal twips per pixel
extern float sngSplashHeight; // twips: 360 x the screen's vertical twips per pixel
extern QVariant objCallerApp; // the last object handed to any Splash's CallingApp; never read

void computeSplashSize(double twipsPerPixelX, double twipsPerPixelY);

// The screen's twips per pixel (1440 / its logical dots per inch); tests may set others.
double twipsPerPixelX();
double twipsPerPixelY();
void setTwipsPerPixelForTests(double x, double y); // 0 goes back to the screen's

// The splash window: the loaded one or nullptr; loading runs its Form_Load.
frmSplash *splashWindow();
frmSplash *loadSplashWindow();
// Unloads the window when it is loaded (its Form_Unload runs), then tells `onUnloaded`.
void unloadSplashWindow();
extern std::function<void()> onUnloaded;
// Where new windows get their closing timer; tests put in one they fire themselves.
extern std::function<std::unique_ptr<SplashTimer>()> timerFactory;

// Self-registration: installs this program's activation file for the user. Returns
// an empty text on success, else what went wrong.
QString registerSelf(const QString &programPath, const QString &folder);
// True when the command line asks for no confirmation: a "Q" anywhere, in either case.
bool isQuiet(const QString &commandLine);
// The confirmation box after a registration by hand: success or the real failure.
void confirmRegistration(const QString &error, QWidget *parent = nullptr);

// The program: returns its exit code.
int Main(const QStringList &arguments);

} // namespace modSplash
} // namespace kvsplash
