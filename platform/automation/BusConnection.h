// BusConnection.h - a server's own connection to the session bus (libdbus), served by the
// event loop of the thread that made it: sockets under QSocketNotifier, libdbus's timeouts
// under QTimer. A call is read, run and answered in that thread, where QtDBus reads in a
// thread of its own and hands every call over to the main thread and back.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

struct DBusConnection;
struct DBusMessage;
struct DBusWatch;
struct DBusTimeout;

namespace automation {

// A message of libdbus, counted.
using BusMessage = std::shared_ptr<DBusMessage>;
// Takes over one reference of the message (nullptr stays empty).
BusMessage adoptMessage(DBusMessage *message);

class BusConnection : public QObject {
public:
    // Every message that comes in (calls and signals), one after the other in the order
    // they came. The handler may run a nested event loop: messages that come meanwhile
    // are handed over inside it, as the bus hands them to a busy program.
    using Handler = std::function<void(const BusMessage &)>;

    explicit BusConnection(Handler handler, QObject *parent = nullptr);
    ~BusConnection() override;

    bool isConnected() const { return m_connection != nullptr; }
    QString lastError() const { return m_error; }
    // The connection's unique bus name (":1.42").
    QString uniqueName() const { return m_uniqueName; }

    // Sends a message (a reply, an error); it goes out at once when the socket takes it.
    void send(const BusMessage &message);

    // The bus's own calls, answered before they return.
    enum class NameReply { Owner, Queued, Taken, Failed };
    NameReply requestName(const QString &name, bool queue, QString *error);
    void releaseName(const QString &name);
    bool nameHasOwner(const QString &name);
    // Match rules go out without waiting: the bus applies them before any later call.
    void addMatch(const QString &rule);
    void removeMatch(const QString &rule);

private:
    static unsigned addWatch(DBusWatch *watch, void *data);
    static void removeWatch(DBusWatch *watch, void *data);
    static void toggleWatch(DBusWatch *watch, void *data);
    static unsigned addTimeout(DBusTimeout *timeout, void *data);
    static void removeTimeout(DBusTimeout *timeout, void *data);
    static void toggleTimeout(DBusTimeout *timeout, void *data);
    static void dispatchStatusChanged(DBusConnection *connection, int status, void *data);

    void handleWatch(DBusWatch *watch, unsigned flags);
    // Hands every message that has come over to the handler.
    void deliver();

    DBusConnection *m_connection = nullptr;
    Handler m_handler;
    QString m_uniqueName;
    QString m_error;
    QTimer m_deliverLater;
};

} // namespace automation
