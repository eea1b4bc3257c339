/*
 * Gathers protocol frames in one buffer and writes them to the parent in batches of about 64 KiB.
 * Each finished frame passes through frameDone, which flushes once the limit is reached; the
 * destructor sends the rest. A failure flushes for itself and ends the process.
 */
#include "platform/dao/sources/reader/ReaderOutput.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace dao::reader {

namespace {

constexpr size_t FlushAt = 1 << 16;

// Days from 1970-01-01 of a Gregorian date (H. Hinnant's days_from_civil).
long daysFromCivil(long y, long m, long d) {
    // Years are counted from March, so a leap day falls at the year's end.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

// For example, 1900-01-01 gives 2, and days before 1899-12-30 are negative.
double oleDay(int year, int month, int day) {
    return static_cast<double>(daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30));
}

void ReaderOutput::frameDone() {
    m_frames.endFrame();
    if (m_frames.bytes().size() >= FlushAt)
        flush();
}

void ReaderOutput::flush() {
    const std::string &bytes = m_frames.bytes();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            _exit(ExitFailure); // the parent has gone
        done += static_cast<size_t>(n);
    }
    m_frames.clear();
}

void ReaderOutput::fail(int jetNumber, const std::string &text) {
    m_frames.begin(TagFailure);
    m_frames.u16(static_cast<uint16_t>(jetNumber));
    m_frames.text(text);
    frameDone();
    end();
    // _exit runs no destructors, so the buffer must be written out here.
    flush();
    _exit(ExitFailure);
}

void ReaderOutput::end() {
    m_frames.begin(TagEnd);
    frameDone();
}

} // namespace dao::reader
