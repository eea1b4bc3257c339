/*
 * Builds small Excel workbooks in memory for the tests. biff5Workbook writes the workbook's
 * stream, first the globals with formats and sheet list, then one part for each sheet, and hands
 * it to compoundFile, which wraps it in the sector structure of an OLE compound file. Layout holds
 * what differs between BIFF5 and BIFF8, and options.biff8 chooses between them. Both functions
 * work out sizes before they write, because the sheet list and the sector tables point to data
 * that comes after them.
 */
#include "platform/dao/sources/tests/BiffWriter.h"

#include "platform/dao/sources/tests/PutLittleEndian.h"
#include "platform/vb/OleDate.h"

#include <QStringEncoder>
#include <QtEndian>
#include <cstring>

namespace sourcetest {

namespace {

constexpr quint32 FreeSector = 0xffffffff, EndOfChain = 0xfffffffe, FatSector = 0xfffffffd,
                  DifatSector = 0xfffffffc;
constexpr int MinimumStream = 4096;           // smaller streams would belong in the mini stream
// These are positions in the order in which biff5Workbook appends its XF records (0 plain, 1 date,
// 2 date and time), so the two must change together.
constexpr quint16 DateXf = 1, DateTimeXf = 2; // cell formats of dates (formats 164 and 165 below)

// The size field has 16 bits and nothing here splits a long body into further records, so bodies
// must stay short.
QByteArray record(quint16 type, const QByteArray &body) {
    QByteArray r(4, '\0');
    put16(r, 0, type);
    put16(r, 2, static_cast<quint16>(body.size()));
    return r + body;
}

QByteArray words(std::initializer_list<quint16> values) {
    QByteArray b(2 * static_cast<int>(values.size()), '\0');
    int at = 0;
    for (quint16 v : values)
        put16(b, (at++) * 2, v);
    return b;
}

QByteArray cp1252(const QString &text) {
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid()) // Qt without ICU: Latin-1 holds the texts the tests use
        return text.toLatin1();
    return encoder.encode(text);
}

// How the records of the one version or the other hold their texts and sizes.
struct Layout {
    bool biff8 = false;

    // A text's characters after its length: BIFF8 adds a flags byte and keeps 8-bit
    // characters when every one fits, else UTF-16.
    QByteArray characters(const QString &text) const {
        if (!biff8)
            return cp1252(text);
        bool narrow = true;
        for (QChar c : text)
            narrow = narrow && c.unicode() < 0x100;
        if (narrow)
            return QByteArray(1, '\0') + text.toLatin1();
        QByteArray wide(1, '\1');
        for (QChar c : text) {
            wide.append(static_cast<char>(c.unicode() & 0xff));
            wide.append(static_cast<char>(c.unicode() >> 8));
        }
        return wide;
    }
    // BIFF8 counts characters, not bytes: "日本" gives count 2, flag 1 and then four bytes. The
    // count is a single byte, so a text may have at most 255 characters.
    QByteArray shortText(const QString &text) const {
        const char count = static_cast<char>(biff8 ? text.size() : cp1252(text).size());
        return QByteArray(1, count) + characters(text);
    }
    QByteArray longText(const QString &text) const {
        return words({static_cast<quint16>(biff8 ? text.size() : cp1252(text).size())}) + characters(text);
    }
    QByteArray bof(quint16 type) const {
        return record(0x0809, words({static_cast<quint16>(biff8 ? 0x0600 : 0x0500), type, 0x0dbb, 1994}) +
                                  QByteArray(biff8 ? 8 : 0, '\0'));
    }
    QByteArray xf(quint16 format) const {
        return record(0x00e0, words({0, format, 0x0001, 0x0020}) + QByteArray(biff8 ? 12 : 8, '\0'));
    }
    // Both limits are one past the last used index, which is why plain counts fit. BIFF8 widens
    // the row numbers to 32 bits, and that moves the column limit to offset 10.
    QByteArray dimension(int rows, int columns) const {
        if (!biff8)
            return record(0x0200,
                          words({0, static_cast<quint16>(rows), 0, static_cast<quint16>(columns), 0}));
        QByteArray body(14, '\0');
        put32(body, 4, static_cast<quint32>(rows));
        put16(body, 10, static_cast<quint16>(columns));
        return record(0x0200, body);
    }
};
QByteArray eof() {
    return record(0x000a, {});
}

QByteArray font(const Layout &layout) {
    return record(0x0031, words({200, 0, 0x7fff, 400, 0}) + QByteArray(4, '\0') + layout.shortText("Arial"));
}

QByteArray cell(const Layout &layout, int row, int column, const QVariant &value) {
    const QByteArray place = words({static_cast<quint16>(row), static_cast<quint16>(column)});
    if (value.typeId() == QMetaType::QString)
        return record(0x0204, place + words({0}) + layout.longText(value.toString()));
    const bool isDay = value.typeId() == QMetaType::QDate, isMoment = value.typeId() == QMetaType::QDateTime;
    const double number = isDay || isMoment ? vb::ToOleDate(value.toDateTime()) : value.toDouble();
    const quint16 format = isDay ? DateXf : isMoment ? DateTimeXf : 0;
    QByteArray body = place + words({format}) + QByteArray(8, '\0');
    // The number follows row, column and XF index, two bytes each. It is copied in the machine's
    // byte order, which is the file's on little-endian machines.
    std::memcpy(body.data() + 6, &number, 8);
    return record(0x0203, body);
}

QByteArray sheetRecords(const Layout &layout, const BiffSheet &sheet) {
    // Rows may differ in length, so the widest one sets the sheet's dimension.
    int columns = 0;
    for (const QVariantList &row : sheet.rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    QByteArray out = layout.bof(0x0010);
    out += layout.dimension(static_cast<int>(sheet.rows.size()), columns);
    // An invalid value writes no record and so leaves the cell empty, but it still counts for the
    // width: {1, invalid, 3} gives cells in columns 0 and 2 and a width of 3.
    for (int r = 0; r < sheet.rows.size(); ++r)
        for (int c = 0; c < sheet.rows[r].size(); ++c)
            if (sheet.rows[r][c].isValid())
                out += cell(layout, r, c, sheet.rows[r][c]);
    return out + eof();
}

} // namespace

QByteArray biff5Workbook(const QList<BiffSheet> &sheets, const BiffOptions &options) {
    const Layout layout{options.biff8};
    QByteArray globals = layout.bof(0x0005);
    // The record stands right after the BOF, so a reader meets it before any content. The records
    // after it are written as usual, not encrypted.
    if (options.protectedWorkbook)
        globals += record(0x002f, words({0x1234, 0x5678}));
    // 1252 must agree with cp1252(), which encodes the BIFF5 texts.
    globals += record(0x0042, words({static_cast<quint16>(options.biff8 ? 1200 : 1252)}));
    for (int i = 0; i < 4; ++i)
        globals += font(layout);
    const auto format = [&](quint16 index, const QString &text) {
        return record(0x041e,
                      words({index}) + (options.biff8 ? layout.longText(text) : layout.shortText(text)));
    };
    globals += format(164, "yyyy-mm-dd");
    globals += format(165, "yyyy-mm-dd hh:mm:ss");
    globals += layout.xf(0) + layout.xf(164) + layout.xf(165);

    // The sheet list holds where each sheet's part starts, so it is measured first.
    QList<QByteArray> parts;
    int boundSheets = 0;
    for (const BiffSheet &s : sheets) {
        parts.append(sheetRecords(layout, s));
        // Record header, the fixed six bytes of the body and the name: a sheet "A" takes 12 bytes
        // in BIFF5 and 13 in BIFF8. This must match the record built below, or every sheet
        // position is off.
        boundSheets += 4 + 6 + layout.shortText(s.name).size();
    }
    // Positions count from the start of the stream, not of the file.
    int position = globals.size() + boundSheets + 4; // + the globals' EOF
    QByteArray list;
    for (int i = 0; i < sheets.size(); ++i) {
        QByteArray body(6, '\0');
        put32(body, 0, static_cast<quint32>(position));
        list += record(0x0085, body + layout.shortText(sheets[i].name));
        position += parts[i].size();
    }
    QByteArray stream = globals + list + eof();
    for (const QByteArray &part : parts)
        stream += part;
    return compoundFile(stream, options.biff8 ? QStringLiteral("Workbook") : QStringLiteral("Book"));
}

QByteArray compoundFile(const QByteArray &streamData, const QString &streamName) {
    QByteArray stream = streamData;
    // The padded length is also what the directory entry states, so the zeros after the last EOF
    // record belong to the stream.
    if (stream.size() < MinimumStream)
        stream.append(QByteArray(MinimumStream - stream.size(), '\0'));
    // 512-byte sectors (version 3), as Excel writes them; past the header's list of 109
    // allocation table sectors, double-indirect sectors list the others, 127 each.
    const int sectorSize = 512, entriesPerFatSector = sectorSize / 4, perDifat = entriesPerFatSector - 1;
    const int streamSectors = (stream.size() + sectorSize - 1) / sectorSize;
    int fatSectors = 1, difatSectors = 0;
    // The allocation table must also cover its own sectors, so its size is raised until it fits.
    // With 127 stream sectors, one table sector has 128 entries for 1 + 1 + 127 = 129 sectors, so
    // a second is added.
    for (;;) {
        difatSectors = fatSectors > 109 ? (fatSectors - 109 + perDifat - 1) / perDifat : 0;
        if (fatSectors * entriesPerFatSector >= fatSectors + difatSectors + 1 + streamSectors)
            break;
        ++fatSectors;
    }
    // Sector numbers leave out the header: sector n starts at byte (n + 1) * 512. With one table
    // sector the directory is sector 1 and the stream starts at sector 2, byte 1536.
    const int difat = fatSectors, directory = fatSectors + difatSectors, first = directory + 1;

    QByteArray header(sectorSize, '\0');
    const unsigned char signature[] = {0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1};
    std::memcpy(header.data(), signature, 8);
    put16(header, 24, 0x003e);
    put16(header, 26, 3);
    put16(header, 28, 0xfffe);
    // The sector size as a power of two, so it must change with sectorSize.
    put16(header, 30, 9);
    put16(header, 32, 6); // 64-byte mini sectors
    put32(header, 44, static_cast<quint32>(fatSectors));
    put32(header, 48, static_cast<quint32>(directory));
    put32(header, 56, MinimumStream);
    put32(header, 60, EndOfChain);
    put32(header, 68, difatSectors > 0 ? static_cast<quint32>(difat) : EndOfChain);
    put32(header, 72, static_cast<quint32>(difatSectors));
    for (int i = 0; i < 109; ++i)
        put32(header, 76 + 4 * i, i < fatSectors ? static_cast<quint32>(i) : FreeSector);

    // Bytes of 0xff make every entry a FreeSector until it is set. The last entry of each sector
    // is no table sector but the link to the next double-indirect one.
    QByteArray difats(difatSectors * sectorSize, '\xff');
    for (int d = 0; d < difatSectors; ++d) {
        for (int i = 0; i < perDifat; ++i)
            if (const int f = 109 + d * perDifat + i; f < fatSectors)
                put32(difats, d * sectorSize + 4 * i, static_cast<quint32>(f));
        put32(difats, d * sectorSize + 4 * perDifat,
              d + 1 < difatSectors ? static_cast<quint32>(difat + d + 1) : EndOfChain);
    }

    QByteArray fat(fatSectors * sectorSize, '\xff');
    for (int i = 0; i < fatSectors; ++i)
        put32(fat, 4 * i, FatSector);
    for (int i = 0; i < difatSectors; ++i)
        put32(fat, 4 * (difat + i), DifatSector);
    put32(fat, 4 * directory, EndOfChain);
    // Each entry names the sector that follows: eight sectors from 2 on give 2 to 3, 3 to 4 and so
    // on, with EndOfChain at 9.
    for (int i = 0; i < streamSectors; ++i)
        put32(fat, 4 * (first + i), i + 1 < streamSectors ? static_cast<quint32>(first + i + 1) : EndOfChain);

    // One sector holds exactly four entries of 128 bytes, so the two unused ones are written as
    // empty.
    QByteArray entries(sectorSize, '\0');
    auto entry = [&](int index, const QString &name, char type, quint32 child, quint32 start, quint32 size) {
        const int at = index * 128;
        for (int i = 0; i < name.size(); ++i)
            put16(entries, at + 2 * i, name.at(i).unicode());
        // The length is in bytes and includes the closing 16-bit zero: "Book" gives 10. With 64
        // bytes for the name, 31 characters are the most that fit.
        put16(entries, at + 64, static_cast<quint16>(name.isEmpty() ? 0 : 2 * name.size() + 2));
        entries[at + 66] = type;
        entries[at + 67] = 1; // black
        put32(entries, at + 68, FreeSector);
        put32(entries, at + 72, FreeSector);
        put32(entries, at + 76, child);
        put32(entries, at + 116, start);
        put32(entries, at + 120, size);
    };
    // The root's child is entry 1, the stream; without that link a reader would not find it.
    entry(0, QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    entry(1, streamName, 2, FreeSector, static_cast<quint32>(first), static_cast<quint32>(stream.size()));
    entry(2, {}, 0, FreeSector, 0, 0);
    entry(3, {}, 0, FreeSector, 0, 0);

    // Fills the last sector only, after the directory has taken the size: 4100 bytes need nine
    // sectors, so 508 zeros follow that the size does not count.
    stream.append(QByteArray(streamSectors * sectorSize - stream.size(), '\0'));
    // The order must be that of the sector numbers given out above.
    return header + fat + difats + entries + stream;
}

} // namespace sourcetest
