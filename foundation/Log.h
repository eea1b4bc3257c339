// Log.h - the two log levels every procedure of the suite writes to: trace lines
// (level 1) and messages (level 3), through the common library's log.
#pragma once

#include <QString>
#include <functional>

namespace kv {

// "Trace: " + text at level 1, unless text equals the previous trace text without
// regard to case (so an empty text at start writes nothing). The DXF server writes
// its title, " debugging msg: " and every non-empty text instead.
void LogTrace(const QString &text);
// Whether a trace line would reach anyone (a log writer, or the common library at
// verbosity 1), so that a caller can skip building a costly trace text.
bool TraceWanted();
// "Message: " + text at level 3 with its own memory of the previous text; the DXF
// server writes its title, " critical condition: " and every non-empty text.
void LogMessage(const QString &text);

// One line as it stands at a level, without prefix or repeat check (the severe-error
// report writes its lines so).
void LogUnprefixed(int level, const QString &line);

// Where finished lines go; by default the common library's log. Tests catch lines
// here. An empty writer puts the common library back; the previous one is returned.
using LogWriter = std::function<void(int level, const QString &line)>;
LogWriter setLogWriter(LogWriter writer);

// Forgets the previous texts of both levels, as at start.
void resetLogMemory();

} // namespace kv
