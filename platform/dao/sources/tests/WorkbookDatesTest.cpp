// WorkbookDatesTest.cpp - the reader's own reading of a workbook's date cells: every date,
// time and moment reads as FreeXL alone reads it, and each day number gives the day that
// FreeXL counts to.
#include "platform/dao/sources/reader/WorkbookDates.h"
#include "platform/dao/sources/ReaderProcess.h"
#include "platform/dao/sources/tests/BiffWriter.h"
#include "platform/dao/sources/tests/PutLittleEndian.h"
#include "platform/dao/sources/tests/SourceFixture.h"

#include <QProcess>
#include <cmath>
#include <cstring>
#include <functional>

using namespace sourcetest;
using dao::reader::DateCell;
using dao::reader::DateKind;

namespace {

// A BIFF record: type and body length, 16 bits each, then the body. The length leaves out these
// four bytes, which matters where sheet positions are added up below.
QByteArray record(quint16 type, const QByteArray &body) {
    QByteArray r(4, '\0');
    put16(r, 0, type);
    put16(r, 2, static_cast<quint16>(body.size()));
    return r + body;
}

// put16 overwrites bytes in place; this returns a new two-byte piece, so that record bodies can be
// joined with +.
QByteArray u16(quint16 v) {
    QByteArray b(2, '\0');
    put16(b, 0, v);
    return b;
}

QByteArray u32(quint32 v) {
    QByteArray b(4, '\0');
    put32(b, 0, v);
    return b;
}

// Copies the bytes as they lie in memory, which is the file's order on a little-endian machine.
QByteArray real(double v) {
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}

// An RK value: a whole number (shifted, flag 2) or a real's upper 32 bits (flag 0).
QByteArray rkWhole(qint32 v) {
    // The value has to fit in 30 bits, as the two lowest carry the flags: 59 becomes 59 * 4 + 2 =
    // 238. The cast comes first so that the shift works on an unsigned number.
    return u32(static_cast<quint32>(v) << 2 | 2);
}
// Only 18 bits of the fraction survive, so the cell may hold another value than the one given:
// 36526.999999 becomes 36526.875. That does no harm here, as both readers are compared on the same
// stored bytes.
QByteArray rkReal(double v) {
    quint64 bits = 0;
    std::memcpy(&bits, &v, 8);
    return u32(static_cast<quint32>(bits >> 32) & 0xfffffffc);
}

// A workbook part by part, in either version: cell formats of every date kind FreeXL
// knows (built-in numbers and custom format texts), and cells of each record kind FreeXL
// reads numbers from, with days around the ones its counting treats apart.
QByteArray datesWorkbook(bool biff8, bool from1904) {
    // A BIFF8 text has a 16-bit length and a flag byte, 0 for one byte per character; the other
    // version has just a one-byte length. The texts passed in are plain ASCII, so bytes and
    // characters agree.
    const auto text = [&](const QByteArray &t) {
        return biff8 ? u16(static_cast<quint16>(t.size())) + QByteArray(1, '\0') + t
                     : QByteArray(1, static_cast<char>(t.size())) + t;
    };
    const auto bof = [&](quint16 type) {
        return record(0x0809, u16(biff8 ? 0x0600 : 0x0500) + u16(type) + u16(0x0dbb) + u16(1994) +
                                  QByteArray(biff8 ? 8 : 0, '\0'));
    };
    QByteArray globals = bof(0x0005) + record(0x0042, u16(biff8 ? 1200 : 1252));
    if (from1904)
        globals += record(0x0022, u16(1));
    globals += record(0x041e, u16(164) + text("yyyy-mm-dd"));
    globals += record(0x041e, u16(165) + text("d/m/yy h:mm"));
    globals += record(0x041e, u16(166) + text("mm:ss"));
    globals += record(0x041e, u16(167) + text("0.00"));
    globals += record(0x041e, u16(164) + text("0")); // a second text for a number: the first counts
    // The cell formats are written in this order, and each cell below uses its column number as
    // its format index. Column 1 is therefore always built-in format 14 and column 10 the custom
    // "0.00". The tests look up cells by these columns, so a change in the order changes what they
    // check.
    const quint16 formats[] = {0, 14, 17, 18, 22, 45, 47, 164, 165, 166, 167};
    const int xfs = int(std::size(formats));
    for (quint16 f : formats)
        globals += record(0x00e0, u16(0) + u16(f) + u16(1) + QByteArray(biff8 ? 14 : 10, '\0'));

    // Includes a time without a day (0.25), the days around 60, which the count takes as 29
    // February 1900, days near the end of February 2100, and values outside any sensible range,
    // one negative and one huge.
    const double days[] = {0,        0.25,  1,       59,        60,    61,  366.5, 1462, 36526.999999,
                           44927.75, 73108, 73109.5, 2958465.5, -3.75, 1e10};
    QByteArray sheet = bof(0x0010);
    // One row of headings, three rows for each of the 15 days and one row of overwritten cells: 47
    // rows, so the last has index 46, which the first test relies on.
    const int rows = 1 + 3 * int(std::size(days)) + 1;
    sheet += biff8 ? record(0x0200, u32(0) + u32(rows) + u16(0) + u16(xfs) + u16(0))
                   : record(0x0200, u16(0) + u16(rows) + u16(0) + u16(xfs) + u16(0));
    const auto place = [](int row, int column) {
        return u16(static_cast<quint16>(row)) + u16(static_cast<quint16>(column));
    };
    // Headings of every format, so that a date heading's text is read too.
    for (int c = 0; c < xfs; ++c)
        sheet += record(0x0203, place(0, c) + u16(static_cast<quint16>(c)) + real(40000.5 + c));
    int row = 1;
    for (double d : days) {
        for (int c = 0; c < xfs; ++c)
            sheet += record(0x0203, place(row, c) + u16(static_cast<quint16>(c)) + real(d));
        // The second row of a day holds the same values as RK cells. Only whole days below 1e8 go
        // in as whole numbers; 1e10 is whole too, but would overflow the qint32 and so goes in as
        // a real.
        for (int c = 0; c < xfs; ++c)
            sheet += record(0x027e,
                            place(row + 1, c) + u16(static_cast<quint16>(c)) +
                                (d == std::floor(d) && std::fabs(d) < 1e8 ? rkWhole(qint32(d)) : rkReal(d)));
        // The third row is a single record for all columns: row and first column, then a format
        // index and an RK value for each cell, and the last column at the end.
        QByteArray many = place(row + 2, 0);
        for (int c = 0; c < xfs; ++c)
            many += u16(static_cast<quint16>(c)) + rkReal(d);
        sheet += record(0x00bd, many + u16(static_cast<quint16>(xfs - 1)));
        row += 3;
    }
    // A date cell written over by text, and a text cell by a date.
    sheet += record(0x0203, place(row, 1) + u16(1) + real(5000));
    // The order of the records is the point: the later one for a place wins. Column 1 must end as
    // text and no longer count as a date, column 2 must end as a date.
    sheet += record(0x0204, place(row, 1) + u16(0) + text("over"));
    sheet += record(0x0204, place(row, 2) + u16(0) + text("under"));
    sheet += record(0x0203, place(row, 2) + u16(1) + real(5000));
    sheet += record(0x000a, {});

    const QByteArray name = "Dates";
    // The sheet's entry in the globals holds the sheet's position in the stream, so the entry's
    // own size must be known before it is written: 4 bytes of record header, 4 of position, 2 zero
    // bytes and the name with its length bytes. The 4 added below are the empty closing record. In
    // BIFF8 that is 17 + 4, so the sheet starts 21 bytes after the globals written so far.
    const int listSize = 4 + 6 + int(biff8 ? name.size() + 2 : name.size() + 1);
    const quint32 sheetAt = static_cast<quint32>(globals.size() + listSize + 4);
    globals += record(0x0085, u32(sheetAt) + QByteArray(2, '\0') +
                                  (biff8 ? QByteArray(1, char(name.size())) + QByteArray(1, '\0') + name
                                         : QByteArray(1, char(name.size())) + name));
    globals += record(0x000a, {});
    return compoundFile(globals + sheet, biff8 ? QStringLiteral("Workbook") : QStringLiteral("Book"));
}

// What the reader process writes for a workbook.
QByteArray readerOutput(const QString &mode, const QString &path) {
    // A timeout or an exit code other than 0 marks the test as failed but does not stop it; the
    // caller still gets whatever output there was.
    QProcess process;
    process.start(dao::sourceReaderProgram(), {"excel", mode, path});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// How the reader process ends on a workbook, and what it writes.
struct ReaderRun {
    int exitStatus;
    QByteArray output;
    bool operator==(const ReaderRun &) const = default;
};

ReaderRun runReader(const QString &mode, const QString &path) {
    QProcess process;
    process.start(dao::sourceReaderProgram(), {"excel", mode, path});
    EXPECT_TRUE(process.waitForFinished(60000));
    // Qt gives no valid exit code after a crash, so -1 stands for it and two crashed runs compare
    // as equal. Unlike readerOutput, a failed run is a result here and not a test failure.
    const int status = process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode();
    return {status, process.readAllStandardOutput()};
}

std::vector<unsigned char> bytesOf(const QByteArray &file) {
    return std::vector<unsigned char>(file.cbegin(), file.cend());
}

class WorkbookDatesTest : public SourceTest {};

TEST_F(WorkbookDatesTest, TheReaderGivesEveryDateAsFreeXLDoes) {
    for (bool from1904 : {false, true}) {
        SCOPED_TRACE(from1904 ? "from 1904" : "from 1900");
        const QByteArray file = datesWorkbook(true, from1904);
        const dao::reader::WorkbookDates dates(bytesOf(file));
        // Without this the comparison of outputs below would prove little: a workbook whose dates
        // are not found is left to FreeXL, and both modes would then agree anyway.
        ASSERT_TRUE(dates.found()) << "the reader finds the date cells itself";
        // Arguments are sheet, row and column. The assertion ends the test before the next lines
        // follow a null pointer.
        ASSERT_NE(dates.cell(0, 1, 1), nullptr);
        EXPECT_EQ(dates.cell(0, 1, 1)->kind, DateKind::Date);
        EXPECT_EQ(dates.cell(0, 1, 1)->from1904, from1904);
        EXPECT_EQ(dates.cell(0, 1, 0), nullptr) << "a plain number";
        EXPECT_EQ(dates.cell(0, 1, 10), nullptr) << "a custom format of no date";
        EXPECT_EQ(dates.cell(0, 46, 1), nullptr) << "a date written over by text";
        EXPECT_NE(dates.cell(0, 46, 2), nullptr) << "a date written over a text";
        const QString path = write(QStringLiteral("dates-%1.xls").arg(from1904), file);
        EXPECT_EQ(readerOutput("all", path), readerOutput("freexl", path));
    }
}

TEST_F(WorkbookDatesTest, AWorkbookOfTheWriterReadsItsDatesTheSameWay) {
    // The two days of the second sheet lie on either side of a 29 February that the calendar
    // lacks, in 1900 and in 2100, but that the day count includes.
    const QList<BiffSheet> sheets = {
        {"One", {{"Day", "Moment"}, {QDate(1999, 2, 15), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))}}},
        {"Two", {{"Day"}, {QDate(1900, 2, 28)}, {QDate(2100, 3, 1)}}},
    };
    // Nothing is asserted about found() here, since BIFF5 workbooks are left to FreeXL; for them
    // the comparison covers that path.
    for (bool biff8 : {false, true}) {
        SCOPED_TRACE(biff8 ? "BIFF8" : "BIFF5");
        BiffOptions options;
        options.biff8 = biff8;
        const QString path =
            write(QStringLiteral("writer-%1.xls").arg(biff8), biff5Workbook(sheets, options));
        EXPECT_EQ(readerOutput("all", path), readerOutput("freexl", path));
    }
}

TEST_F(WorkbookDatesTest, DaysCountAsFreeXLCountsThemOneByOne) {
    for (bool from1904 : {false, true}) {
        SCOPED_TRACE(from1904 ? "from 1904" : "from 1900");
        int y = from1904 ? 1904 : 1900, m = 1, d = from1904 ? 2 : 1;
        // Past 2400: every fourth year is a leap year here, 1900, 2100 and 2200 too.
        for (int count = 0; count < 200000; ++count) {
            // Numbers 0 and 1 both give the starting day, so the calendar moves on only from 2.
            // Counting from 1900, 59 is 28 February, 60 is 29 February and 61 is 1 March.
            if (count >= 2) {
                const int last = m == 2                                    ? (y % 4 == 0 ? 29 : 28)
                                 : (m == 4 || m == 6 || m == 9 || m == 11) ? 30
                                                                           : 31;
                if (d == last) {
                    d = 1;
                    m = m == 12 ? 1 : m + 1;
                    // The month has already moved on, so 1 here means December has just ended.
                    y += m == 1 ? 1 : 0;
                } else {
                    ++d;
                }
            }
            char expected[32];
            std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", y, m, d);
            // Each day is asked for twice, as a whole number and as a real with three quarters of
            // a day added; the time of day must not shift the date.
            const DateCell cell{DateKind::Date, from1904};
            ASSERT_EQ(dao::reader::dateText(cell, true, count, 0), expected) << count;
            ASSERT_EQ(dao::reader::dateText(cell, false, 0, count + 0.75), expected) << count;
        }
    }
}

TEST_F(WorkbookDatesTest, FilesItCannotFollowAreLeftToFreeXL) {
    QByteArray file = datesWorkbook(true, false);
    // Each case damages a fresh copy. A compound file's header takes 512 bytes, so a cut at 300
    // falls inside it. The stream name is stored as UTF-16, hence the NULs in the search text, and
    // its replacement has the same length so that nothing else in the file moves.
    struct Case {
        const char *what;
        std::function<void(QByteArray &)> damage;
    } cases[] = {
        {"an Excel 5.0 workbook", [](QByteArray &f) { f = datesWorkbook(false, false); }},
        {"no compound file", [](QByteArray &f) { f[0] = 'x'; }},
        {"cut in its header", [](QByteArray &f) { f.truncate(300); }},
        {"cut in its stream", [](QByteArray &f) { f.truncate(f.size() - 600); }},
        {"a stream of another name",
         [](QByteArray &f) { f.replace(QByteArray("W\0o\0r\0k", 7), QByteArray("X\0o\0r\0k", 7)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = file;
        c.damage(damaged);
        EXPECT_FALSE(dao::reader::WorkbookDates(bytesOf(damaged)).found());
    }
}

TEST_F(WorkbookDatesTest, AStreamLongerThanTheFileIsLeftToFreeXL) {
    // The workbook's directory entry gives its stream a length of nearly 4 GB.
    QByteArray file = datesWorkbook(true, false);
    // The directory entry starts with the stream's name in UTF-16, so the place of the name is the
    // place of the entry, and the stream's length lies 120 bytes into it. The assertion keeps a
    // failed search, -1, from becoming a write at a wrong offset.
    const qsizetype entry = file.indexOf(QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
    ASSERT_GE(entry, 0);
    put32(file, int(entry + 120), 0xfffffff0);
    EXPECT_FALSE(dao::reader::WorkbookDates(bytesOf(file)).found());
    const QString path = write(QStringLiteral("long.xls"), file);
    // Neither run has to succeed. What counts is that both end alike, with the same status and the
    // same output.
    const ReaderRun own = runReader("all", path), freexl = runReader("freexl", path);
    EXPECT_EQ(own.exitStatus, freexl.exitStatus);
    EXPECT_EQ(own.output, freexl.output);
}

} // namespace
