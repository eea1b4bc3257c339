// Started by hand, kvsplash installs its activation file and says how that went.
#include "splash/modSplash.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kvsplash;

namespace {

// Tests registration from two sides: the quiet switch and the message box are called in this
// process, while whole runs start the built program as a child and look at its exit code, error
// output and installed file. Each child run gets its own data folder, so the user's real
// activation files stay untouched.
QString kvsplashProgram() {
    return kvtest::buildDir() + "/bin/kvsplash";
}

// The outcome of one child run; exitCode is -1 when the program had to be killed, which differs
// from the 0 and 1 that Main returns.
struct HandRun {
    int exitCode;
    QString errors;
};

// Runs kvsplash by hand with its data folder in the run-time folder.
HandRun runByHand(const kvtest::RunDir &dir, const QStringList &arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program derives its service folder from this variable, so the file lands under
    // share/dbus-1/services of the run folder.
    environment.insert("XDG_DATA_HOME", dir.path("share"));
    process.setProcessEnvironment(environment);
    process.start(kvsplashProgram(), arguments);
    // A confirmation box would block the child for ever, so a run longer than 20 seconds counts as
    // one waiting for an answer.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return {-1, "still running: a window waits for an answer"};
    }
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

// What the next message box says, answered with OK.
struct BoxSeen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};
// The timer is queued before showing() runs, because the box blocks in its own event loop; the
// timer fires inside that loop, reads the box and accepts it, which lets showing() return. Without
// a box the result stays empty with NoIcon.
BoxSeen answerNextBox(std::function<void()> showing) {
    BoxSeen seen;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {box->windowTitle(), box->text(), box->icon()};
        box->accept();
    });
    showing();
    return seen;
}

} // namespace

// "/REGSERVER" holds no Q and so is not quiet by this function; Main leaves out the box for it by
// a check of its own.
TEST(Registration, AQAnywhereInTheCommandLineSuppressesTheConfirmation) {
    const struct {
        const char *line;
        bool quiet;
    } cases[] = {{"", false},       {"/q", true},  {"Q", true},
                 {"--quiet", true}, {"/s", false}, {"/REGSERVER", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(modSplash::isQuiet(QString::fromLatin1(c.line)), c.quiet);
    }
}

TEST(Registration, TheConfirmationTellsSuccessAndFailureApart) {
    const BoxSeen ok = answerNextBox([] { modSplash::confirmRegistration(QString()); });
    EXPECT_EQ(ok.title, "Kavolent Splash");
    EXPECT_EQ(ok.text, "Successfully registered.");
    const BoxSeen failed =
        answerNextBox([] { modSplash::confirmRegistration("The folder /x cannot be created."); });
    EXPECT_EQ(failed.title, "Kavolent Splash");
    EXPECT_EQ(failed.text, "Registration failed. The folder /x cannot be created.");
    EXPECT_EQ(failed.icon, QMessageBox::Critical);
}

TEST(Registration, StartedByHandItInstallsItsActivationFile) {
    // Both arguments must keep the box away, each by a different check in Main; otherwise the run
    // would end in the timeout.
    for (const char *argument : {"q", "/REGSERVER"}) {
        SCOPED_TRACE(argument);
        kvtest::RunDir dir;
        const HandRun run = runByHand(dir, {QString::fromLatin1(argument)});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        QFile service(dir.path("share/dbus-1/services/KVSplash.Splash.service"));
        ASSERT_TRUE(service.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(service.readAll());
        EXPECT_TRUE(text.contains("Name=KVSplash.Splash"));
        // The quote before --automation shows that the program path is written in quotes, and the
        // switch is what the bus start passes along.
        EXPECT_TRUE(text.contains("/bin/kvsplash\" --automation")) << text.toStdString();
    }
}

TEST(Registration, AFailedRegistrationIsReportedAsAFailure) {
    kvtest::RunDir dir;
    QFile blocker(dir.path("share/dbus-1"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder must go
    blocker.close();
    const HandRun run = runByHand(dir, {"/q"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("cannot be created")) << run.errors.toStdString();
    // The same blocked folder, called directly: the error comes back as text, where the child run
    // turned it into exit code 1.
    EXPECT_FALSE(modSplash::registerSelf(kvsplashProgram(), dir.path("share/dbus-1/services")).isEmpty());
}
