/*
 * Reads the process's memory from two sources that need not agree: the kernel's figures under
 * /proc/self for the resident set and its peak, and the C library's own count for the heap.
 */
#include "testing/ProcessMemory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <malloc.h>

namespace kvtest {

namespace {

// A field of /proc/self/status given in kilobytes, in megabytes; 0 where it cannot be read.
double statusMegabytes(const QByteArray &field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A blank line still holds its newline, so an empty one means the end. A line "VmRSS: 2048 kB"
    // is cut to "2048 kB", and its first word gives 2048 / 1024 = 2.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

} // namespace

double residentMegabytes() {
    return statusMegabytes(QByteArrayLiteral("VmRSS:"));
}

double residentMegabytesAfterRelease() {
    // Before the trim, so that what these objects free can go back too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    return residentMegabytes();
}

double heapMegabytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    // Blocks mapped on their own are counted only in hblkhd, not in uordblks.
    return double(info.uordblks + info.hblkhd) / (1024 * 1024);
}

double peakResidentMegabytes() {
    return statusMegabytes(QByteArrayLiteral("VmHWM:"));
}

bool resetPeakResident() {
    // 5 resets the peak resident set (proc(5), clear_refs).
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

} // namespace kvtest
