// PrivateBus.h - a session bus of its own for one test or benchmark process, from the
// build tree's test bus configuration, so that activation starts only the servers built
// here and no test ever reaches a user's bus or leaves a server running.
#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace automation::test {

class PrivateBus {
public:
    // Starts the bus and points DBUS_SESSION_BUS_ADDRESS at it; call before anything
    // uses QDBusConnection::sessionBus(). Fails the test process when the bus cannot start.
    PrivateBus();
    // Ends the servers this bus started that are still running, waits for them, then
    // ends the bus.
    ~PrivateBus();

    QString address() const { return m_address; }

    // Hands this process's current values of KV_WINDIR, KV_RUNDIR, KV_LANG, TMPDIR,
    // XDG_DATA_HOME, QT_QPA_PLATFORM and KV_AUTOMATION_IDLE_MS to servers that the bus
    // starts from now on (org.freedesktop.DBus.UpdateActivationEnvironment), so that an
    // activated server runs in the test's private folders. A variable once passed stays
    // passed: set it to an empty value to take it back.
    static void passEnvironmentToActivatedServers();
    // Sets variables of the servers the bus starts from now on (a test hook's, say).
    static void setActivationEnvironment(const QMap<QString, QString> &values);

    // The process id of the process that owns a bus name (0 when none does).
    static qint64 ownerPid(const QString &busName);

private:
    QProcess m_daemon;
    QString m_address;
};

// A GoogleTest environment that holds one PrivateBus for the whole test process.
void usePrivateBusForAllTests();

// Waits, running the event loop, until the bus name has no owner or `timeoutMs` passes.
// True when it has gone.
bool waitUntilNameGone(const QString &busName, int timeoutMs = 30000);
// The same until some process owns the bus name. True when one does.
bool waitUntilNameOwned(const QString &busName, int timeoutMs = 30000);

} // namespace automation::test
