// Errors.h - automation errors as they travel: a server's error reply carries the VB
// error number in its D-Bus error name, and a client turns every failure of a call
// (an error reply, a server that is gone, a bus that is not there) into a vb::VbError.
#pragma once

#include "platform/vb/VbError.h"

#include <QDBusMessage>
#include <QString>

namespace automation {

// Creation fails with vb::Err::CantCreateObject (429: no server, start failed); a call to
// an object whose server has gone fails with vb::Err::ServerUnavailable (462).

inline constexpr char kErrorNamePrefix[] = "org.kavolent.Automation.Error.E";

// The error that a failed reply stands for. `source` becomes the error's source (the
// programmatic identifier of the class the object came from). While `creating`, a
// server that cannot be found or started is error 429; afterwards a server that has
// gone is error 462.
vb::VbError errorFromReply(const QDBusMessage &reply, const QString &source, bool creating);

} // namespace automation
