// ExcelReader.cpp - the worksheets of an Excel 5.0 to 2003 workbook through FreeXL, in the
// reader process: a worksheet's first row names its fields (an empty or repeated heading
// becomes "F" and the column number), the rows below are its records. FreeXL reads every
// cell when it opens a workbook, so one run gives every sheet with its records. The
// workbook's date cells are found here first (WorkbookDates.h), so that FreeXL reads a
// copy without date formats and the dates' texts are made here.
#include "platform/dao/sources/reader/ReaderOutput.h"
#include "platform/dao/sources/reader/WorkbookDates.h"

#include <cstdio>
#include <fcntl.h>
#include <freexl.h>
#include <memory>
#include <optional>
#include <string>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dao::reader {

namespace {

// A cell's value: the kind of the protocol, a number (dates as OLE day numbers) or text.
struct Cell {
    ValueKind kind = KindNull;
    double number = 0;
    std::string text;
};

std::string numberText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as an OLE date.
bool parseDate(const char *text, int type, double *value) {
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
    const bool ok = type == FREEXL_CELL_DATE ? std::sscanf(text, "%d-%d-%d", &y, &mo, &d) == 3
                    : type == FREEXL_CELL_DATETIME
                        ? std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6
                        : std::sscanf(text, "%d:%d:%d", &h, &mi, &s) == 3;
    if (!ok || mo < 1 || mo > 12 || d < 1 || d > 31)
        return false;
    const double day = oleDay(y, mo, d), time = (h * 3600 + mi * 60 + s) / 86400.0;
    *value = day >= 0 ? day + time : day - time;
    return true;
}

// A date cell's text, read as FreeXL's own date cells are.
void dateCell(const char *text, int type, Cell &c) {
    if (text && parseDate(text, type, &c.number))
        c.kind = KindDate;
    if (text)
        c.text = text;
}

// The workbook being read: FreeXL's handle, and the date cells found before it read them.
struct Book {
    const void *handle = nullptr;
    std::optional<WorkbookDates> dates;
    unsigned sheet = 0; // the worksheet selected
    Book() = default;
    Book(const Book &) = delete;
    Book &operator=(const Book &) = delete;
    ~Book() { freexl_close(handle); }
};

Cell cell(const Book &book, unsigned row, unsigned short column) {
    FreeXL_CellValue v;
    Cell c;
    if (freexl_get_cell_value(book.handle, row, column, &v) != FREEXL_OK)
        return c;
    const bool number = v.type == FREEXL_CELL_INT || v.type == FREEXL_CELL_DOUBLE;
    if (const DateCell *date = number && book.dates ? book.dates->cell(book.sheet, row, column) : nullptr) {
        const bool whole = v.type == FREEXL_CELL_INT;
        const std::string text =
            dateText(*date, whole, whole ? v.value.int_value : 0, whole ? 0.0 : v.value.double_value);
        const int type = date->kind == DateKind::Date       ? FREEXL_CELL_DATE
                         : date->kind == DateKind::DateTime ? FREEXL_CELL_DATETIME
                                                            : FREEXL_CELL_TIME;
        dateCell(text.c_str(), type, c);
        return c;
    }
    switch (v.type) {
    case FREEXL_CELL_INT:
        c.kind = KindNumber;
        c.number = v.value.int_value;
        break;
    case FREEXL_CELL_DOUBLE:
        c.kind = KindNumber;
        c.number = v.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        if (v.value.text_value && *v.value.text_value) {
            c.kind = KindText;
            c.text = v.value.text_value;
        }
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        dateCell(v.value.text_value, v.type, c);
        break;
    default:
        break;
    }
    return c;
}

// The whole file, or nothing when it cannot be read (FreeXL then says why).
std::vector<unsigned char> fileBytes(const char *path) {
    std::vector<unsigned char> bytes;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0)
        return bytes;
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        bytes.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        bytes.resize(done);
    }
    ::close(fd);
    return bytes;
}

// FreeXL opens the copy without date formats from a file in memory, by its name under /proc.
int openCopy(const std::vector<unsigned char> &copy, const void **handle) {
    const int fd = memfd_create("workbook", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    size_t done = 0;
    while (done < copy.size()) {
        const ssize_t n = ::write(fd, copy.data() + done, copy.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    const int rc =
        done == copy.size() ? freexl_open(("/proc/self/fd/" + std::to_string(fd)).c_str(), handle) : -1;
    ::close(fd); // FreeXL holds a handle of its own
    return rc;
}

void open(const char *path, Book &book, bool findDates, ReaderOutput &out) {
    int rc = -1;
    if (findDates) {
        book.dates.emplace(fileBytes(path));
        if (book.dates->found())
            rc = openCopy(book.dates->copy(), &book.handle);
        if (rc != FREEXL_OK) {
            freexl_close(book.handle);
            book.handle = nullptr;
            book.dates.reset();
            rc = -1;
        }
    }
    if (rc == -1)
        rc = freexl_open(path, &book.handle);
    if (rc == FREEXL_INVALID_CFBF_HEADER || rc == FREEXL_CFBF_INVALID_SIGNATURE ||
        rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
        out.fail(JetUnrecognized,
                 "The Excel reader finds no workbook in the file (FreeXL error " + std::to_string(rc) + ").");
    if (rc != FREEXL_OK)
        out.fail(JetDamaged,
                 "The Excel reader stopped on the file (FreeXL error " + std::to_string(rc) + ").");
    unsigned info = 0;
    if (freexl_get_info(book.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        out.fail(JetDamaged, "The workbook is protected by a password.");
}

struct Sheet {
    unsigned rows = 0;
    unsigned short columns = 0;
};

// Selects sheet `index` and writes its table frame: headings from the first row, each
// field's type from its first value below.
Sheet describe(Book &book, unsigned short index, ReaderOutput &out) {
    const void *workbook = book.handle;
    book.sheet = index;
    Sheet sheet;
    const char *name = nullptr;
    if (freexl_get_worksheet_name(workbook, index, &name) != FREEXL_OK ||
        freexl_select_active_worksheet(workbook, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(workbook, &sheet.rows, &sheet.columns) != FREEXL_OK)
        out.fail(JetDamaged, "Worksheet " + std::to_string(index + 1) + " cannot be read.");
    FrameBuilder &f = out.frames();
    f.begin(TagTable);
    f.text(name ? name : "");
    f.u32(0);
    f.u32(sheet.rows > 0 ? sheet.rows - 1 : 0);
    const unsigned short fields = sheet.rows > 0 ? sheet.columns : 0;
    f.u16(fields);
    std::vector<std::string> headings;
    for (unsigned short c = 0; c < fields; ++c) {
        const Cell heading = cell(book, 0, c);
        std::string text = heading.kind == KindNumber ? numberText(heading.number) : heading.text;
        for (const std::string &earlier : headings)
            if (strcasecmp(earlier.c_str(), text.c_str()) == 0)
                text.clear();
        if (text.empty())
            text = "F" + std::to_string(c + 1);
        headings.push_back(text);
        uint8_t type = TypeText;
        for (unsigned r = 1; r < sheet.rows; ++r) {
            const ValueKind kind = cell(book, r, c).kind;
            if (kind != KindNull) {
                type = kind == KindNumber ? TypeDouble : kind == KindDate ? TypeDate : TypeText;
                break;
            }
        }
        f.text(text);
        f.u8(type);
    }
    out.frameDone();
    return sheet;
}

unsigned sheetCount(const void *workbook) {
    unsigned count = 0;
    freexl_get_info(workbook, FREEXL_BIFF_SHEET_COUNT, &count);
    return count;
}

} // namespace

int readExcel(const char *path, bool findDates, ReaderOutput &out) {
    Book book;
    open(path, book, findDates, out);
    for (unsigned i = 0, n = sheetCount(book.handle); i < n && i < 0xffff; ++i) {
        const Sheet sheet = describe(book, static_cast<unsigned short>(i), out);
        for (unsigned r = 1; r < sheet.rows; ++r) {
            FrameBuilder &f = out.frames();
            f.begin(TagRecord);
            for (unsigned short c = 0; c < sheet.columns; ++c) {
                const Cell value = cell(book, r, c);
                f.u8(value.kind);
                if (value.kind == KindText)
                    f.text(value.text);
                else if (value.kind == KindNumber || value.kind == KindDate)
                    f.f64(value.number);
            }
            out.frameDone();
        }
    }
    out.end();
    return 0;
}

} // namespace dao::reader
