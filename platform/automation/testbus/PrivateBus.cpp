#include "platform/automation/testbus/PrivateBus.h"

#include "testing/RunDir.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSet>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace automation::test {

namespace {
// Waits until a process that is not this one's child has ended (a zombie of its own
// parent counts as ended), or the time is up. True when it has ended.
bool waitForEnd(pid_t pid, int timeoutMs) {
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return errno == ESRCH;
    pollfd process{fd, POLLIN, 0};
    int ready = 0;
    do
        ready = ::poll(&process, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    ::close(fd);
    return ready > 0;
}
} // namespace

PrivateBus::PrivateBus() {
    const QString config = kvtest::buildDir() + QStringLiteral("/testbus/session.conf");
    if (!QFileInfo::exists(config)) {
        qFatal("The test bus configuration %s is missing: configure the build first", qPrintable(config));
    }
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel); // servers report there
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
    m_daemon.start();
    if (!m_daemon.waitForStarted(10000) || !m_daemon.waitForReadyRead(10000))
        qFatal("dbus-daemon did not start: %s", qPrintable(m_daemon.errorString()));
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit());
    passEnvironmentToActivatedServers();
}

PrivateBus::~PrivateBus() {
    // Servers that a failed test left behind end with the bus, never outlive it. They run
    // in the test process's run-time folder, so they are waited for: the folder goes when
    // the test process ends.
    QDBusConnection bus = QDBusConnection::sessionBus();
    QSet<pid_t> servers;
    if (bus.isConnected() && bus.interface()) {
        const QStringList names = bus.interface()->registeredServiceNames().value();
        for (const QString &name : names) {
            if (!name.startsWith(':') || name == bus.baseService())
                continue;
            const qint64 pid = ownerPid(name);
            if (pid > 0 && pid != QCoreApplication::applicationPid())
                servers.insert(pid_t(pid));
        }
    }
    for (pid_t pid : servers)
        ::kill(pid, SIGTERM);
    for (pid_t pid : servers)
        if (!waitForEnd(pid, 10000)) {
            ::kill(pid, SIGKILL);
            waitForEnd(pid, 5000);
        }
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

void PrivateBus::passEnvironmentToActivatedServers() {
    QMap<QString, QString> environment;
    for (const char *name : {"KV_WINDIR", "KV_RUNDIR", "KV_LANG", "TMPDIR", "XDG_DATA_HOME",
                             "QT_QPA_PLATFORM", "KV_AUTOMATION_IDLE_MS"})
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    setActivationEnvironment(environment);
}

void PrivateBus::setActivationEnvironment(const QMap<QString, QString> &values) {
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusMessage update = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
    update << QVariant::fromValue(values);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(update);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qFatal("The test bus refused the activation environment: %s", qPrintable(reply.errorMessage()));
}

qint64 PrivateBus::ownerPid(const QString &busName) {
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return 0;
    const auto pid = bus->servicePid(busName);
    return pid.isValid() ? qint64(pid.value()) : 0;
}

namespace {
class BusEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_bus = std::make_unique<PrivateBus>(); }
    void TearDown() override { m_bus.reset(); }

private:
    std::unique_ptr<PrivateBus> m_bus;
};
} // namespace

void usePrivateBusForAllTests() {
    ::testing::AddGlobalTestEnvironment(new BusEnvironment);
}

namespace {

// Waits, running the event loop, until the bus says the name is owned (or not), or the
// time is up. A signal may still be queued from an earlier server of the same name, so
// each wake-up asks the bus again instead of trusting the signal.
bool waitForName(const QString &busName, bool owned, int timeoutMs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusServiceWatcher watcher(busName, bus,
                                owned ? QDBusServiceWatcher::WatchForRegistration
                                      : QDBusServiceWatcher::WatchForUnregistration);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &loop, &QEventLoop::quit);
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QDeadlineTimer deadline(timeoutMs);
    while (bus.interface()->isServiceRegistered(busName).value() != owned) {
        if (deadline.hasExpired())
            return false;
        timeout.start(int(deadline.remainingTime()));
        loop.exec();
    }
    return true;
}

} // namespace

bool waitUntilNameGone(const QString &busName, int timeoutMs) {
    return waitForName(busName, false, timeoutMs);
}

bool waitUntilNameOwned(const QString &busName, int timeoutMs) {
    return waitForName(busName, true, timeoutMs);
}

} // namespace automation::test
