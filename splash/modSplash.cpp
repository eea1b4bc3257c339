// modSplash.cpp - the server's program-wide state, the window's load and unload, and Main.
#include "splash/modSplash.h"

#include "foundation/MessageBox.h"
#include "foundation/ProgramStart.h"
#include "foundation/ScreenMetrics.h"
#include "platform/automation/ActivationFile.h"
#include "platform/automation/Server.h"
#include "splash/Splash.h"
#include "splash/SplashLayout.h"
#include "splash/frmSplash.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

namespace kvsplash {

SplashProgram::SplashProgram(TimerFactory timers) : m_timers(std::move(timers)) {}

SplashProgram::~SplashProgram() {
    onUnloaded = nullptr; // whoever listened may be gone
    unloadSplashWindow();
}

void SplashProgram::computeSplashSize() {
    sngSplashWidth = SplashLayout::splashSide(kv::TwipsPerPixelX());
    sngSplashHeight = SplashLayout::splashSide(kv::TwipsPerPixelY());
}

frmSplash *SplashProgram::splashWindow() const {
    return m_window.data();
}

frmSplash *SplashProgram::loadSplashWindow() {
    if (!m_window) {
        m_window = new frmSplash(*this, m_timers());
        m_window->Form_Load();
    }
    return m_window.data();
}

void SplashProgram::unloadSplashWindow() {
    if (!m_window)
        return;
    frmSplash *unloading = m_window.data();
    m_window.clear();
    unloading->Form_Unload();
    unloading->hide();
    unloading->deleteLater(); // its own timer may be what unloads it
    if (onUnloaded)
        onUnloaded();
}

namespace modSplash {

QString registerSelf(const QString &programPath, const QString &folder) {
    return automation::installActivationFiles({kProgId}, programPath, folder);
}

bool isQuiet(const QString &commandLine) {
    return commandLine.contains(QLatin1Char('q'), Qt::CaseInsensitive);
}

void confirmRegistration(const QString &error) {
    // Registration is reported as it went: a failure is never shown as a success.
    if (error.isEmpty())
        kv::MsgBox(QStringLiteral("Successfully registered."), kv::vbOKOnly, kTitle);
    else
        kv::MsgBox(QStringLiteral("Registration failed. %1").arg(error), kv::vbCritical, kTitle);
}

namespace {

int serve() {
    SplashProgram program;
    program.computeSplashSize();
    QApplication::setQuitOnLastWindowClosed(false); // the clients decide when the server ends
    // The server ends once no Splash object is left and the window is not loaded.
    return automation::Server::serveStartedByBus(
        kProgId, [&program] { return std::make_shared<Splash>(program); },
        [&program] { return !program.booSplashUp; }, program.onUnloaded, "kvsplash");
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

} // namespace modSplash
} // namespace kvsplash
