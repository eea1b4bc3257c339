// Wire.h - how Variants travel on the bus. Each argument and result is one D-Bus
// variant: Booleans, Integers (n), Longs (i), 64-bit numbers (x), Doubles (d; a Single
// travels as a Double), Strings (s) and byte arrays (ay) as themselves; the values D-Bus
// has no type for as the struct (id) of their variant type and a number: Empty (0, 0)
// and a date (7, its OLE day number); an object as the struct (so): the unique bus name
// of the process it lives in and its object path, Nothing being ("", "/").
#pragma once

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace automation {

inline constexpr char kFactoryInterface[] = "org.kavolent.Automation.Factory";
inline constexpr char kObjectInterface[] = "org.kavolent.Automation.Object";
inline constexpr char kFactoryPath[] = "/";

// What an Invoke asks for (the values of COM's dispatch flags).
enum InvokeKind : int { kindCall = 1, kindGet = 2, kindLet = 4 };

struct WireObject {
    QString bus;
    QDBusObjectPath path;
    bool isNothing() const { return bus.isEmpty(); }
    static WireObject nothing() { return {QString(), QDBusObjectPath(QStringLiteral("/"))}; }
};

struct WireTagged {
    enum VarType : qint32 { vbEmpty = 0, vbDate = 7 };
    qint32 varType = vbEmpty;
    double value = 0;
};

// Registers the wire structs with QtDBus; safe to call often.
void registerWireTypes();

// Turns a value into its wire form. Objects are turned into references by `objectRef`,
// which returns std::nullopt for a value that is not an object it knows; any other type
// the wire cannot carry is error 13 (Type mismatch).
using ObjectToWire = std::function<std::optional<WireObject>(const QVariant &)>;
QVariant toWire(const QVariant &value, const ObjectToWire &objectRef);

// Turns one received wire value back into a Variant; object references go through
// `objectFromWire`. Values of a shape the wire does not use are error 13.
using ObjectFromWire = std::function<QVariant(const WireObject &)>;
QVariant fromWire(const QVariant &wire, const ObjectFromWire &objectFromWire);

} // namespace automation

QDBusArgument &operator<<(QDBusArgument &arg, const automation::WireObject &o);
const QDBusArgument &operator>>(const QDBusArgument &arg, automation::WireObject &o);
QDBusArgument &operator<<(QDBusArgument &arg, const automation::WireTagged &t);
const QDBusArgument &operator>>(const QDBusArgument &arg, automation::WireTagged &t);

Q_DECLARE_METATYPE(automation::WireObject)
Q_DECLARE_METATYPE(automation::WireTagged)
