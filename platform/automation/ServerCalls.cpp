// ServerCalls.cpp - the calls that every object on the bus answers (introspection, the
// peer's ping, properties) and the errors for paths, interfaces and methods a server has
// not, worded as QtDBus worded them, so that peers see the same answers as before.
#include "platform/automation/Server.h"

#include "platform/automation/Wire.h"
#include "platform/automation/WireMessage.h"

#include <dbus/dbus.h>

namespace automation {

namespace {

// Interface names that answerCall compares with the one in the call. They must match the names in
// the XML below, since a peer calls what introspection told it about.
constexpr char kIntrospectable[] = "org.freedesktop.DBus.Introspectable";
constexpr char kPeer[] = "org.freedesktop.DBus.Peer";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
// Parent of the exported objects, written without a trailing slash; introspection counts on that
// when it cuts child names out of full paths.
constexpr char kObjectsPath[] = "/objects";

// The XML that introspection answers with, as QtDBus wrote it for these interfaces.
constexpr char kIntrospectionHead[] =
    "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
    "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n";
// Has to agree with answerCall, which accepts CreateObject only with the signature "s", the one
// string argument declared here.
constexpr char kFactoryXml[] = "  <interface name=\"org.kavolent.Automation.Factory\">\n"
                               "    <method name=\"CreateObject\">\n"
                               "      <arg type=\"o\" direction=\"out\"/>\n"
                               "      <arg name=\"progId\" type=\"s\" direction=\"in\"/>\n"
                               "    </method>\n"
                               "  </interface>\n";
// The in arguments s, i and av, put together in this order, give the "siav" that answerCall
// demands for Invoke. Change one and the other must follow, or peers that build calls from this
// XML are refused.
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
// Listed for the factory and for each object although neither has properties, because
// answerProperties still answers these methods.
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
// Goes into the answer for every path that exists, including "/objects", which has no interface of
// its own.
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

} // namespace

// Decides by elimination, and the order of the tests matters: peer calls first, then whether the
// path exists, then introspection, then whether the path has an object of its own, and only then
// properties and the object's own methods. Each refusal returns at once, so a later test may rely
// on the earlier ones; for instance, the last block knows that the factory or the export is there.
void Server::answerCall(DBusMessage *call) {
    const QString path = textOf(dbus_message_get_path(call));
    const QString interface = textOf(dbus_message_get_interface(call));
    const QString member = textOf(dbus_message_get_member(call));
    const QString signature = textOf(dbus_message_get_signature(call));
    // Errors go through send too, so a caller that asked for no reply gets no error either.
    const auto fail = [this, call](const char *name, const QString &text) {
        send(call, errorTo(call, QLatin1String(name), text));
    };
    // An empty interface is worded differently: Foo called on "/" with a string and no interface
    // gives "No such method 'Foo' in any interface at object path '/' (signature 's')". All four
    // texts go into one arg call, so a "%2" inside a member name is not taken for a placeholder.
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
        // Only the member name counts here; arguments are not looked at. A Ping sent without an
        // interface does not get here and ends as an unknown method or path.
        if (member == QLatin1String("Ping")) {
            send(call, replyTo(call));
        } else if (member == QLatin1String("GetMachineId")) {
            // libdbus allocates this string and leaves it to the caller to free, so it is freed
            // with dbus_free after the reply has been built from it.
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
    // D-Bus lets a caller leave the interface out, so the member name alone is enough. This comes
    // before the check for an object of its own, because "/objects" must be browsable for a peer
    // to find the objects below it.
    if ((interface.isEmpty() || interface == QLatin1String(kIntrospectable)) &&
        member == QLatin1String("Introspect")) {
        send(call, replyWithString(call, introspection(path)));
        return;
    }
    const bool factory = path == QLatin1String(kFactoryPath);
    const QLatin1String own(factory ? kFactoryInterface : kObjectInterface);
    // True for "/objects", and for "/" when the factory is no longer served but objects are still
    // held.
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
    // Introspect itself was answered above, so only an unknown member gets here. Without this test
    // the next one would report the interface as unknown, though introspection lists it.
    if (interface == QLatin1String(kIntrospectable)) {
        noSuchMethod(interface);
        return;
    }
    // An empty interface passes and is matched by member name alone.
    if (!interface.isEmpty() && interface != own) {
        fail(DBUS_ERROR_UNKNOWN_INTERFACE,
             QStringLiteral("No such interface '%1' at object path '%2'").arg(interface, path));
        return;
    }
    // The signature is part of the match, so createObject and invoke are entered only with
    // arguments of the expected types. Invoke takes the member name, its kind and an array of
    // variants.
    if (factory && member == QLatin1String("CreateObject") && signature == QLatin1String("s")) {
        createObject(call);
    } else if (!factory && member == QLatin1String("Invoke") && signature == QLatin1String("siav")) {
        invoke(path, call);
    } else if (!factory && member == QLatin1String("Release") && signature.isEmpty()) {
        // The release runs before the reply, so a client that has its answer knows the release was
        // handled. The sender's unique name says whose reference is meant; the answer is the same
        // whether or not that client held one.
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
    // A right name with wrong arguments counts as an unknown method: Get with the signature "s"
    // fails all three tests.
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
    // All three accepted signatures start with a string, the interface name.
    const QString ofInterface = readFirstString(call);
    // GetAll with an empty name gives the empty map, and Set with an empty name reports the
    // property as missing. Everything else, including any Get, reports the interface as missing.
    if (getAll && ofInterface.isEmpty()) {
        send(call, replyWithEmptyMap(call));
    } else if (set && ofInterface.isEmpty()) {
        // Both pointers refer to memory inside the message and must not be freed. The new value,
        // the third argument, is left unread because no property can take it.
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
    // With the factory given up and one object still held, "/" goes on existing, so that a peer
    // can walk down to the object.
    if (path == QLatin1String(kFactoryPath))
        return m_factoryServed || !m_exports.isEmpty();
    if (path == QLatin1String(kObjectsPath))
        return !m_exports.isEmpty();
    return m_exports.contains(path);
}

// Expects a path that pathExists accepted; it reports no error itself. Interfaces are written
// first, child nodes after them.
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
        // QHash iterates in no fixed order, so the names are sorted to give the same answer each
        // time. The cut skips the 8 characters of "/objects" and the slash: "/objects/7" becomes
        // "7".
        QStringList children;
        for (auto it = m_exports.cbegin(); it != m_exports.cend(); ++it)
            children << it.key().mid(int(qstrlen(kObjectsPath)) + 1);
        children.sort();
        for (const QString &child : std::as_const(children))
            xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(child);
    }
    return xml + QLatin1String("</node>\n");
}

} // namespace automation
