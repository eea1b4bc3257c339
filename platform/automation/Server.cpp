#include "platform/automation/Server.h"

#include "platform/automation/BusName.h"
#include "platform/automation/Errors.h"
#include "platform/automation/ServerAdaptors.h"
#include "platform/automation/Wire.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace automation {

namespace {

vb::VbError asVbError(const std::exception &e) {
    if (const auto *vbError = dynamic_cast<const vb::VbError *>(&e))
        return *vbError;
    return vb::VbError(vb::Err::Automation,
                       QStringLiteral("Automation error: %1").arg(QString::fromLocal8Bit(e.what())));
}

} // namespace

// --- the factory ---

FactoryAdaptor::FactoryAdaptor(Server *server) : QObject(server), m_server(server) {}

QDBusObjectPath FactoryAdaptor::CreateObject(const QString &progId) {
    if (m_server->m_retired) {
        // Sent before the factory went away, delivered after.
        sendErrorReply(QString::fromLatin1(kServerEndingError), QStringLiteral("The server is ending"));
        return {};
    }
    try {
        return QDBusObjectPath(m_server->createFor(message().service(), progId));
    } catch (const std::exception &e) {
        vb::VbError error = asVbError(e);
        if (error.number() != vb::Err::CantCreateObject)
            error = vb::VbError(vb::Err::CantCreateObject,
                                QStringLiteral("ActiveX component can't create object %1 (%2)")
                                    .arg(progId, error.description()));
        connection().send(errorReply(message(), error));
    } catch (...) {
        connection().send(errorReply(message(), vb::VbError(vb::Err::CantCreateObject)));
    }
    return QDBusObjectPath(QStringLiteral("/"));
}

// --- one exported object ---

ObjectAdaptor::ObjectAdaptor(Server *server, QString path)
    : QObject(server), m_server(server), m_path(std::move(path)) {}

QDBusVariant ObjectAdaptor::Invoke(const QString &member, int kind, const QVariantList &args) {
    const QString client = message().service();
    const QDBusMessage call = message();
    try {
        if (!m_server->holds(client, m_path))
            vb::raise(vb::Err::Automation,
                      QStringLiteral("Automation error: the caller holds no reference to this object"));
        const auto it = m_server->m_exports.constFind(m_path);
        const Server::MemberRun run(*m_server, it->object);
        const DispatchPtr &object = run.object();
        const QString progId = it->progId;
        const QVariantList values = m_server->argumentsFromWire(client, args);

        if (kind == kindCall && object->isModal(member)) {
            setDelayedReply(true);
            QPointer<Server> server = m_server;
            QDBusConnection bus = connection();
            DeferredReply reply(
                [server, bus, call, client, progId](const QVariant &result) {
                    if (!server)
                        return;
                    QDBusConnection(bus).send(call.createReply(
                        QVariant::fromValue(QDBusVariant(server->resultToWire(client, result, progId)))));
                },
                [bus, call](const vb::VbError &error) {
                    QDBusConnection(bus).send(errorReply(call, error));
                });
            try {
                object->invokeModal(member, values, reply);
            } catch (const std::exception &e) {
                reply.fail(asVbError(e));
            }
            return {};
        }
        const QVariant result = object->invoke(member, kind, values);
        return QDBusVariant(m_server->resultToWire(client, result, progId));
    } catch (const std::exception &e) {
        // The error goes to the caller; the server carries on serving.
        setDelayedReply(true);
        connection().send(errorReply(call, asVbError(e)));
    } catch (...) {
        setDelayedReply(true);
        connection().send(errorReply(call, vb::VbError(vb::Err::Automation)));
    }
    return {};
}

void ObjectAdaptor::Release() {
    m_server->release(message().service(), m_path);
}

// --- a member running ---

Server::MemberRun::MemberRun(Server &server, DispatchPtr object)
    : m_server(server), m_object(std::move(object)) {
    ++m_server.m_running[m_object.get()];
}

Server::MemberRun::~MemberRun() {
    const Dispatch *key = m_object.get();
    if (--m_server.m_running[key] > 0)
        return;
    m_server.m_running.remove(key);
    const auto ended = m_server.m_endAfterRun.find(key);
    if (ended == m_server.m_endAfterRun.end())
        return;
    DispatchPtr object = std::move(ended->object);
    ended->adaptor->deleteLater();
    m_server.m_endAfterRun.erase(ended);
    m_object.reset();
    m_server.terminate(std::move(object));
    if (m_server.m_exports.isEmpty())
        m_server.checkIdle();
}

// --- the server ---

Server::Server(const QDBusConnection &connection, QObject *parent)
    : QObject(parent), m_connection(connection), m_factory(new FactoryAdaptor(this)),
      m_clients(new QDBusServiceWatcher(this)) {
    registerWireTypes();
    m_clients->setConnection(m_connection);
    m_clients->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_clients, &QDBusServiceWatcher::serviceUnregistered, this, &Server::clientLeft);
}

Server::~Server() {
    // Objects still held when the process ends go without Class_Terminate, as with COM.
    for (auto it = m_exports.cbegin(); it != m_exports.cend(); ++it)
        m_connection.unregisterObject(it.key());
    m_connection.unregisterObject(kFactoryPath);
}

void Server::registerClass(const QString &progId, Factory factory) {
    m_classes.insert(progId.toLower(), std::move(factory));
    m_progIds.insert(progId.toLower(), progId);
}

bool Server::start(bool startedByBus) {
    if (!m_connection.isConnected()) {
        m_error =
            QStringLiteral("The session bus cannot be reached: %1").arg(m_connection.lastError().message());
        return false;
    }
    // The factory must be there before a name is taken: the call that activated this
    // process is delivered as soon as the name is owned.
    if (!m_connection.registerObject(kFactoryPath, m_factory, QDBusConnection::ExportAllSlots)) {
        m_error = QStringLiteral("The automation factory could not be exported");
        return false;
    }
    for (const QString &progId : std::as_const(m_progIds)) {
        const QString bus = busNameForProgId(progId);
        // The bus starts this server when one name is free; the server before it may still
        // be giving up the others.
        const auto reply = m_connection.interface()->registerService(
            bus,
            startedByBus ? QDBusConnectionInterface::QueueService
                         : QDBusConnectionInterface::DontQueueService,
            QDBusConnectionInterface::DontAllowReplacement);
        const bool owned =
            reply.isValid() && (reply.value() == QDBusConnectionInterface::ServiceRegistered ||
                                (startedByBus && reply.value() == QDBusConnectionInterface::ServiceQueued));
        if (!owned) {
            m_error =
                reply.isValid()
                    ? QStringLiteral("%1 is already served by another process").arg(bus)
                    : QStringLiteral("%1 could not be registered: %2").arg(bus, reply.error().message());
            return false;
        }
    }
    return true;
}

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
    onUnloaded = [&server] { server.checkIdle(); };
    const int code = QCoreApplication::exec();
    onUnloaded = nullptr;
    return code;
}

int Server::idleTimeoutMs() {
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("KV_AUTOMATION_IDLE_MS", &ok);
    return ok && configured >= 0 ? configured : 10'000;
}

void Server::checkIdle() {
    if (!m_quitWhenIdle || !m_exports.isEmpty() || (m_canEnd && !m_canEnd()))
        return;
    retire();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void Server::retire() {
    m_retired = true;
    // The factory goes first: a creation that is already on its way gets "no such
    // object" and the client asks again, which then starts a new server.
    m_connection.unregisterObject(kFactoryPath);
    for (const QString &progId : std::as_const(m_progIds))
        m_connection.interface()->unregisterService(busNameForProgId(progId));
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
    return referenceFor(client, object, m_progIds.value(progId.toLower()));
}

QString Server::referenceFor(const QString &client, const DispatchPtr &object, const QString &progId) {
    QString path = m_paths.value(object.get());
    if (path.isEmpty()) {
        path = QStringLiteral("/objects/%1").arg(m_nextId++);
        Export e;
        e.object = object;
        e.progId = progId;
        e.adaptor = new ObjectAdaptor(this, path);
        if (!m_connection.registerObject(path, e.adaptor, QDBusConnection::ExportAllSlots)) {
            delete e.adaptor;
            throw vb::VbError(vb::Err::Automation,
                              QStringLiteral("Automation error: the object could not be exported"));
        }
        m_paths.insert(object.get(), path);
        m_exports.insert(path, e);
        if (const auto ended = m_endAfterRun.find(object.get()); ended != m_endAfterRun.end()) {
            // Handed out again before its member returned: it lives on, its old adaptor goes.
            ended->adaptor->deleteLater();
            m_endAfterRun.erase(ended);
        }
    }
    ++m_exports[path].references[client];
    watch(client);
    return path;
}

void Server::watch(const QString &client) {
    if (m_clients->watchedServices().contains(client))
        return;
    m_clients->addWatchedService(client);
    // A client that left before the watch was in place would never be reported.
    if (!m_connection.interface()->isServiceRegistered(client).value())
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
    if (--it->references[client] <= 0)
        it->references.remove(client);
    if (it->references.isEmpty())
        unexport(path);
}

void Server::clientLeft(const QString &client) {
    m_clients->removeWatchedService(client);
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
    Export e = m_exports.take(path);
    m_paths.remove(e.object.get());
    m_connection.unregisterObject(path);
    if (m_running.contains(e.object.get())) {
        m_endAfterRun.insert(e.object.get(), std::move(e));
    } else {
        e.adaptor->deleteLater(); // it may be the adaptor whose Release is running
        terminate(std::move(e.object));
    }
    if (m_exports.isEmpty()) {
        emit lastObjectReleased();
        checkIdle();
    }
}

void Server::terminate(DispatchPtr object) {
    if (object.use_count() != 1)
        return; // another holder keeps it
    try {
        object->Class_Terminate();
    } catch (...) {
        // The client has gone or let go; nobody is left to tell.
    }
}

QVariantList Server::argumentsFromWire(const QString &client, const QVariantList &wire) const {
    QVariantList values;
    values.reserve(wire.size());
    const QString self = m_connection.baseService();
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
            return QVariant::fromValue(Object::borrowed(m_connection, o.bus, o.path.path()));
        });
    }
    return values;
}

QVariant Server::resultToWire(const QString &client, const QVariant &result, const QString &progId) {
    const QString self = m_connection.baseService();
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
            return WireObject{o.busName(), QDBusObjectPath(o.path())};
        }
        return std::nullopt;
    });
}

} // namespace automation
