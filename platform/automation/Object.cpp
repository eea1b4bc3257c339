#include "platform/automation/Object.h"

#include "platform/automation/BusName.h"
#include "platform/automation/Errors.h"
#include "platform/automation/Wire.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <limits>

namespace automation {

struct Object::Reference {
    QDBusConnection connection;
    QString bus, path, source;
    bool owned = false;

    Reference(QDBusConnection c, QString b, QString p, QString s, bool o)
        : connection(std::move(c)), bus(std::move(b)), path(std::move(p)), source(std::move(s)), owned(o) {}

    ~Reference() {
        if (!owned || !connection.isConnected())
            return;
        // Release is sent without waiting: the bus keeps this client's messages in order,
        // so a later call of this client reaches the server after it.
        QDBusMessage release =
            QDBusMessage::createMethodCall(bus, path, kObjectInterface, QStringLiteral("Release"));
        release.setAutoStartService(false);
        connection.send(release);
    }
};

QString Object::busName() const {
    return d ? d->bus : QString();
}
QString Object::path() const {
    return d ? d->path : QString();
}
QString Object::source() const {
    return d ? d->source : QString();
}

Object Object::borrowed(const QDBusConnection &connection, const QString &bus, const QString &path,
                        const QString &source) {
    Object o;
    o.d = std::make_shared<Reference>(connection, bus, path, source, false);
    return o;
}

Object Object::owned(const QDBusConnection &connection, const QString &bus, const QString &path,
                     const QString &source) {
    Object o;
    o.d = std::make_shared<Reference>(connection, bus, path, source, true);
    return o;
}

QVariant Object::get(const QString &member, const QVariantList &args) const {
    return invoke(member, kindGet, args, false);
}

void Object::let(const QString &member, const QVariant &value, const QVariantList &args) const {
    QVariantList all = args;
    all << value;
    invoke(member, kindLet, all, false);
}

QVariant Object::call(const QString &member, const QVariantList &args) const {
    return invoke(member, kindCall, args, false);
}

QVariant Object::callModal(const QString &member, const QVariantList &args) const {
    return invoke(member, kindCall, args, true);
}

PendingCall Object::asyncGet(const QString &member, const QVariantList &args) const {
    const QDBusMessage message = invokeMessage(member, kindGet, args);
    return PendingCall(*this, member, d->connection.asyncCall(message));
}

PendingCall Object::asyncLet(const QString &member, const QVariant &value, const QVariantList &args) const {
    QVariantList all = args;
    all << value;
    const QDBusMessage message = invokeMessage(member, kindLet, all);
    return PendingCall(*this, member, d->connection.asyncCall(message));
}

QVariant PendingCall::result() const {
    // The answer is turned into values once: an object in it holds one reference of the
    // server's, released once.
    if (!m_answer->taken) {
        QDBusPendingCall call = m_answer->call;
        call.waitForFinished();
        m_answer->taken = true;
        try {
            m_answer->value = m_target.answer(call.reply());
        } catch (const vb::VbError &e) {
            m_answer->error = e;
        }
    }
    if (m_answer->error)
        throw *m_answer->error;
    return m_answer->value;
}

namespace {

std::optional<WireObject> objectToWire(const QVariant &value) {
    if (value.typeId() != qMetaTypeId<Object>())
        return std::nullopt;
    const Object o = value.value<Object>();
    if (o.isNothing())
        return WireObject::nothing();
    return WireObject{o.busName(), QDBusObjectPath(o.path())};
}

QDBusMessage waitWithEventLoop(const QDBusConnection &connection, const QDBusMessage &call) {
    // The longest timeout libdbus knows means none: a modal dialog may stay open for hours.
    QDBusPendingCall pending = connection.asyncCall(call, std::numeric_limits<int>::max());
    QDBusPendingCallWatcher watcher(pending);
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return pending.reply();
}

} // namespace

QDBusMessage Object::invokeMessage(const QString &member, int kind, const QVariantList &args) const {
    if (!d)
        vb::raise(vb::Err::ObjectNotSet);
    registerWireTypes();
    QVariantList wireArgs;
    wireArgs.reserve(args.size());
    for (const QVariant &a : args)
        wireArgs << toWire(a, objectToWire);

    QDBusMessage message =
        QDBusMessage::createMethodCall(d->bus, d->path, kObjectInterface, QStringLiteral("Invoke"));
    message << member << kind << QVariant::fromValue(wireArgs);
    // Objects are addressed by the unique name of their process: a server that has gone
    // must not be started again by a call on one of its old objects.
    message.setAutoStartService(false);
    return message;
}

QVariant Object::invoke(const QString &member, int kind, const QVariantList &args, bool modal) const {
    const QDBusMessage message = invokeMessage(member, kind, args);
    return answer(modal ? waitWithEventLoop(d->connection, message) : d->connection.call(message));
}

QVariant Object::answer(const QDBusMessage &reply) const {
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw errorFromReply(reply, d->source, false);

    const std::shared_ptr<Reference> self = d;
    return fromWire(reply.arguments().value(0), [&self](const WireObject &o) {
        if (o.isNothing())
            return QVariant::fromValue(Object());
        // The answering server counted a reference for this client on its own objects;
        // a reference to an object of a third process is only passed along.
        const bool ours = o.bus == self->bus;
        return QVariant::fromValue(
            ours ? Object::owned(self->connection, o.bus, o.path.path(), self->source)
                 : Object::borrowed(self->connection, o.bus, o.path.path(), self->source));
    });
}

namespace {

QDBusMessage createOn(const QDBusConnection &connection, const QString &bus, const QString &progId) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(bus, kFactoryPath, kFactoryInterface, QStringLiteral("CreateObject"));
    message << progId;
    return connection.call(message);
}

bool isServerEnding(const QDBusMessage &reply) {
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
           name == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// COM looked programmatic identifiers up without regard to case; bus names have case.
QString caseBlindBusName(const QDBusConnection &connection, const QString &bus) {
    QDBusConnectionInterface *bus_ = connection.interface();
    if (!bus_)
        return {};
    QStringList names = bus_->activatableServiceNames().value();
    names += bus_->registeredServiceNames().value();
    for (const QString &name : names)
        if (name != bus && name.compare(bus, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

} // namespace

Object CreateObject(const QString &progId, const QDBusConnection &connection) {
    registerWireTypes();
    QString bus = busNameForProgId(progId);
    if (!isValidBusName(bus))
        throw vb::VbError(
            vb::Err::CantCreateObject,
            QStringLiteral("ActiveX component can't create object %1 (not a programmatic identifier)")
                .arg(progId),
            progId);
    QDBusMessage reply = createOn(connection, bus, progId);
    // A server that is just ending has given up its factory: asking again reaches (or
    // starts) the next one.
    for (int attempt = 0; attempt < 5 && isServerEnding(reply); ++attempt)
        reply = createOn(connection, bus, progId);
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) {
        const QString other = caseBlindBusName(connection, bus);
        if (!other.isEmpty())
            reply = createOn(connection, other, progId);
    }
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw errorFromReply(reply, progId, true);
    const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (path.isEmpty())
        throw vb::VbError(vb::Err::CantCreateObject, {}, progId);
    // Bound to the unique name of the process that answered, not to the well-known name.
    return Object::owned(connection, reply.service(), path, progId);
}

Object toObject(const QVariant &value) {
    if (value.typeId() != qMetaTypeId<Object>())
        vb::raise(vb::Err::ObjectRequired);
    return value.value<Object>();
}

} // namespace automation
