// ReaderOutput.h - the reader process's side of the protocol: frames collected and written
// to the parent's pipe, and the failure that ends a run.
#pragma once

#include "platform/dao/sources/ReaderProtocol.h"

#include <string>

namespace dao::reader {

class ReaderOutput {
public:
    explicit ReaderOutput(int fd) : m_fd(fd) {}
    ~ReaderOutput() { flush(); }

    FrameBuilder &frames() { return m_frames; }
    // Called after each finished frame; writes out when enough has gathered.
    void frameDone();
    void flush();

    // A failure frame, the end, and the exit with ExitFailure.
    [[noreturn]] void fail(int jetNumber, const std::string &text);
    // The end frame; the run succeeded.
    void end();

private:
    int m_fd;
    FrameBuilder m_frames;
};

// Days since 1899-12-30 (an OLE date's whole part) of a day of the Gregorian calendar.
double oleDay(int year, int month, int day);

// The engine's DataType numbers that the readers report.
enum DataType : uint8_t {
    TypeBoolean = 1,
    TypeByte = 2,
    TypeInteger = 3,
    TypeLong = 4,
    TypeCurrency = 5,
    TypeSingle = 6,
    TypeDouble = 7,
    TypeDate = 8,
    TypeBinary = 9,
    TypeText = 10,
    TypeLongBinary = 11,
    TypeMemo = 12,
};

// The engine's error numbers the readers report.
constexpr int JetUnrecognized = 3343, JetDamaged = 3049;

// Each writes its frames and the end frame, or fails; the result is the exit status.
int listAccess(const char *path, ReaderOutput &out);                  // every table, no records
int readAccessTable(const char *path, long index, ReaderOutput &out); // one table and its records
// Every sheet and its records; findDates false leaves the dates to FreeXL, as the tests
// compare.
int readExcel(const char *path, bool findDates, ReaderOutput &out);

} // namespace dao::reader
