/*
 * Converts values between the QVariants a program works with and the forms that travel over D-Bus.
 * toWire prepares outgoing values and fromWire restores incoming ones, while the stream operators
 * marshal the two structs used for what D-Bus has no type for: object references, and tagged
 * values for empty and dates. Callers pass in functions that translate objects, so this code knows
 * nothing of how they are kept. registerWireTypes has to run before QtDBus can marshal either
 * struct. A type outside the supported set raises TypeMismatch.
 */
#include "platform/automation/Wire.h"

#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"

#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDateTime>

// The field order makes the signature "(so)", by which fromWire recognises the struct; the reading
// operator must keep the same order.
QDBusArgument &operator<<(QDBusArgument &arg, const automation::WireObject &o) {
    arg.beginStructure();
    arg << o.bus << o.path;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, automation::WireObject &o) {
    arg.beginStructure();
    arg >> o.bus >> o.path;
    arg.endStructure();
    return arg;
}

// An int and a double, in this order, give "(id)", the other signature fromWire looks for.
QDBusArgument &operator<<(QDBusArgument &arg, const automation::WireTagged &t) {
    arg.beginStructure();
    arg << t.varType << t.value;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, automation::WireTagged &t) {
    arg.beginStructure();
    arg >> t.varType >> t.value;
    arg.endStructure();
    return arg;
}

namespace automation {

// The static's initialiser runs once, even with several threads, so repeated calls cost next to
// nothing.
void registerWireTypes() {
    static const bool once = [] {
        qDBusRegisterMetaType<WireObject>();
        qDBusRegisterMetaType<WireTagged>();
        return true;
    }();
    (void)once;
}

QVariant toWire(const QVariant &value, const ObjectToWire &objectRef) {
    if (!value.isValid())
        return QVariant::fromValue(WireTagged{});
    // Asked before the switch, which would refuse an object as an unsupported type.
    if (objectRef) {
        if (const auto ref = objectRef(value))
            return QVariant::fromValue(*ref);
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    // These all fit an int, so an unsigned 65535 stays 65535.
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UShort:
        return QVariant(value.toInt());
    // An unsigned 4000000000 is too large for an int, hence 64 bits.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
        return QVariant(value.toLongLong());
    case QMetaType::Float:
        return QVariant(double(value.toFloat()));
    // The tag keeps a date apart from a plain Double, as both travel as a double.
    case QMetaType::QDateTime:
        return QVariant::fromValue(WireTagged{WireTagged::vbDate, vb::ToOleDate(value.toDateTime())});
    case QMetaType::QDate:
        return QVariant::fromValue(WireTagged{WireTagged::vbDate, vb::ToOleDate(value.toDate())});
    default:
        vb::raise(vb::Err::TypeMismatch);
    }
}

namespace {

QVariant fromTagged(const WireTagged &t) {
    switch (t.varType) {
    case WireTagged::vbEmpty:
        return {};
    case WireTagged::vbDate:
        return vb::FromOleDate(t.value);
    default:
        vb::raise(vb::Err::TypeMismatch);
    }
}

} // namespace

QVariant fromWire(const QVariant &wire, const ObjectFromWire &objectFromWire) {
    // Unwraps by calling itself, so a variant inside a variant is resolved too.
    if (wire.typeId() == qMetaTypeId<QDBusVariant>())
        return fromWire(wire.value<QDBusVariant>().variant(), objectFromWire);
    if (wire.typeId() == qMetaTypeId<WireTagged>())
        return fromTagged(wire.value<WireTagged>());
    if (wire.typeId() == qMetaTypeId<WireObject>())
        return objectFromWire(wire.value<WireObject>());
    if (wire.typeId() == qMetaTypeId<QDBusArgument>()) {
        // Structs arrive undecoded; their signature says which one it is.
        const QDBusArgument arg = wire.value<QDBusArgument>();
        // Read before extraction, which moves the argument past the struct.
        const QString signature = arg.currentSignature();
        if (signature == QLatin1String("(so)")) {
            WireObject o;
            arg >> o;
            return objectFromWire(o);
        }
        if (signature == QLatin1String("(id)")) {
            WireTagged t;
            arg >> t;
            return fromTagged(t);
        }
        vb::raise(vb::Err::TypeMismatch);
    }
    switch (wire.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return wire;
    // Widened as in toWire, so peers that send other integer types are understood.
    case QMetaType::UChar:
    case QMetaType::UShort:
        return QVariant(wire.toInt());
    case QMetaType::UInt:
        return QVariant(wire.toLongLong());
    default:
        vb::raise(vb::Err::TypeMismatch);
    }
}

} // namespace automation
