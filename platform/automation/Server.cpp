/*
 * Serves automation objects to clients on the session bus and counts, client by client, the
 * references that keep each object exported. Messages arrive in handle(); a member call runs on
 * the object found by its path and is answered with a value or a VB error. m_exports maps a path
 * to its object and holders, m_paths maps the object back to its path, and referenceFor() and
 * unexport() change the two together. An object goes when its last holder releases it or leaves
 * the bus, but not while one of its members runs. Classes are registered first, then start() takes
 * their bus names, and quitWhenIdle() lets the process end once nothing is exported.
 */
#include "platform/automation/Server.h"

#include "platform/automation/BusName.h"
#include "platform/automation/Errors.h"
#include "platform/automation/Wire.h"
#include "platform/automation/WireMessage.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <dbus/dbus.h>

namespace automation {

namespace {

// A VbError passes through with its own number and source; any other exception becomes the general
// Automation error with its what() text.
vb::VbError asVbError(const std::exception &e) {
    if (const auto *vbError = dynamic_cast<const vb::VbError *>(&e))
        return *vbError;
    return vb::VbError(vb::Err::Automation,
                       QStringLiteral("Automation error: %1").arg(QString::fromLocal8Bit(e.what())));
}

// The bus's signal that a client has left it.
QString clientLeavingRule(const QString &client) {
    // arg0 narrows the rule to one client's name. clientLeft() removes the rule by building the
    // same text again, so both must come from this function.
    return QStringLiteral("type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                          "member='NameOwnerChanged',arg0='%1'")
        .arg(client);
}

} // namespace

// --- the calls ---

void Server::send(DBusMessage *call, const BusMessage &answer) {
    if (!dbus_message_get_no_reply(call))
        m_bus.send(answer);
}

void Server::handle(const BusMessage &message) {
    DBusMessage *m = message.get();
    // An empty new owner means the name has left the bus. The signal counts only when the bus
    // itself sent it and the client is one being watched; any other NameOwnerChanged is dropped
    // here.
    if (dbus_message_is_signal(m, DBUS_INTERFACE_DBUS, "NameOwnerChanged")) {
        const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
        if (textOf(dbus_message_get_sender(m)) == QLatin1String(DBUS_SERVICE_DBUS) &&
            dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &oldOwner,
                                  DBUS_TYPE_STRING, &newOwner, DBUS_TYPE_INVALID) &&
            !*newOwner && m_clients.contains(textOf(name)))
            clientLeft(textOf(name));
        return;
    }
    if (dbus_message_get_type(m) == DBUS_MESSAGE_TYPE_METHOD_CALL)
        answerCall(m);
}

void Server::createObject(DBusMessage *call) {
    const QString progId = readFirstString(call);
    try {
        send(call, replyWithPath(call, createFor(textOf(dbus_message_get_sender(call)), progId)));
    } catch (const std::exception &e) {
        // The client expects error 429 for every failed creation, so another number raised by the
        // factory is folded into the text: a 13 becomes a 429 with the 13's description in
        // brackets.
        vb::VbError error = asVbError(e);
        if (error.number() != vb::Err::CantCreateObject)
            error = vb::VbError(vb::Err::CantCreateObject,
                                QStringLiteral("ActiveX component can't create object %1 (%2)")
                                    .arg(progId, error.description()));
        send(call, errorTo(call, error));
    } catch (...) {
        send(call, errorTo(call, vb::VbError(vb::Err::CantCreateObject)));
    }
}

void Server::invoke(const QString &path, DBusMessage *message) {
    const QString client = textOf(dbus_message_get_sender(message));
    try {
        // This check comes first because the lookup below is dereferenced without a test: holding
        // a reference implies that the path is exported.
        if (!holds(client, path))
            vb::raise(vb::Err::Automation,
                      QStringLiteral("Automation error: the caller holds no reference to this object"));
        const auto it = m_exports.constFind(path);
        // The run keeps the object alive and puts off its Class_Terminate, even if the member runs
        // an event loop in which the last reference is released.
        const MemberRun run(*this, it->object);
        const DispatchPtr &object = run.object();
        // Copied, because the export may be removed while the member runs, and the iterator is
        // then no longer valid.
        const QString progId = it->progId;
        const InvokeArguments invoked = readInvoke(message);
        const QVariantList values = argumentsFromWire(client, invoked.args);

        // Only a method call can be modal; a get or let of the same name takes the ordinary way
        // below.
        if (invoked.kind == kindCall && object->isModal(invoked.member)) {
            // Answered later: the call is kept until then.
            const BusMessage call = adoptMessage(dbus_message_ref(message));
            // The reply may be finished long after this function has returned, so it must notice
            // when the server has been destroyed; nothing is sent then.
            QPointer<Server> server = this;
            DeferredReply reply(
                [server, call, client, progId](const QVariant &result) {
                    if (server)
                        server->send(call.get(), replyWithVariant(call.get(), server->resultToWire(
                                                                                  client, result, progId)));
                },
                [server, call](const vb::VbError &error) {
                    if (server)
                        server->send(call.get(), errorTo(call.get(), error));
                });
            // An exception thrown before the modal method returns is answered through the same
            // deferred reply as a later failure.
            try {
                object->invokeModal(invoked.member, values, reply);
            } catch (const std::exception &e) {
                reply.fail(asVbError(e));
            }
            // The member run ends here, when the modal method has returned, not when its reply is
            // finished.
            return;
        }
        const QVariant result = object->invoke(invoked.member, invoked.kind, values);
        // Converting the result may export objects and count references for the client, so it
        // happens while the run still lasts. An object that returns itself after its last release
        // is thereby exported again instead of ended. On success the answer goes out before any
        // postponed Class_Terminate.
        send(message, replyWithVariant(message, resultToWire(client, result, progId)));
    } catch (const std::exception &e) {
        // The error goes to the caller; the server carries on serving.
        send(message, errorTo(message, asVbError(e)));
    } catch (...) {
        send(message, errorTo(message, vb::VbError(vb::Err::Automation)));
    }
}

// --- a member running ---

Server::MemberRun::MemberRun(Server &server, DispatchPtr object)
    : m_server(server), m_object(std::move(object)) {
    // A count and not a flag, because calls can nest: a member that runs an event loop may be
    // called again on the same object, giving 2, then 1, then 0.
    ++m_server.m_running[m_object.get()];
}

// Only the outermost run of an object gets past the count. If the object lost its last reference
// meanwhile, its postponed end takes place here.
Server::MemberRun::~MemberRun() {
    const Dispatch *key = m_object.get();
    if (--m_server.m_running[key] > 0)
        return;
    m_server.m_running.remove(key);
    const auto ended = m_server.m_endAfterRun.find(key);
    if (ended == m_server.m_endAfterRun.end())
        return;
    DispatchPtr object = std::move(ended->object);
    m_server.m_endAfterRun.erase(ended);
    // The run's own pointer must go first: terminate() calls Class_Terminate only when the pointer
    // passed to it is the last one.
    m_object.reset();
    m_server.terminate(std::move(object));
    // unexport() already asked when the last export went, but canEnd may answer differently now
    // that the object has ended.
    if (m_server.m_exports.isEmpty())
        m_server.checkIdle();
}

// --- the server ---

Server::Server(QObject *parent)
    : QObject(parent), m_bus([this](const BusMessage &message) { handle(message); }) {
    registerWireTypes();
}

// Objects still held when the process ends go without Class_Terminate, as with COM.
Server::~Server() = default;

// Lookups use the lower-case key, while m_progIds keeps the registered spelling, from which the
// bus name is made. Register before start(), which requests names only for the classes it finds
// here.
void Server::registerClass(const QString &progId, Factory factory) {
    m_classes.insert(progId.toLower(), std::move(factory));
    m_progIds.insert(progId.toLower(), progId);
}

bool Server::start(bool startedByBus) {
    if (!m_bus.isConnected()) {
        m_error = QStringLiteral("The session bus cannot be reached: %1").arg(m_bus.lastError());
        return false;
    }
    // The factory must be there before a name is taken: the call that activated this
    // process is delivered as soon as the name is owned.
    m_factoryServed = true;
    for (const QString &progId : std::as_const(m_progIds)) {
        const QString bus = busNameForProgId(progId);
        // The bus starts this server when one name is free; the server before it may still
        // be giving up the others.
        QString error;
        const BusConnection::NameReply reply = m_bus.requestName(bus, startedByBus, &error);
        // A server started by the bus may wait in the queue for a name; one started otherwise must
        // own each name at once, or start() fails.
        const bool owned = reply == BusConnection::NameReply::Owner ||
                           (startedByBus && reply == BusConnection::NameReply::Queued);
        if (!owned) {
            m_error = reply == BusConnection::NameReply::Failed
                          ? QStringLiteral("%1 could not be registered: %2").arg(bus, error)
                          : QStringLiteral("%1 is already served by another process").arg(bus);
            return false;
        }
    }
    return true;
}

// An empty canEnd means no objection. The timer fires once: if canEnd refuses then, the question
// is asked again only by a later release or another call of checkIdle().
void Server::quitWhenIdle(std::function<bool()> canEnd) {
    m_quitWhenIdle = true;
    m_canEnd = std::move(canEnd);
    // Releases end a server that had clients; this ends one that never had any.
    if (!m_idleTimer) {
        m_idleTimer = new QTimer(this);
        m_idleTimer->setSingleShot(true);
        connect(m_idleTimer, &QTimer::timeout, this, &Server::checkIdle);
    }
    m_idleTimer->start(idleTimeoutMs());
}

int Server::serveStartedByBus(const QString &progId, Factory factory, std::function<bool()> canEnd,
                              std::function<void()> &onUnloaded, const char *program) {
    Server server;
    server.registerClass(progId, std::move(factory));
    if (!server.start(true)) {
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(server.errorString()));
        return 1;
    }
    server.quitWhenIdle(std::move(canEnd));
    // Lets the caller ask again once whatever made canEnd refuse is gone. The function refers to
    // the local server, so it is cleared before this function returns.
    onUnloaded = [&server] { server.checkIdle(); };
    const int code = QCoreApplication::exec();
    onUnloaded = nullptr;
    return code;
}

int Server::idleTimeoutMs() {
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("KV_AUTOMATION_IDLE_MS", &ok);
    // An unset, unreadable or negative setting gives 10 seconds; 0 is accepted and lets the timer
    // fire as soon as the event loop runs.
    return ok && configured >= 0 ? configured : 10'000;
}

void Server::checkIdle() {
    if (!m_quitWhenIdle || !m_exports.isEmpty() || (m_canEnd && !m_canEnd()))
        return;
    retire();
    // Queued, because checkIdle() may be running deep inside a release or at the end of a member
    // call, which should finish first.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void Server::retire() {
    // The factory goes first: a creation that is already on its way gets "no such
    // object" and the client asks again, which then starts a new server.
    m_factoryServed = false;
    for (const QString &progId : std::as_const(m_progIds))
        m_bus.releaseName(busNameForProgId(progId));
}

QString Server::createFor(const QString &client, const QString &progId) {
    const auto it = m_classes.constFind(progId.toLower());
    if (it == m_classes.constEnd())
        throw vb::VbError(
            vb::Err::CantCreateObject,
            QStringLiteral("ActiveX component can't create object %1 (not served here)").arg(progId));
    DispatchPtr object = (*it)();
    if (!object)
        throw vb::VbError(vb::Err::CantCreateObject);
    // The reference is counted before the path is sent, so the new object already has a holder
    // when the client learns of it.
    return referenceFor(client, object, m_progIds.value(progId.toLower()));
}

// An object has one path however often it is handed out, and each handing out adds one to the
// client's count: twice to A and once to B gives A 2 and B 1. Once unexported, it would come back
// under a new number.
QString Server::referenceFor(const QString &client, const DispatchPtr &object, const QString &progId) {
    QString path = m_paths.value(object.get());
    if (path.isEmpty()) {
        path = QStringLiteral("/objects/%1").arg(m_nextId++);
        Export e;
        e.object = object;
        e.progId = progId;
        m_paths.insert(object.get(), path);
        m_exports.insert(path, e);
        // Handed out again before its member returned: it lives on.
        m_endAfterRun.remove(object.get());
    }
    ++m_exports[path].references[client];
    watch(client);
    return path;
}

void Server::watch(const QString &client) {
    if (m_clients.contains(client))
        return;
    m_clients.insert(client);
    // The rule is added before the owner is asked for, so a client leaving in between is noticed
    // either way. Cleanup for a client already gone waits for the event loop, since the caller is
    // still using the new export. Running clientLeft() twice does no harm.
    m_bus.addMatch(clientLeavingRule(client));
    // A client that left before the watch was in place would never be reported.
    if (!m_bus.nameHasOwner(client))
        QTimer::singleShot(0, this, [this, client] { clientLeft(client); });
}

bool Server::holds(const QString &client, const QString &path) const {
    const auto it = m_exports.constFind(path);
    return it != m_exports.constEnd() && it->references.value(client) > 0;
}

void Server::release(const QString &client, const QString &path) {
    auto it = m_exports.find(path);
    if (it == m_exports.end() || !it->references.contains(client))
        return; // a client can only let go of what it holds
    // An entry is removed at zero instead of being kept, so an empty table means no holders, and
    // contains() means a count of at least 1.
    if (--it->references[client] <= 0)
        it->references.remove(client);
    if (it->references.isEmpty())
        unexport(path);
}

void Server::clientLeft(const QString &client) {
    if (m_clients.remove(client))
        m_bus.removeMatch(clientLeavingRule(client));
    // Paths are gathered first because unexport() takes entries out of m_exports, which must not
    // happen during the loop. All of the client's references go at once, whatever their count.
    QStringList orphaned;
    for (auto it = m_exports.begin(); it != m_exports.end(); ++it) {
        it->references.remove(client);
        if (it->references.isEmpty())
            orphaned << it.key();
    }
    for (const QString &path : orphaned)
        unexport(path);
}

void Server::unexport(const QString &path) {
    // Both tables forget the object before Class_Terminate can run, so code called from there no
    // longer finds it exported.
    Export e = m_exports.take(path);
    m_paths.remove(e.object.get());
    // While a member runs, the export is parked in m_endAfterRun; the end of the run terminates
    // it, unless referenceFor() exports the object again first.
    if (m_running.contains(e.object.get()))
        m_endAfterRun.insert(e.object.get(), std::move(e));
    else
        terminate(std::move(e.object));
    if (m_exports.isEmpty()) {
        emit lastObjectReleased();
        checkIdle();
    }
}

void Server::terminate(DispatchPtr object) {
    // Callers must move their pointer in: a copy left behind makes the count 2 and Class_Terminate
    // is skipped. A null pointer has a count of 0 and also returns here.
    if (object.use_count() != 1)
        return; // another holder keeps it
    try {
        object->Class_Terminate();
    } catch (...) {
        // The client has gone or let go; nobody is left to tell.
    }
}

// An object of this server comes back as its DispatchPtr, which Dispatch can cast to the
// parameter's class; one of another process becomes a borrowed Object. An error raised here
// reaches the caller before the member has run.
QVariantList Server::argumentsFromWire(const QString &client, const QVariantList &wire) const {
    QVariantList values;
    values.reserve(wire.size());
    const QString self = m_bus.uniqueName();
    for (const QVariant &w : wire) {
        values << fromWire(w, [&](const WireObject &o) -> QVariant {
            if (o.isNothing())
                return QVariant::fromValue(Object());
            if (o.bus == self) {
                // A client hands back only objects it holds, never one it guessed.
                const auto it = m_exports.constFind(o.path.path());
                if (it == m_exports.constEnd() || !it->references.contains(client))
                    vb::raise(vb::Err::Automation,
                              QStringLiteral("Automation error: the caller holds no such object"));
                return QVariant::fromValue(it->object);
            }
            // Reached through the process's client connection, as any object it calls.
            return QVariant::fromValue(Object::borrowed(QDBusConnection::sessionBus(), o.bus, o.path.path()));
        });
    }
    return values;
}

// Not const, since handing out an object of this server counts a reference for the client. The
// progId is that of the object whose member ran, and a newly exported object takes it over.
QVariant Server::resultToWire(const QString &client, const QVariant &result, const QString &progId) {
    const QString self = m_bus.uniqueName();
    return toWire(result, [&](const QVariant &v) -> std::optional<WireObject> {
        if (v.typeId() == qMetaTypeId<DispatchPtr>()) {
            const DispatchPtr object = v.value<DispatchPtr>();
            if (!object)
                return WireObject::nothing();
            return WireObject{self, QDBusObjectPath(referenceFor(client, object, progId))};
        }
        if (v.typeId() == qMetaTypeId<Object>()) {
            const Object o = v.value<Object>();
            if (o.isNothing())
                return WireObject::nothing();
            // An object of another process is passed on by its address alone; no reference is
            // counted here.
            return WireObject{o.busName(), QDBusObjectPath(o.path())};
        }
        // No wire object: toWire() is left to treat the value as plain data.
        return std::nullopt;
    });
}

} // namespace automation
