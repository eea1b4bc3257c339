// FileReplace.h - whole-file copies that never leave a half-written file under the name
// a program reads: the data goes to a new file beside the destination, is checked byte
// for byte against the source's size, synced, and only then renamed over it.
// Failures are vb::VbError (61 disk full, 70 permission denied, 53 not found, 75 other).
#pragma once

#include <QString>
#include <functional>

namespace kvstatic {

// Places where the file system can refuse; tests inject refusals at them.
enum class FileStep { CreateBeside, Write, Sync, Rename, Remove };

// Returns an errno value to make the step fail as the system would (0: go on). For
// Write, bytesSoFar is what the new file already holds: a refusal there stands for a
// short write, as on a full disk.
using FileFaultHook = std::function<int(FileStep step, const QString &path, qint64 bytesSoFar)>;
void setFileFaultHook(FileFaultHook hook);
// Asks the hook about a step (0 when there is no hook); for steps of other writers.
int injectedFault(FileStep step, const QString &path, qint64 bytesSoFar = 0);

// Copies source over destination through a new file beside destination. On any failure
// the destination is as it was and the new file is gone.
void ReplaceFileWithCopy(const QString &source, const QString &destination);

// A new, empty file of ours beside destination (same folder), with destination's
// permissions; and the rename that puts it in destination's place, synced.
QString CreateFileBeside(const QString &destination);
void RenameOver(const QString &from, const QString &to);

// Removes a file; a missing file is no failure.
void RemoveFile(const QString &path);

// The VB-style error for an errno value, naming the file.
[[noreturn]] void raiseFileError(int errnoValue, const QString &path);

} // namespace kvstatic
