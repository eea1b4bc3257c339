#include "platform/dao/sources/reader/WorkbookDates.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace dao::reader {

namespace {

uint16_t u16(const unsigned char *p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t u32(const unsigned char *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint32_t FreeSector = 0xffffffff, EndOfChain = 0xfffffffe;
// FreeXL's bounds: its record buffer, its list of cell formats and its list of date formats.
constexpr size_t MaxRecord = 8224, MaxXf = 8192, MaxDateFormats = 2048;

enum Record : uint16_t {
    RecEof = 0x000a,
    RecDateMode = 0x0022,
    RecFilePass = 0x002f,
    RecContinue = 0x003c,
    RecSheet = 0x0085,
    RecMulRk = 0x00bd,
    RecXf = 0x00e0,
    RecLabelSst = 0x00fd,
    RecDimension = 0x0200,
    RecNumber = 0x0203,
    RecLabel = 0x0204,
    RecBoolErr = 0x0205,
    RecRk = 0x027e,
    RecFormat = 0x041e,
    RecBof = 0x0809,
};

// The workbook stream as FreeXL reads it: its bytes in order, and where each of its
// sectors lies in the file.
struct Stream {
    std::vector<unsigned char> bytes;
    std::vector<size_t> sectors;
    size_t sectorSize = 512;
    size_t fileOffset(size_t at) const { return sectors[at / sectorSize] + at % sectorSize; }
};

// The name of a directory entry, up to its first NUL; false for a name FreeXL cannot convert.
bool entryName(const unsigned char *entry, std::u16string &name) {
    const uint16_t bytes = u16(entry + 64);
    if (bytes > 64 || bytes % 2)
        return false;
    name.clear();
    bool ended = false;
    for (int i = 0; i < bytes / 2; ++i) {
        const char16_t unit = u16(entry + 2 * i);
        if (unit >= 0xd800 && unit <= 0xdfff)
            return false;
        ended = ended || unit == 0;
        if (!ended)
            name += unit;
    }
    return true;
}

// The workbook stream of a compound file, found and followed as FreeXL does.
bool readStream(const std::vector<unsigned char> &file, Stream &out) {
    static const unsigned char signature[] = {0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1};
    if (file.size() < 512 || std::memcmp(file.data(), signature, 8) != 0)
        return false;
    const uint16_t shift = u16(&file[30]);
    if (shift != 9 && shift != 12)
        return false;
    const size_t size = size_t(1) << shift, sectorsInFile = file.size() / size;
    const auto sector = [&](uint32_t s) -> const unsigned char * {
        const uint64_t at = (uint64_t(s) + 1) * size;
        return at + size <= file.size() ? &file[at] : nullptr;
    };
    // The allocation table: the sectors the header names, then those of the double-indirect
    // list. Its entries past the file's sectors name none that could be read, and a list
    // that names one sector many times would otherwise make it many times the file's size.
    std::vector<uint32_t> fat;
    const auto addFatSector = [&](uint32_t s) {
        const unsigned char *p = sector(s);
        if (!p)
            return false;
        for (size_t i = 0; i < size / 4 && fat.size() < sectorsInFile; ++i)
            fat.push_back(u32(p + 4 * i));
        return true;
    };
    for (int i = 0; i < 109; ++i) {
        const uint32_t s = u32(&file[76 + 4 * i]);
        if (s != FreeSector && !addFatSector(s))
            return false;
    }
    if (const uint32_t difatSectors = u32(&file[72]); difatSectors > 0) {
        uint32_t next = u32(&file[68]), blocks = 0;
        bool end = false;
        while (!end && blocks < difatSectors) {
            const unsigned char *p = sector(next);
            if (!p || blocks > file.size() / size)
                return false;
            ++blocks;
            for (size_t i = 0; i < size / 4; ++i) {
                const uint32_t v = u32(p + 4 * i);
                if (v == EndOfChain) {
                    end = true;
                    break;
                }
                if (i == size / 4 - 1)
                    next = v;
                else if (v != FreeSector && !addFatSector(v))
                    return false;
            }
        }
        if (blocks != difatSectors)
            return false;
    }
    if (fat.empty())
        return false;
    // A workbook in the mini stream is small; FreeXL reads it as it is.
    const uint32_t miniSectors = u32(&file[64]), miniCutOff = miniSectors > 0 ? u32(&file[56]) : 0;
    // FreeXL looks for the stream among the first sector's entries only.
    const unsigned char *directory = sector(u32(&file[48]));
    if (!directory)
        return false;
    uint32_t start = EndOfChain, length = 0;
    std::u16string name;
    for (size_t i = 0; i < size / 128 && start == EndOfChain; ++i) {
        const unsigned char *entry = directory + 128 * i;
        if (!entryName(entry, name))
            return false;
        if (name == u"Workbook" || name == u"Book") {
            start = u32(entry + 116);
            length = u32(entry + 120);
        }
    }
    if (start == EndOfChain || length <= miniCutOff || length == 0)
        return false;
    // The stream's sectors, as many as its length needs and ending there: a chain cannot
    // hold more sectors than the file, whatever length the directory gives.
    const size_t count = (length + size - 1) / size;
    if (count > sectorsInFile)
        return false;
    out.sectorSize = size;
    out.bytes.reserve(count * size);
    for (uint32_t s = start;;) {
        const unsigned char *p = sector(s);
        if (!p || s >= fat.size() || out.sectors.size() >= count)
            return false;
        out.sectors.push_back(size_t(p - file.data()));
        out.bytes.insert(out.bytes.end(), p, p + size);
        s = fat[s];
        if (s == EndOfChain)
            break;
    }
    if (out.sectors.size() != count)
        return false;
    out.bytes.resize(length);
    return true;
}

// FreeXL's reading of a custom format: which letters it holds.
bool formatKind(const std::vector<char16_t> &text, DateKind *kind) {
    int y = 0, m = 0, d = 0, h = 0, s = 0;
    for (char16_t c : text) {
        if (c == 0)
            break; // the C string ends there
        switch (c) {
        case u'Y':
        case u'y':
            ++y;
            break;
        case u'M':
        case u'm':
            ++m;
            break;
        case u'D':
        case u'd':
            ++d;
            break;
        case u'H':
        case u'h':
            ++h;
            break;
        case u'S':
        case u's':
            ++s;
            break;
        default:
            break;
        }
    }
    if (y && m && d && h)
        *kind = DateKind::DateTime;
    else if ((y && m) || (m && d))
        *kind = DateKind::Date;
    else if ((h && m) || (m && s))
        *kind = DateKind::Time;
    else
        return false;
    return true;
}

struct SheetPart {
    uint32_t offset = 0; // where its BOF record lies in the stream
    bool dimensioned = false;
    uint32_t rows = 0;
    uint16_t columns = 0;
};

struct DateFormat {
    uint16_t index;
    DateKind kind;
};

// The date kind FreeXL gives a format number: the built-in date formats first, then the
// first custom format of that number.
const DateKind *kindOfFormat(uint16_t format, const std::vector<DateFormat> &formats) {
    static const DateKind date = DateKind::Date, time = DateKind::Time, dateTime = DateKind::DateTime;
    if (format >= 14 && format <= 17)
        return &date;
    if ((format >= 18 && format <= 21) || (format >= 45 && format <= 47))
        return &time;
    if (format == 22)
        return &dateTime;
    for (const DateFormat &f : formats)
        if (f.index == format)
            return &f.kind;
    return nullptr;
}

// "YYYY-MM-DD" as FreeXL counts: from 1900-01-01 (or 1904-01-02), count - 1 days on, every
// fourth year a leap year. That is the Julian calendar, counted here by day numbers.
void countDays(bool from1904, int count, int *year, int *month, int *day) {
    const int64_t y = from1904 ? 1904 : 1900, m = 1, d = from1904 ? 2 : 1;
    const int64_t a = (14 - m) / 12, y2 = y + 4800 - a, m2 = m + 12 * a - 3;
    const int64_t first = d + (153 * m2 + 2) / 5 + 365 * y2 + y2 / 4 - 32083;
    const int64_t c = first + (count > 1 ? count - 1 : 0) + 32082;
    const int64_t dd = (4 * c + 3) / 1461, e = c - 1461 * dd / 4, mm = (5 * e + 2) / 153;
    *day = int(e - (153 * mm + 2) / 5 + 1);
    *month = int(mm + 3 - 12 * (mm / 10));
    *year = int(dd - 4800 + mm / 10);
}

// FreeXL's time of day: the fraction's seconds, rounded.
void timeOfDay(double fraction, int *hours, int *minutes, int *seconds) {
    double daySeconds = 24 * 60 * 60;
    daySeconds *= fraction;
    int secs = int(std::lround(daySeconds));
    *hours = secs / 3600;
    secs -= *hours * 3600;
    *minutes = secs / 60;
    *seconds = secs - *minutes * 60;
}

// (int) floor(real) as FreeXL's x86-64 build computes it: out of range gives INT_MIN.
int wholeDays(double real) {
    const double f = std::floor(real);
    return f >= -2147483648.0 && f < 2147483648.0 ? int(f) : INT_MIN;
}

} // namespace

WorkbookDates::WorkbookDates(std::vector<unsigned char> file) : m_file(std::move(file)) {
    m_found = read() && !m_cells.empty();
    if (!m_found)
        m_cells.clear();
}

const DateCell *WorkbookDates::cell(unsigned sheet, unsigned row, unsigned column) const {
    const auto it = m_cells.find(uint64_t(sheet) << 32 | uint64_t(row) << 16 | column);
    return it == m_cells.end() ? nullptr : &it->second;
}

bool WorkbookDates::read() {
    Stream stream;
    if (!readStream(m_file, stream))
        return false;
    const std::vector<unsigned char> &bytes = stream.bytes;
    std::vector<SheetPart> sheets;
    std::vector<uint16_t> xfFormats;
    std::vector<size_t> xfFormatAt; // where each cell format's format number lies in the stream
    std::vector<DateFormat> formats;
    int bof = -1; // FreeXL's state: -1 before the first BOF, 0 after an EOF, 1 within a part
    uint16_t dateMode = 0;
    int active = -1;

    const auto setCell = [&](unsigned row, unsigned column, uint16_t xf) {
        const SheetPart &sheet = sheets[size_t(active)];
        if (row >= sheet.rows || column >= sheet.columns)
            return false; // FreeXL refuses the workbook
        const uint64_t key = uint64_t(active) << 32 | uint64_t(row) << 16 | column;
        const DateKind *kind = xf < xfFormats.size() ? kindOfFormat(xfFormats[xf], formats) : nullptr;
        if (kind)
            m_cells[key] = DateCell{*kind, dateMode != 0};
        else
            m_cells.erase(key);
        return true;
    };

    for (size_t at = 0; at + 4 <= bytes.size();) {
        const uint16_t type = u16(&bytes[at]), length = u16(&bytes[at + 2]);
        if (type == 0 && length == 0)
            break;
        if (length > MaxRecord || at + 4 + length > bytes.size())
            return false;
        const unsigned char *r = &bytes[at + 4];
        const size_t base = at;
        at += 4 + size_t(length);
        if (type == RecContinue)
            continue;
        if (bof != 1) {
            if (type != RecBof || length < 4)
                return false;
            if (bof == -1) {
                // Excel 97 and later only: FreeXL takes an Excel 5.0 format's length from
                // its first character and reads on past the record, so which of those
                // formats it holds for dates is not the file's to say.
                if (u16(r) != 0x0600)
                    return false;
            } else {
                active = -1;
                for (size_t s = 0; s < sheets.size() && active < 0; ++s)
                    if (sheets[s].offset == base)
                        active = int(s);
            }
            bof = 1;
            continue;
        }
        const bool cellRecord = type == RecNumber || type == RecRk || type == RecMulRk ||
                                type == RecBoolErr || type == RecLabel || type == RecLabelSst;
        if (cellRecord) {
            // Cells outside a sheet, or before its dimensions, FreeXL refuses or reads later.
            if (active < 0 || !sheets[size_t(active)].dimensioned || length < 8)
                return false;
            const unsigned row = u16(r), column = u16(r + 2);
            switch (type) {
            case RecNumber:
            case RecRk:
                if (length < (type == RecNumber ? 14 : 10) || !setCell(row, column, u16(r + 4)))
                    return false;
                break;
            case RecMulRk: {
                unsigned c = column;
                for (size_t off = 4; off + 6 < length; off += 6, ++c)
                    if (!setCell(row, c, u16(r + off)))
                        return false;
                break;
            }
            default:
                if (!setCell(row, column, 0xffff))
                    return false;
                break;
            }
            continue;
        }
        switch (type) {
        case RecEof:
            bof = 0;
            break;
        case RecDateMode:
            if (length < 2)
                return false;
            dateMode = u16(r);
            break;
        case RecFilePass:
            return false;
        case RecSheet:
            if (length < 4)
                return false;
            sheets.push_back(SheetPart{u32(r)});
            break;
        case RecDimension: {
            if (length < 12)
                return false;
            if (active < 0)
                break;
            SheetPart &sheet = sheets[size_t(active)];
            sheet.rows = u32(r + 4);
            sheet.columns = u16(r + 10);
            sheet.dimensioned = true;
            // FreeXL starts the sheet's cells anew.
            std::erase_if(m_cells,
                          [&](const auto &entry) { return (entry.first >> 32) == uint64_t(active); });
            break;
        }
        case RecFormat: {
            std::vector<char16_t> text;
            if (length < 5)
                return false;
            const uint16_t characters = u16(r + 2);
            const unsigned char flags = r[4];
            const size_t first = 4 + 1 + ((flags & 0x04) ? 4 : 0) + ((flags & 0x08) ? 2 : 0);
            const bool wide = flags & 0x01;
            if (first + size_t(characters) * (wide ? 2 : 1) > length)
                return false;
            for (size_t i = 0; i < characters; ++i) {
                const char16_t unit = wide ? u16(r + first + 2 * i) : r[first + i];
                if (unit >= 0xd800 && unit <= 0xdfff)
                    return false;
                text.push_back(unit);
            }
            DateKind kind{};
            if (formatKind(text, &kind) && formats.size() < MaxDateFormats)
                formats.push_back(DateFormat{u16(r), kind});
            break;
        }
        case RecXf:
            if (length < 4 || xfFormats.size() >= MaxXf)
                return false;
            xfFormats.push_back(u16(r + 2));
            xfFormatAt.push_back(base + 4 + 2);
            break;
        default:
            break;
        }
    }
    if (m_cells.empty())
        return true;
    // Every cell format of a date kind gets the first format number that is none.
    uint16_t plain = 0;
    while (kindOfFormat(plain, formats))
        ++plain;
    for (size_t i = 0; i < xfFormats.size(); ++i) {
        if (!kindOfFormat(xfFormats[i], formats))
            continue;
        m_file[stream.fileOffset(xfFormatAt[i])] = uint8_t(plain & 0xff);
        m_file[stream.fileOffset(xfFormatAt[i] + 1)] = uint8_t(plain >> 8);
    }
    return true;
}

std::string dateText(const DateCell &cell, bool wholeNumber, int whole, double real) {
    char buffer[64];
    int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    if (cell.kind == DateKind::Time) {
        // A whole number of a time format is midnight.
        const double fraction = wholeNumber ? 0.0 : real - double(wholeDays(real));
        timeOfDay(fraction, &hours, &minutes, &seconds);
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, seconds);
        return buffer;
    }
    const int count = wholeNumber ? whole : wholeDays(real);
    countDays(cell.from1904, count, &year, &month, &day);
    if (cell.kind == DateKind::Date) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
        return buffer;
    }
    if (!wholeNumber)
        timeOfDay(real - double(count), &hours, &minutes, &seconds);
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hours, minutes,
                  seconds);
    return buffer;
}

} // namespace dao::reader
