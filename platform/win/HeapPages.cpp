// HeapPages.cpp - the heap on the kernel's large pages.
#include "platform/win/HeapPages.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

constexpr char kHeapOnLargePages[] = "glibc.malloc.hugetlb=1";

QByteArray readSmallFile(const char *path) {
    QByteArray text;
    if (std::FILE *file = std::fopen(path, "r")) {
        char buffer[256];
        const size_t read = std::fread(buffer, 1, sizeof buffer, file);
        text = QByteArray(buffer, qsizetype(read));
        std::fclose(file);
    }
    return text;
}

// The file to start the program from again: the one /proc/self/exe links to, so that
// the new process keeps the program's name (the kernel names a process after the file it
// was started from, and a start through the link is named "exe"). The link itself where
// that path no longer holds the running file: deleted, or replaced by an update since
// the start, when the link reads "PATH (deleted)".
QByteArray restartFile() {
    constexpr char kSelf[] = "/proc/self/exe";
    char target[PATH_MAX];
    const ssize_t length = readlink(kSelf, target, sizeof target);
    if (length <= 0 || size_t(length) >= sizeof target)
        return kSelf;
    const QByteArray path(target, qsizetype(length));
    struct stat atPath = {}, running = {};
    if (stat(path.constData(), &atPath) != 0 || stat(kSelf, &running) != 0 ||
        atPath.st_dev != running.st_dev || atPath.st_ino != running.st_ino)
        return kSelf;
    return path;
}

} // namespace

std::optional<QByteArray> largeHeapPageTunables(const QByteArray &thpEnabled, const QByteArray &tunables) {
    // "always" backs only whole aligned 2 MiB ranges, which a heap grown in small steps
    // seldom offers; the tunable grows it in such ranges and asks for them.
    const bool given = thpEnabled.contains("[always]") || thpEnabled.contains("[madvise]");
    if (!given || tunables.contains("glibc.malloc.hugetlb"))
        return std::nullopt;
    return tunables.isEmpty() ? QByteArray(kHeapOnLargePages) : tunables + ':' + kHeapOnLargePages;
}

void restartWithLargeHeapPages(char **argv) {
    const char *own = std::getenv("GLIBC_TUNABLES");
    const QByteArray before = own ? QByteArray(own) : QByteArray();
    const std::optional<QByteArray> wanted =
        largeHeapPageTunables(readSmallFile("/sys/kernel/mm/transparent_hugepage/enabled"), before);
    if (!wanted)
        return;
    // The started program finds the tunable among its own and goes on, so it starts once.
    setenv("GLIBC_TUNABLES", wanted->constData(), 1);
    execv(restartFile().constData(), argv);
    if (own)
        setenv("GLIBC_TUNABLES", before.constData(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
}

} // namespace win
