// Log.h - the log file KVDESIGN.LOG in the Windows folder, shared by every program of
// the suite.
//
// Levels: 1 trace, 2 error messages, 3 critical problems (the foundation's "Message:"
// lines). The verbosity level (1 to 3, default 3) is the lowest level written: 1 writes
// everything, 2 levels 2 and 3, 3 only level 3. Each line is one append of
//   2026-12-14 09:30:05.123 <title> [<identifier>] <process id> L<level> <text>
// so lines of several programs never interleave; line breaks inside a text continue
// on indented lines. Past 4 MiB the log moves to KVDESIGN.OLD and a new one starts.
// Logging never fails towards the caller.
#pragma once

#include <QString>

namespace kvcomm {

void KVSetVerbosityLevel(int level); // clamped to 1..3
int KVGetVerbosityLevel();

// reserved is 0 in every call and ignored.
void KVLogAppError(int level, int reserved, const QString &text);

QString KVLogFilePath();

} // namespace kvcomm
