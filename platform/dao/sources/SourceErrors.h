// SourceErrors.h - the engine errors of the source readers: the engine's number and text
// naming the file, followed by the reader's own words on what it found.
#pragma once

#include <QString>

namespace dao {

[[noreturn]] void raiseMissingSource(const QString &path);                          // 3024
[[noreturn]] void raiseUnreadableSource(const QString &path);                       // 3051
[[noreturn]] void raiseUnrecognizedSource(const QString &path, const QString &why); // 3343
[[noreturn]] void raiseDamagedSource(const QString &path, const QString &where);    // 3049
[[noreturn]] void raiseNoSuchSourceTable(const QString &table);                     // 3078
[[noreturn]] void raiseUnknownSourceType(const QString &connect);                   // 3170

} // namespace dao
