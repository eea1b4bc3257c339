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

vb::VbError asVbError(const std::exception &e) {
    if (const auto *vbError = dynamic_cast<const vb::VbError *>(&e))
        return *vbError;
    return vb::VbError(vb::Err::Automation,
                       QStringLiteral("Automation error: %1").arg(QString::fromLocal8Bit(e.what())));
}

// The bus's signal that a client has left it.
QString clientLeavingRule(const QString &client) {
    return QStringLiteral("type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                          "member='NameOwnerChanged',arg0='%1'")
        .arg(client);
}

} // namespace

// --- the calls ---

namespace {

constexpr char kIntrospectable[] = "org.freedesktop.DBus.Introspectable";
constexpr char kPeer[] = "org.freedesktop.DBus.Peer";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
constexpr char kObjectsPath[] = "/objects";

// The XML that introspection answers with, as QtDBus wrote it for these interfaces.
constexpr char kIntrospectionHead[] =
    "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
    "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n";
constexpr char kFactoryXml[] = "  <interface name=\"org.kavolent.Automation.Factory\">\n"
                               "    <method name=\"CreateObject\">\n"
                               "      <arg type=\"o\" direction=\"out\"/>\n"
                               "      <arg name=\"progId\" type=\"s\" direction=\"in\"/>\n"
                               "    </method>\n"
                               "  </interface>\n";
constexpr char kObjectXml[] = "  <interface name=\"org.kavolent.Automation.Object\">\n"
                              "    <method name=\"Invoke\">\n"
                              "      <arg type=\"v\" direction=\"out\"/>\n"
                              "      <arg name=\"member\" type=\"s\" direction=\"in\"/>\n"
                              "      <arg name=\"kind\" type=\"i\" direction=\"in\"/>\n"
                              "      <arg name=\"args\" type=\"av\" direction=\"in\"/>\n"
                              "    </method>\n"
                              "    <method name=\"Release\">\n"
                              "    </method>\n"
                              "  </interface>\n";
constexpr char kPropertiesXml[] =
    "  <interface name=\"org.freedesktop.DBus.Properties\">\n"
    "    <method name=\"Get\">\n"
    "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"property_name\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"value\" type=\"v\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Set\">\n"
    "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"property_name\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"value\" type=\"v\" direction=\"in\"/>\n"
    "    </method>\n"
    "    <method name=\"GetAll\">\n"
    "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"values\" type=\"a{sv}\" direction=\"out\"/>\n"
    "      <annotation name=\"org.qtproject.QtDBus.QtTypeName.Out0\" value=\"QVariantMap\"/>\n"
    "    </method>\n"
    "    <signal name=\"PropertiesChanged\">\n"
    "      <arg name=\"interface_name\" type=\"s\" direction=\"out\"/>\n"
    "      <arg name=\"changed_properties\" type=\"a{sv}\" direction=\"out\"/>\n"
    "      <annotation name=\"org.qtproject.QtDBus.QtTypeName.Out1\" value=\"QVariantMap\"/>\n"
    "      <arg name=\"invalidated_properties\" type=\"as\" direction=\"out\"/>\n"
    "    </signal>\n"
    "  </interface>\n";
constexpr char kStandardXml[] = "  <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
                                "    <method name=\"Introspect\">\n"
                                "      <arg name=\"xml_data\" type=\"s\" direction=\"out\"/>\n"
                                "    </method>\n"
                                "  </interface>\n"
                                "  <interface name=\"org.freedesktop.DBus.Peer\">\n"
                                "    <method name=\"Ping\"/>\n"
                                "    <method name=\"GetMachineId\">\n"
                                "      <arg name=\"machine_uuid\" type=\"s\" direction=\"out\"/>\n"
                                "    </method>\n"
                                "  </interface>\n";

QString textOf(const char *text) {
    return QString::fromUtf8(text ? text : "");
}

} // namespace

void Server::send(DBusMessage *call, const BusMessage &answer) {
    if (!dbus_message_get_no_reply(call))
        m_bus.send(answer);
}

void Server::handle(const BusMessage &message) {
    DBusMessage *m = message.get();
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

void Server::answerCall(DBusMessage *call) {
    const QString path = textOf(dbus_message_get_path(call));
    const QString interface = textOf(dbus_message_get_interface(call));
    const QString member = textOf(dbus_message_get_member(call));
    const QString signature = textOf(dbus_message_get_signature(call));
    const auto fail = [this, call](const char *name, const QString &text) {
        send(call, errorTo(call, QLatin1String(name), text));
    };
    const auto noSuchMethod = [&](const QString &in) {
        fail(DBUS_ERROR_UNKNOWN_METHOD,
             QStringLiteral("No such method '%1' in %2 at object path '%3' (signature '%4')")
                 .arg(member,
                      in.isEmpty() ? QStringLiteral("any interface")
                                   : QStringLiteral("interface '%1'").arg(in),
                      path, signature));
    };
    // The peer's calls are answered on any path, the others on the paths that exist.
    if (interface == QLatin1String(kPeer)) {
        if (member == QLatin1String("Ping")) {
            send(call, replyTo(call));
        } else if (member == QLatin1String("GetMachineId")) {
            char *id = dbus_get_local_machine_id();
            send(call, replyWithString(call, textOf(id)));
            dbus_free(id);
        } else {
            fail(DBUS_ERROR_UNKNOWN_METHOD,
                 QStringLiteral("Unknown method invoked on %1 interface").arg(interface));
        }
        return;
    }
    if (!pathExists(path)) {
        fail(DBUS_ERROR_UNKNOWN_OBJECT, QStringLiteral("No such object path '%1'").arg(path));
        return;
    }
    if ((interface.isEmpty() || interface == QLatin1String(kIntrospectable)) &&
        member == QLatin1String("Introspect")) {
        send(call, replyWithString(call, introspection(path)));
        return;
    }
    const bool factory = path == QLatin1String(kFactoryPath);
    const QLatin1String own(factory ? kFactoryInterface : kObjectInterface);
    if (!(factory ? m_factoryServed : m_exports.contains(path))) {
        // A path with objects below it and none of its own.
        if (interface.isEmpty())
            noSuchMethod(interface);
        else
            fail(DBUS_ERROR_UNKNOWN_INTERFACE,
                 QStringLiteral("No such interface '%1' at object path '%2'").arg(interface, path));
        return;
    }
    if (interface == QLatin1String(kProperties)) {
        answerProperties(path, member, signature, call);
        return;
    }
    if (interface == QLatin1String(kIntrospectable)) {
        noSuchMethod(interface);
        return;
    }
    if (!interface.isEmpty() && interface != own) {
        fail(DBUS_ERROR_UNKNOWN_INTERFACE,
             QStringLiteral("No such interface '%1' at object path '%2'").arg(interface, path));
        return;
    }
    if (factory && member == QLatin1String("CreateObject") && signature == QLatin1String("s")) {
        createObject(call);
    } else if (!factory && member == QLatin1String("Invoke") && signature == QLatin1String("siav")) {
        invoke(path, call);
    } else if (!factory && member == QLatin1String("Release") && signature.isEmpty()) {
        release(textOf(dbus_message_get_sender(call)), path);
        send(call, replyTo(call));
    } else {
        noSuchMethod(interface);
    }
}

// These objects have no properties: all of them is an empty list, any one of them is an
// error.
void Server::answerProperties(const QString &path, const QString &member, const QString &signature,
                              DBusMessage *call) {
    const bool getAll = member == QLatin1String("GetAll") && signature == QLatin1String("s");
    const bool get = member == QLatin1String("Get") && signature == QLatin1String("ss");
    const bool set = member == QLatin1String("Set") && signature == QLatin1String("ssv");
    if (!getAll && !get && !set) {
        send(call, errorTo(call, QLatin1String(DBUS_ERROR_UNKNOWN_METHOD),
                           QStringLiteral(
                               "No such method '%1' in interface '%2' at object path '%3' (signature '%4')")
                               .arg(member, QLatin1String(kProperties), path, signature)));
        return;
    }
    const QString ofInterface = readFirstString(call);
    if (getAll && ofInterface.isEmpty()) {
        send(call, replyWithEmptyMap(call));
    } else if (set && ofInterface.isEmpty()) {
        const char *in = nullptr, *property = nullptr;
        dbus_message_get_args(call, nullptr, DBUS_TYPE_STRING, &in, DBUS_TYPE_STRING, &property,
                              DBUS_TYPE_INVALID);
        send(call,
             errorTo(call, QLatin1String(DBUS_ERROR_UNKNOWN_PROPERTY),
                     QStringLiteral("Property %1 was not found in object %2").arg(textOf(property), path)));
    } else {
        send(call, errorTo(call, QLatin1String(DBUS_ERROR_UNKNOWN_INTERFACE),
                           QStringLiteral("Interface %1 was not found in object %2").arg(ofInterface, path)));
    }
}

// "/" while it serves the factory or any object lies below it, "/objects" while any
// object is exported, and each exported object.
bool Server::pathExists(const QString &path) const {
    if (path == QLatin1String(kFactoryPath))
        return m_factoryServed || !m_exports.isEmpty();
    if (path == QLatin1String(kObjectsPath))
        return !m_exports.isEmpty();
    return m_exports.contains(path);
}

QString Server::introspection(const QString &path) const {
    QString xml = QLatin1String(kIntrospectionHead);
    if (path == QLatin1String(kFactoryPath) && m_factoryServed)
        xml += QLatin1String(kFactoryXml) + QLatin1String(kPropertiesXml);
    else if (m_exports.contains(path))
        xml += QLatin1String(kObjectXml) + QLatin1String(kPropertiesXml);
    xml += QLatin1String(kStandardXml);
    if (path == QLatin1String(kFactoryPath) && !m_exports.isEmpty()) {
        xml += QLatin1String("  <node name=\"objects\"/>\n");
    } else if (path == QLatin1String(kObjectsPath)) {
        QStringList children;
        for (auto it = m_exports.cbegin(); it != m_exports.cend(); ++it)
            children << it.key().mid(int(qstrlen(kObjectsPath)) + 1);
        children.sort();
        for (const QString &child : std::as_const(children))
            xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(child);
    }
    return xml + QLatin1String("</node>\n");
}

void Server::createObject(DBusMessage *call) {
    const QString progId = readFirstString(call);
    try {
        send(call, replyWithPath(call, createFor(textOf(dbus_message_get_sender(call)), progId)));
    } catch (const std::exception &e) {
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
        if (!holds(client, path))
            vb::raise(vb::Err::Automation,
                      QStringLiteral("Automation error: the caller holds no reference to this object"));
        const auto it = m_exports.constFind(path);
        const MemberRun run(*this, it->object);
        const DispatchPtr &object = run.object();
        const QString progId = it->progId;
        const InvokeArguments invoked = readInvoke(message);
        const QVariantList values = argumentsFromWire(client, invoked.args);

        if (invoked.kind == kindCall && object->isModal(invoked.member)) {
            // Answered later: the call is kept until then.
            const BusMessage call = adoptMessage(dbus_message_ref(message));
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
            try {
                object->invokeModal(invoked.member, values, reply);
            } catch (const std::exception &e) {
                reply.fail(asVbError(e));
            }
            return;
        }
        const QVariant result = object->invoke(invoked.member, invoked.kind, values);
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
    m_server.m_endAfterRun.erase(ended);
    m_object.reset();
    m_server.terminate(std::move(object));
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
    return referenceFor(client, object, m_progIds.value(progId.toLower()));
}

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
    if (--it->references[client] <= 0)
        it->references.remove(client);
    if (it->references.isEmpty())
        unexport(path);
}

void Server::clientLeft(const QString &client) {
    if (m_clients.remove(client))
        m_bus.removeMatch(clientLeavingRule(client));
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
            return WireObject{o.busName(), QDBusObjectPath(o.path())};
        }
        return std::nullopt;
    });
}

} // namespace automation
