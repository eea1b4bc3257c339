// WireMessage.h - the server's messages in libdbus's form: the arguments of a call read
// into the values fromWire takes (Wire.h), and answers and errors written back. What the
// wire does not use reads as a value fromWire refuses with error 13.
#pragma once

#include "platform/automation/BusConnection.h"
#include "platform/vb/VbError.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace automation {

// A text of a message in libdbus's form (UTF-8; none reads as empty).
QString textOf(const char *text);

// The arguments of Invoke (signature "siav"); call only on a message of that signature.
struct InvokeArguments {
    QString member;
    int kind = 0;
    QVariantList args;
};
InvokeArguments readInvoke(DBusMessage *call);
// The first argument of a call whose signature begins with "s".
QString readFirstString(DBusMessage *call);

// Answers to a call. An answer with a value that the wire does not carry raises error 13.
BusMessage replyTo(DBusMessage *call);
BusMessage replyWithVariant(DBusMessage *call, const QVariant &wire);
BusMessage replyWithString(DBusMessage *call, const QString &text);
BusMessage replyWithPath(DBusMessage *call, const QString &path);
BusMessage replyWithEmptyMap(DBusMessage *call);
BusMessage errorTo(DBusMessage *call, const QString &name, const QString &text);
// The error carrying a VB error's number and description (Errors.h).
BusMessage errorTo(DBusMessage *call, const vb::VbError &error);

} // namespace automation
