// FaultPoints.h - the one place where tests make the system fail on purpose: a full
// disk, a refused rename, a disk failing under a change, a process killed in the middle
// of a save, a helper process that crashes or hangs. The code asks faultAt() at each
// point; the answer comes from an object file that only test programs link
// (testing/Faults.cpp). The shipped programs link none: the weak reference below stays
// empty there, and every point answers 0.
#pragma once

#include <QString>

namespace win::faults {

enum class Point {
    // A file replaced through a new file beside it (FileReplace.h); the answer is an
    // errno value that makes the step fail as the system would.
    CreateBeside, // path: the file to be replaced
    Write,        // path: the new file; amount: the bytes it already holds
    Sync,         // path: the new file
    Rename,       // path: the file to be replaced
    Remove,       // path: the file to be removed
    // A database copied into the new file (SafeSave.h).
    CopyStep,      // after each step of the copy; amount: the pages copied so far
    CopyPageLimit, // the answer, when not 0, limits the new file's pages (a full disk)
    // A port of a design sheet letting go of its media; not 0 fails the write.
    MediaEndWrite, // amount: the port
    // A port of a design sheet taking a new media; not 0 fails the write.
    MediaJoinWrite, // amount: the port
    // After each device of a device merge; amount: the devices merged so far (a test
    // may end the process there).
    MergeProgress,
    // A check of a whole database file (SoundnessCheck.h) about to read its pages, on the
    // check's thread, its read lock taken and the file's first page read; path: the file
    // (a test may change the file there, as another program would).
    CheckPages,
    // A helper process just given its work: started (GuardedRun.h), or handed a request
    // (ServingHelper.h); path: the program, amount: its process id. The answer, when not
    // 0, is a signal sent to it: one that ends it for a crash, SIGSTOP for a hang.
    HelperStarted,
    // A picture file from outside about to be opened by its name, and just opened; path:
    // the file (a test may give the name another file there, as another program would).
    PictureFileOpening,
    PictureFileOpened,
    // The room free in a folder; path: the folder. The answer, when not 0, is the room in KB.
    FolderFreeRoom,
};

// Defined by the tests' object file only.
[[gnu::weak]] int injected(Point point, const QString &path, qint64 amount);

// What a test injects at a point: 0 for nothing.
inline int faultAt(Point point, const QString &path = {}, qint64 amount = 0) {
    return injected ? injected(point, path, amount) : 0;
}

} // namespace win::faults
