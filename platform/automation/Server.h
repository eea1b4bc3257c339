// Server.h - the server side of automation: a process registers its classes by
// programmatic identifier, owns their bus names (whether D-Bus activation started it
// or the user did) and serves every object it hands out. Each client holds its own
// references; when it releases the last one, or leaves the bus without releasing, the
// object's Class_Terminate runs (once no other holder is left). The server has a bus
// connection of its own, served by the event loop of the thread that made it: each call
// runs there as it is read.
#pragma once

#include "platform/automation/BusConnection.h"
#include "platform/automation/Dispatch.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

namespace automation {

class Server : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<DispatchPtr()>;

    // Connects to the session bus; start() says when it could not.
    explicit Server(QObject *parent = nullptr);
    ~Server() override;

    // A creatable class: CreateObject(progId) from any client runs the factory once and
    // hands the new object to that client. Register every class before start().
    void registerClass(const QString &progId, Factory factory);

    // Serves the classes: exports the factory and takes each class's bus name. False
    // when the bus cannot be reached or another process owns one of the names; then
    // errorString() says which. A server that the bus started (`startedByBus`) waits in
    // line for a name that a server still ending holds.
    bool start(bool startedByBus = false);
    QString errorString() const { return m_error; }

    // For a server that the bus started: end the program (QCoreApplication::quit) once
    // no client holds an object and `canEnd` (when given) agrees, e.g. no window is
    // left. Before it ends it gives up its bus names and its factory, so a client that
    // creates an object meanwhile starts a new server instead of reaching this one.
    // A server that no client asks for an object ends the same way after idleTimeoutMs,
    // as a bus-started server with no clients should.
    void quitWhenIdle(std::function<bool()> canEnd = {});
    // How long a server waits for its first client: 10 s, or the milliseconds that the
    // environment variable KV_AUTOMATION_IDLE_MS gives (tests shorten it).
    static int idleTimeoutMs();
    // Looks again whether the program may end; call it when canEnd's answer changes.
    void checkIdle();
    // Gives up the bus names and the factory; objects already held are still served.
    void retire();

    // The whole life of a program that the bus started to serve one class: serves it
    // until no client holds an object and canEnd agrees, and returns the event loop's
    // exit code; returns 1 at once when it cannot serve, with the reason on the standard
    // error after "<program>: ". While it serves, onUnloaded (the program's hook for an
    // unloaded window) looks again whether it may end; it is cleared at the end.
    static int serveStartedByBus(const QString &progId, Factory factory, std::function<bool()> canEnd,
                                 std::function<void()> &onUnloaded, const char *program);

    // Objects that some client still holds.
    int objectCount() const { return int(m_exports.size()); }

signals:
    // The last object held by any client was released (the server may now end).
    void lastObjectReleased();

private:
    struct Export {
        DispatchPtr object;
        QString progId;
        QHash<QString, int> references; // client's unique name -> count
    };

    // Holds an object while one of its members runs. A member may run a nested event
    // loop (a file read that keeps the program answering), in which its last client can
    // let go or leave: the object and its adaptor then end once its last running member
    // has returned.
    class MemberRun {
    public:
        MemberRun(Server &server, DispatchPtr object);
        ~MemberRun();
        MemberRun(const MemberRun &) = delete;
        MemberRun &operator=(const MemberRun &) = delete;
        const DispatchPtr &object() const { return m_object; }

    private:
        Server &m_server;
        DispatchPtr m_object;
    };

    // The calls and signals of the bus, with the answers QtDBus gave to the same calls.
    void handle(const BusMessage &message);
    void answerCall(DBusMessage *call);
    void answerProperties(const QString &path, const QString &member, const QString &signature,
                          DBusMessage *call);
    void createObject(DBusMessage *call);
    void invoke(const QString &path, DBusMessage *call);
    QString introspection(const QString &path) const;
    bool pathExists(const QString &path) const;
    // The answer to a call, unless its caller asked for none.
    void send(DBusMessage *call, const BusMessage &answer);

    QString createFor(const QString &client, const QString &progId);
    QString referenceFor(const QString &client, const DispatchPtr &object, const QString &progId);
    void release(const QString &client, const QString &path);
    void clientLeft(const QString &client);
    void unexport(const QString &path);
    void terminate(DispatchPtr object);
    bool holds(const QString &client, const QString &path) const;
    void watch(const QString &client);

    QVariantList argumentsFromWire(const QString &client, const QVariantList &wire) const;
    QVariant resultToWire(const QString &client, const QVariant &result, const QString &progId);

    BusConnection m_bus;
    QHash<QString, Factory> m_classes; // lower-case progId -> factory
    QHash<QString, QString> m_progIds; // lower-case progId -> as registered
    QHash<QString, Export> m_exports;  // object path -> export
    QHash<const Dispatch *, QString> m_paths;
    QHash<const Dispatch *, int> m_running;        // object -> its members running now
    QHash<const Dispatch *, Export> m_endAfterRun; // let go of while a member ran
    bool m_factoryServed = false;
    QSet<QString> m_clients; // watched for leaving the bus
    quint64 m_nextId = 1;
    bool m_quitWhenIdle = false;
    QTimer *m_idleTimer = nullptr;
    std::function<bool()> m_canEnd;
    QString m_error;
};

} // namespace automation
