// HeapPages.cpp - the heap on the kernel's large pages.
#include "platform/win/HeapPages.h"

#include <cstdio>
#include <cstdlib>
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
    execv("/proc/self/exe", argv);
    if (own)
        setenv("GLIBC_TUNABLES", before.constData(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
}

} // namespace win
