// ExcelReader.cpp - the worksheets of an Excel 5.0 to 2003 workbook through FreeXL, in the
// reader process: a worksheet's first row names its fields (an empty or repeated heading
// becomes "F" and the column number), the rows below are its records. FreeXL reads every
// cell when it opens a workbook, so one run gives every sheet with its records.
#include "platform/dao/sources/reader/ReaderOutput.h"

#include <cstdio>
#include <freexl.h>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace dao::reader {

namespace {

struct Workbook {
    const void *handle = nullptr;
    ~Workbook() { freexl_close(handle); }
};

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

Cell cell(const void *workbook, unsigned row, unsigned short column) {
    FreeXL_CellValue v;
    Cell c;
    if (freexl_get_cell_value(workbook, row, column, &v) != FREEXL_OK)
        return c;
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
        if (v.value.text_value && parseDate(v.value.text_value, v.type, &c.number))
            c.kind = KindDate;
        if (v.value.text_value)
            c.text = v.value.text_value;
        break;
    default:
        break;
    }
    return c;
}

void open(const char *path, Workbook &book, ReaderOutput &out) {
    const int rc = freexl_open(path, &book.handle);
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
Sheet describe(const void *workbook, unsigned short index, ReaderOutput &out) {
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
        const Cell heading = cell(workbook, 0, c);
        std::string text = heading.kind == KindNumber ? numberText(heading.number) : heading.text;
        for (const std::string &earlier : headings)
            if (strcasecmp(earlier.c_str(), text.c_str()) == 0)
                text.clear();
        if (text.empty())
            text = "F" + std::to_string(c + 1);
        headings.push_back(text);
        uint8_t type = TypeText;
        for (unsigned r = 1; r < sheet.rows; ++r) {
            const ValueKind kind = cell(workbook, r, c).kind;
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

int readExcel(const char *path, ReaderOutput &out) {
    Workbook book;
    open(path, book, out);
    for (unsigned i = 0, n = sheetCount(book.handle); i < n && i < 0xffff; ++i) {
        const Sheet sheet = describe(book.handle, static_cast<unsigned short>(i), out);
        for (unsigned r = 1; r < sheet.rows; ++r) {
            FrameBuilder &f = out.frames();
            f.begin(TagRecord);
            for (unsigned short c = 0; c < sheet.columns; ++c) {
                const Cell value = cell(book.handle, r, c);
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
