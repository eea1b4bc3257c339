// HeapPages.h - the heap on the kernel's large pages. Opening a large design fills some
// hundreds of megabytes with small blocks; on 4 KiB pages the first touch of each page
// is a fault, and on a virtual machine those faults cost more than the opening's work.
#pragma once

#include <QByteArray>
#include <optional>

namespace win {

// The C library's tunables (GLIBC_TUNABLES) with the heap on large pages, for a system
// whose transparent_hugepage/enabled file reads thpEnabled: nothing when the tunables ask
// for them already or the system gives none ("[never]", or no such file).
std::optional<QByteArray> largeHeapPageTunables(const QByteArray &thpEnabled, const QByteArray &tunables);

// Starts the program again at once, in its own process and under its own name, with the
// tunables above when they differ from its own; else, or when the new start fails,
// returns. First thing in main, before any thread, window or file is opened: the C
// library reads its tunables when a program starts. The launchers give them already
// (tools/program-env), sparing the second load of every library; a program started
// otherwise still gets them here.
void restartWithLargeHeapPages(char **argv);

} // namespace win
