// The calls that any peer of a server may make at the bus's level, answered as QtDBus
// answered them (introspection, the peer's ping, properties, unknown paths, interfaces and
// methods), and a server that answers from its one thread.
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "platform/automation/tests/Helpers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <gtest/gtest.h>

using automation::CreateObject;
using automation::Object;
using namespace automationtest;

namespace {

constexpr char kIntrospectable[] = "org.freedesktop.DBus.Introspectable";
constexpr char kPeer[] = "org.freedesktop.DBus.Peer";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
constexpr char kObject[] = "org.kavolent.Automation.Object";
constexpr char kFactory[] = "org.kavolent.Automation.Factory";

// Sends a bare D-Bus message past the Object class. Only the bus name is taken from o; path,
// interface and member are free, so calls can be made that Object would not make. A null interface
// becomes a null QString, which leaves the interface out of the message.
QDBusMessage callOn(const Object &o, const QString &path, const char *interface, const char *member,
                    const QVariantList &args = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(o.busName(), path, QString::fromLatin1(interface),
                                                       QString::fromLatin1(member));
    call.setArguments(args);
    // Blocks until the answer is there. Errors come back as a message of type ErrorMessage instead
    // of being raised, so the caller can check their name and text.
    return QDBusConnection::sessionBus().call(call);
}

} // namespace

TEST(ServerCalls, PeersGetTheAnswersOfTheBusLevel) {
    // Must live through the whole loop: most rows use its path, and the server would end with its
    // last object.
    const Object walker = CreateObject(kWalker);
    // A path such as /objects/5; the row for the folder expects its last part, here 5, as a node
    // name.
    const QString object = walker.path();
    const QVariantList noArgs;
    // Error texts are compared whole, while replies need only contain inAnswer. An empty inAnswer
    // is contained in any text, so the rows for pings, the machine id and all properties check
    // just that a reply came. The row with the wrong signature sends a text and a number, "si",
    // where Invoke also wants an array of variants, "av"; such a call counts as an unknown method.
    // The last row adds that list and wraps it with fromValue, so that it stays one argument.
    const struct {
        const char *what;
        QString path;
        const char *interface;
        const char *member;
        QVariantList args;
        const char *error; // nullptr: a reply
        QString inAnswer;  // in the reply's first value or the error's text
    } cases[] = {
        {"the factory's introspection", "/", kIntrospectable, "Introspect", noArgs, nullptr,
         "<interface name=\"org.kavolent.Automation.Factory\">\n    <method name=\"CreateObject\">\n"
         "      <arg type=\"o\" direction=\"out\"/>\n      <arg name=\"progId\" type=\"s\" "
         "direction=\"in\"/>"},
        {"the factory lists the objects below it", "/", kIntrospectable, "Introspect", noArgs, nullptr,
         "  <node name=\"objects\"/>\n</node>\n"},
        {"the objects' folder lists them", "/objects", kIntrospectable, "Introspect", noArgs, nullptr,
         QStringLiteral("<node name=\"%1\"/>").arg(object.section('/', -1))},
        {"an object's introspection", object, nullptr, "Introspect", noArgs, nullptr,
         "    <method name=\"Invoke\">\n      <arg type=\"v\" direction=\"out\"/>\n"
         "      <arg name=\"member\" type=\"s\" direction=\"in\"/>\n"
         "      <arg name=\"kind\" type=\"i\" direction=\"in\"/>\n"
         "      <arg name=\"args\" type=\"av\" direction=\"in\"/>\n    </method>\n"
         "    <method name=\"Release\">\n    </method>"},
        {"a ping", object, kPeer, "Ping", noArgs, nullptr, ""},
        {"a ping on any path", "/nowhere", kPeer, "Ping", noArgs, nullptr, ""},
        {"the machine", "/", kPeer, "GetMachineId", noArgs, nullptr, ""},
        {"an unknown call of the peer", "/", kPeer, "Pong", noArgs,
         "org.freedesktop.DBus.Error.UnknownMethod",
         "Unknown method invoked on org.freedesktop.DBus.Peer interface"},
        {"all properties", object, kProperties, "GetAll", {QString()}, nullptr, ""},
        {"the properties of an interface",
         object,
         kProperties,
         "GetAll",
         {QString::fromLatin1(kObject)},
         "org.freedesktop.DBus.Error.UnknownInterface",
         QStringLiteral("Interface org.kavolent.Automation.Object was not found in object %1").arg(object)},
        {"a property",
         "/",
         kProperties,
         "Get",
         {QString::fromLatin1(kFactory), QStringLiteral("x")},
         "org.freedesktop.DBus.Error.UnknownInterface",
         "Interface org.kavolent.Automation.Factory was not found in object /"},
        {"a property set",
         object,
         kProperties,
         "Set",
         {QString(), QStringLiteral("Name"), QVariant::fromValue(QDBusVariant(1))},
         "org.freedesktop.DBus.Error.UnknownProperty",
         QStringLiteral("Property Name was not found in object %1").arg(object)},
        {"an object never handed out", "/objects/999", kObject, "Release", noArgs,
         "org.freedesktop.DBus.Error.UnknownObject", "No such object path '/objects/999'"},
        {"a path below an object", object + "/x", kIntrospectable, "Introspect", noArgs,
         "org.freedesktop.DBus.Error.UnknownObject",
         QStringLiteral("No such object path '%1/x'").arg(object)},
        {"the objects' folder has no members", "/objects", kObject, "Release", noArgs,
         "org.freedesktop.DBus.Error.UnknownInterface",
         "No such interface 'org.kavolent.Automation.Object' at object path '/objects'"},
        {"an interface the object has not",
         object,
         kFactory,
         "CreateObject",
         {kWalker},
         "org.freedesktop.DBus.Error.UnknownInterface",
         QStringLiteral("No such interface 'org.kavolent.Automation.Factory' at object path '%1'")
             .arg(object)},
        {"a method the object has not", object, kObject, "Delete", noArgs,
         "org.freedesktop.DBus.Error.UnknownMethod",
         QStringLiteral(
             "No such method 'Delete' in interface 'org.kavolent.Automation.Object' at object path "
             "'%1' (signature '')")
             .arg(object)},
        {"a method of any interface", object, nullptr, "Delete", noArgs,
         "org.freedesktop.DBus.Error.UnknownMethod",
         QStringLiteral("No such method 'Delete' in any interface at object path '%1' (signature '')")
             .arg(object)},
        {"a call of the wrong signature",
         object,
         kObject,
         "Invoke",
         {QStringLiteral("ID"), 2},
         "org.freedesktop.DBus.Error.UnknownMethod",
         QStringLiteral(
             "No such method 'Invoke' in interface 'org.kavolent.Automation.Object' at object path "
             "'%1' (signature 'si')")
             .arg(object)},
        {"a creation without a class", "/", kFactory, "CreateObject", noArgs,
         "org.freedesktop.DBus.Error.UnknownMethod",
         "No such method 'CreateObject' in interface 'org.kavolent.Automation.Factory' at object path '/' "
         "(signature '')"},
        {"a creation through no interface",
         "/",
         nullptr,
         "CreateObject",
         {QStringLiteral("KVNo.Such")},
         "org.kavolent.Automation.Error.E429",
         "ActiveX component can't create object KVNo.Such (not served here)"},
        {"a member through no interface",
         object,
         nullptr,
         "Invoke",
         {QStringLiteral("ID"), 2, QVariant::fromValue(QVariantList())},
         nullptr,
         ""},
    };
    // The rows run in order against one server and one walker, so each also shows that the refused
    // calls before it did no harm to the object.
    for (const auto &c : cases) {
        // Adds the row's description to a failure, since all rows fail at the same source lines.
        SCOPED_TRACE(c.what);
        const QDBusMessage answer = callOn(walker, c.path, c.interface, c.member, c.args);
        if (c.error) {
            // An ASSERT leaves the whole test and not just this row, as name and text mean nothing
            // when the answer is not an error.
            ASSERT_EQ(answer.type(), QDBusMessage::ErrorMessage);
            EXPECT_EQ(answer.errorName(), QString::fromLatin1(c.error));
            EXPECT_EQ(answer.errorMessage(), c.inAnswer);
            // An error message has no reply value, so the checks below do not apply to it.
            continue;
        }
        ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
        // value(0) gives an invalid variant when the reply has no arguments, as with a ping, and
        // toString() turns that into an empty text where an index would fail.
        const QString value = answer.arguments().value(0).toString();
        EXPECT_TRUE(value.contains(c.inAnswer)) << value.toStdString();
    }
    // A Release of the wrong path, a Delete and a malformed Invoke have gone before; the walker
    // must have survived them all.
    EXPECT_EQ(walker.get("ID").isValid(), true) << "the server still serves";
}

TEST(ServerCalls, TheServerAnswersFromItsOneThread) {
    const Object walker = CreateObject(kWalker);
    // Twenty calls give a server that starts threads for its work the chance to do so before the
    // count is read.
    for (int n = 0; n < 20; ++n)
        walker.let("CallerName", QStringLiteral("client %1").arg(n));
    // The number is the server's own count for its process, so a helper thread, for the bus
    // connection for instance, would raise it above 1.
    EXPECT_EQ(walker.get("ThreadCount").toInt(), 1);
}

// Error numbers travel within the D-Bus error name, as in the E429 row above, and such a name may
// not contain a minus sign. A number below zero therefore needs another way to the client.
TEST(ServerCalls, AnErrorNumberBelowZeroStillAnswers) {
    const Object walker = CreateObject(kWalker);
    QString text;
    // The caller sees the general automation error instead of -5.
    EXPECT_EQ(errorOf([&] { walker.call("Fail", {-5}); }, &text), vb::Err::Automation);
    // The text still arrives unchanged, so the original number can be read from it.
    EXPECT_EQ(text, "Failure -5 on request");
}
