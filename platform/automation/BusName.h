// BusName.h - how a programmatic identifier ("KVSplash.Splash") becomes the session-bus
// name that its server owns and that its activation file is named after.
#pragma once

#include <QString>

namespace automation {

// The bus name of a programmatic identifier. Identifiers of the suite are already valid
// bus names and map to themselves, case kept ("KVSplash.Splash", "KVDesign.design3",
// "KVDXFImport.DXF"). Otherwise every character outside [A-Za-z0-9_-] becomes "_", an
// element that is empty or starts with a digit gets a leading "_", and an identifier of
// one element gets ".Application" appended. An empty or over-long identifier (more than
// 255 characters once mapped) gives the empty text, which no server can own.
// The CMake helper kv_automation_server names the activation files the same way.
QString busNameForProgId(const QString &progId);

// True when the text is a valid well-known bus name (not a unique ":1.5" name).
bool isValidBusName(const QString &name);

} // namespace automation
