// modSplash.cpp - the server's program-wide state, the window's load and unload, and Main.
#include "splash/modSplash.h"

#include "foundation/ProgramStart.h"
#include "platform/automation/ActivationFile.h"
#include "platform/automation/Server.h"
#include "splash/Splash.h"
#include "splash/SplashLayout.h"
#include "splash/frmSplash.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <cstdio>

namespace kvsplash::modSplash {

bool booSplashUp = false;
float sngSplashWidth = 0;
float sngSplashHeight = 0;
QVariant objCallerApp;
std::function<void()> onUnloaded;
std::function<std::unique_ptr<SplashTimer>()> timerFactory = makeQtSplashTimer;

namespace {
QPointer<frmSplash> window;
double tppOverrideX = 0, tppOverrideY = 0;

double screenTwipsPerPixel(bool horizontal) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 15;
    return 1440.0 / (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY());
}
} // namespace

void computeSplashSize(double twipsPerPixelX, double twipsPerPixelY) {
    sngSplashWidth = SplashLayout::splashSide(twipsPerPixelX);
    sngSplashHeight = SplashLayout::splashSide(twipsPerPixelY);
}

double twipsPerPixelX() {
    return tppOverrideX > 0 ? tppOverrideX : screenTwipsPerPixel(true);
}
double twipsPerPixelY() {
    return tppOverrideY > 0 ? tppOverrideY : screenTwipsPerPixel(false);
}

void setTwipsPerPixelForTests(double x, double y) {
    tppOverrideX = x;
    tppOverrideY = y;
}

frmSplash *splashWindow() {
    return window.data();
}

frmSplash *loadSplashWindow() {
    if (!window) {
        window = new frmSplash(twipsPerPixelX(), twipsPerPixelY(), timerFactory());
        window->Form_Load();
    }
    return window.data();
}

void unloadSplashWindow() {
    if (!window)
        return;
    frmSplash *unloading = window.data();
    window.clear();
    unloading->Form_Unload();
    unloading->hide();
    unloading->deleteLater(); // its own timer may be what unloads it
    if (onUnloaded)
        onUnloaded();
}

QString registerSelf(const QString &programPath, const QString &folder) {
    return automation::installActivationFiles({kProgId}, programPath, folder);
}

bool isQuiet(const QString &commandLine) {
    return commandLine.contains(QLatin1Char('q'), Qt::CaseInsensitive);
}

void confirmRegistration(const QString &error, QWidget *parent) {
    // Registration is reported as it went: a failure is never shown as a success.
    QMessageBox box(error.isEmpty() ? QMessageBox::NoIcon : QMessageBox::Critical, kTitle,
                    error.isEmpty() ? QStringLiteral("Successfully registered.")
                                    : QStringLiteral("Registration failed. %1").arg(error),
                    QMessageBox::Ok, parent);
    box.exec();
}

namespace {

int serve() {
    computeSplashSize(twipsPerPixelX(), twipsPerPixelY());
    QApplication::setQuitOnLastWindowClosed(false); // the clients decide when the server ends
    automation::Server server;
    server.registerClass(kProgId, [] { return std::make_shared<Splash>(); });
    if (!server.start(true)) {
        std::fprintf(stderr, "kvsplash: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    // The server ends once no Splash object is left and the window is not loaded.
    server.quitWhenIdle([] { return !booSplashUp; });
    onUnloaded = [&server] { server.checkIdle(); };
    const int code = QCoreApplication::exec();
    onUnloaded = nullptr;
    return code;
}

} // namespace

int Main(const QStringList &arguments) {
    kv::StartProgram(kv::ProgramId::Splash);
    if (automation::isAutomationStart(arguments))
        return serve();
    const QString program = QCoreApplication::applicationFilePath();
    const QString error = registerSelf(program, automation::userServiceFolder());
    if (!error.isEmpty())
        std::fprintf(stderr, "kvsplash: %s\n", qPrintable(error));
    // "/REGSERVER" registers without any window.
    if (!arguments.contains(QStringLiteral("/REGSERVER"), Qt::CaseInsensitive) &&
        !isQuiet(arguments.join(' ')))
        confirmRegistration(error);
    return error.isEmpty() ? 0 : 1;
}

} // namespace kvsplash::modSplash
