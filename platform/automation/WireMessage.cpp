/*
 * Reads the arguments of bus calls out of libdbus messages into QVariants and builds the replies
 * to those calls. Incoming values pass through readValue, which yields the Qt types fromWire takes
 * or a placeholder that it refuses. Outgoing values pass through appendVariant, which expects what
 * toWire returned. The replies that carry values share replyWith, which creates the method return
 * and lets a lambda append to it. The readers trust the message's layout, so its signature must be
 * checked before they are called.
 */
#include "platform/automation/WireMessage.h"

#include "platform/automation/Errors.h"
#include "platform/automation/Wire.h"

#include <dbus/dbus.h>

namespace automation {

namespace {

// What fromWire refuses: an array, dictionary, path, signature or struct the wire does
// not use, or a 64-bit unsigned number.
QVariant notOnTheWire() {
    // A variant holding a null pointer has a type of its own, so it cannot be confused with Empty,
    // which arrives as the struct (0, 0).
    return QVariant::fromValue(nullptr);
}

// Serves strings and object paths alike, since libdbus hands out both as a pointer into the
// message. The QString is a copy and may outlive the message.
QString readString(DBusMessageIter *it) {
    const char *text = nullptr;
    dbus_message_iter_get_basic(it, &text);
    return textOf(text);
}

// T must have exactly the width of the D-Bus type under the iterator, because libdbus writes
// through an untyped pointer. A D-Bus boolean, for instance, fills the four bytes of a dbus_bool_t
// and would overrun a C++ bool.
template <typename T> T readBasic(DBusMessageIter *it) {
    T value{};
    dbus_message_iter_get_basic(it, &value);
    return value;
}

// One value inside a variant, as QtDBus hands it to fromWire (a nested variant is read
// through).
QVariant readValue(DBusMessageIter *it) {
    switch (dbus_message_iter_get_arg_type(it)) {
    case DBUS_TYPE_BOOLEAN:
        return QVariant(readBasic<dbus_bool_t>(it) != 0);
    case DBUS_TYPE_BYTE:
        return QVariant::fromValue(readBasic<uchar>(it));
    case DBUS_TYPE_INT16:
        return QVariant::fromValue(readBasic<qint16>(it));
    case DBUS_TYPE_UINT16:
        return QVariant::fromValue(readBasic<quint16>(it));
    case DBUS_TYPE_INT32:
        return QVariant::fromValue(readBasic<qint32>(it));
    case DBUS_TYPE_UINT32:
        return QVariant::fromValue(readBasic<quint32>(it));
    case DBUS_TYPE_INT64:
        // dbus_int64_t can be a plain long, which Qt treats as a different metatype; the cast
        // makes the variant a LongLong on every platform.
        return QVariant::fromValue(qlonglong(readBasic<dbus_int64_t>(it)));
    case DBUS_TYPE_DOUBLE:
        return QVariant(readBasic<double>(it));
    case DBUS_TYPE_STRING:
        return QVariant(readString(it));
    case DBUS_TYPE_VARIANT: {
        DBusMessageIter inner;
        dbus_message_iter_recurse(it, &inner);
        return readValue(&inner);
    }
    case DBUS_TYPE_ARRAY: {
        // The element type is checked before the block is read, because the bytes are taken as one
        // fixed-size run that only "ay" guarantees here.
        if (dbus_message_iter_get_element_type(it) != DBUS_TYPE_BYTE)
            return notOnTheWire();
        DBusMessageIter bytes;
        dbus_message_iter_recurse(it, &bytes);
        const char *data = nullptr;
        int length = 0;
        dbus_message_iter_get_fixed_array(&bytes, &data, &length);
        // Copies the bytes, since data points into the message. An empty array has length 0 and
        // gives an empty QByteArray.
        return QVariant(QByteArray(data, length));
    }
    case DBUS_TYPE_STRUCT: {
        // libdbus allocates this text for the caller, so it is copied into shape and then released
        // with dbus_free.
        char *signature = dbus_message_iter_get_signature(it);
        const QByteArray shape(signature);
        dbus_free(signature);
        DBusMessageIter field;
        dbus_message_iter_recurse(it, &field);
        // The exact match on the signature is what allows the fields to be read below without
        // checking each one's type.
        if (shape == "(so)") {
            WireObject o;
            o.bus = readString(&field);
            dbus_message_iter_next(&field);
            o.path = QDBusObjectPath(readString(&field));
            return QVariant::fromValue(o);
        }
        if (shape == "(id)") {
            WireTagged t;
            t.varType = readBasic<qint32>(&field);
            dbus_message_iter_next(&field);
            t.value = readBasic<double>(&field);
            return QVariant::fromValue(t);
        }
        return notOnTheWire();
    }
    default:
        return notOnTheWire();
    }
}

// The type is a string or an object path. libdbus wants the address of the character pointer and
// copies the text, so utf8 need only live until the call returns.
void appendString(DBusMessageIter *it, int type, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    const char *data = utf8.constData();
    dbus_message_iter_append_basic(it, type, &data);
}

template <typename T> void appendBasic(DBusMessageIter *it, int type, T value) {
    dbus_message_iter_append_basic(it, type, &value);
}

// Appends the wire value (toWire's result) as one variant.
bool appendVariant(DBusMessageIter *it, const QVariant &wire) {
    // A variant must declare its content's signature when it is opened, and exactly one value of
    // that signature must follow before it is closed.
    const auto open = [it](const char *signature, DBusMessageIter *inner) {
        dbus_message_iter_open_container(it, DBUS_TYPE_VARIANT, signature, inner);
    };
    DBusMessageIter v;
    // The ids of the two wire structs are assigned when the types are registered, so they are
    // compared here instead of being case labels in the switch below.
    if (wire.typeId() == qMetaTypeId<WireObject>()) {
        const WireObject o = wire.value<WireObject>();
        open("(so)", &v);
        DBusMessageIter s;
        // A struct is opened without a signature because libdbus derives it from the fields;
        // variants and arrays must state theirs.
        dbus_message_iter_open_container(&v, DBUS_TYPE_STRUCT, nullptr, &s);
        appendString(&s, DBUS_TYPE_STRING, o.bus);
        appendString(&s, DBUS_TYPE_OBJECT_PATH, o.path.path());
        dbus_message_iter_close_container(&v, &s);
    } else if (wire.typeId() == qMetaTypeId<WireTagged>()) {
        const WireTagged t = wire.value<WireTagged>();
        open("(id)", &v);
        DBusMessageIter s;
        dbus_message_iter_open_container(&v, DBUS_TYPE_STRUCT, nullptr, &s);
        appendBasic<dbus_int32_t>(&s, DBUS_TYPE_INT32, t.varType);
        appendBasic<double>(&s, DBUS_TYPE_DOUBLE, t.value);
        dbus_message_iter_close_container(&v, &s);
    } else {
        switch (wire.typeId()) {
        case QMetaType::Bool:
            open("b", &v);
            appendBasic<dbus_bool_t>(&v, DBUS_TYPE_BOOLEAN, wire.toBool());
            break;
        case QMetaType::Short:
            open("n", &v);
            appendBasic<dbus_int16_t>(&v, DBUS_TYPE_INT16, wire.value<qint16>());
            break;
        case QMetaType::Int:
            open("i", &v);
            appendBasic<dbus_int32_t>(&v, DBUS_TYPE_INT32, wire.toInt());
            break;
        case QMetaType::LongLong:
            open("x", &v);
            appendBasic<dbus_int64_t>(&v, DBUS_TYPE_INT64, wire.toLongLong());
            break;
        case QMetaType::Double:
            open("d", &v);
            appendBasic<double>(&v, DBUS_TYPE_DOUBLE, wire.toDouble());
            break;
        case QMetaType::QString:
            open("s", &v);
            appendString(&v, DBUS_TYPE_STRING, wire.toString());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = wire.toByteArray();
            open("ay", &v);
            DBusMessageIter a;
            dbus_message_iter_open_container(&v, DBUS_TYPE_ARRAY, "y", &a);
            const char *data = bytes.constData();
            dbus_message_iter_append_fixed_array(&a, DBUS_TYPE_BYTE, &data, int(bytes.size()));
            dbus_message_iter_close_container(&v, &a);
            break;
        }
        default:
            // No container has been opened on this path, so the variant is not left half written
            // and nothing needs closing.
            return false;
        }
    }
    dbus_message_iter_close_container(it, &v);
    return true;
}

} // namespace

QString textOf(const char *text) {
    return QString::fromUtf8(text ? text : "");
}

InvokeArguments readInvoke(DBusMessage *call) {
    InvokeArguments invoke;
    DBusMessageIter it;
    dbus_message_iter_init(call, &it);
    invoke.member = readString(&it);
    dbus_message_iter_next(&it);
    invoke.kind = readBasic<dbus_int32_t>(&it);
    dbus_message_iter_next(&it);
    DBusMessageIter args;
    dbus_message_iter_recurse(&it, &args);
    // The type reads as invalid past the last element, and at once for an empty array, so a call
    // without arguments leaves args empty. Each element is itself a variant, which readValue
    // unwraps.
    while (dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_INVALID) {
        invoke.args << readValue(&args);
        dbus_message_iter_next(&args);
    }
    return invoke;
}

QString readFirstString(DBusMessage *call) {
    DBusMessageIter it;
    dbus_message_iter_init(call, &it);
    return readString(&it);
}

BusMessage replyTo(DBusMessage *call) {
    return adoptMessage(dbus_message_new_method_return(call));
}

namespace {

// An answer whose values `append` writes.
template <typename Append> BusMessage replyWith(DBusMessage *call, Append append) {
    BusMessage reply = replyTo(call);
    DBusMessageIter it;
    dbus_message_iter_init_append(reply.get(), &it);
    append(&it);
    return reply;
}

} // namespace

// An unsupported value raises from inside the lambda, so no reply is returned and the caller can
// still answer the call with errorTo.
BusMessage replyWithVariant(DBusMessage *call, const QVariant &wire) {
    return replyWith(call, [&wire](DBusMessageIter *it) {
        if (!appendVariant(it, wire))
            vb::raise(vb::Err::TypeMismatch);
    });
}

BusMessage replyWithString(DBusMessage *call, const QString &text) {
    return replyWith(call, [&text](DBusMessageIter *it) { appendString(it, DBUS_TYPE_STRING, text); });
}

BusMessage replyWithPath(DBusMessage *call, const QString &path) {
    return replyWith(call, [&path](DBusMessageIter *it) { appendString(it, DBUS_TYPE_OBJECT_PATH, path); });
}

// Opening and closing the array without entries still gives the reply a body of type a{sv}, which
// differs from a reply with no body.
BusMessage replyWithEmptyMap(DBusMessage *call) {
    return replyWith(call, [](DBusMessageIter *it) {
        DBusMessageIter map;
        dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "{sv}", &map);
        dbus_message_iter_close_container(it, &map);
    });
}

BusMessage errorTo(DBusMessage *call, const QString &name, const QString &text) {
    return adoptMessage(dbus_message_new_error(call, name.toUtf8().constData(), text.toUtf8().constData()));
}

BusMessage errorTo(DBusMessage *call, const vb::VbError &error) {
    // An error name holds no sign: a negative number travels as an automation error.
    const int number = error.number() >= 0 ? error.number() : int(vb::Err::Automation);
    // Error 438, for example, becomes the prefix followed by 438. When a negative number is
    // replaced, the description still carries the original text.
    return errorTo(call, QString::fromLatin1(kErrorNamePrefix) + QString::number(number),
                   error.description());
}

} // namespace automation
