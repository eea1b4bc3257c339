#include "platform/dao/sources/tests/BiffWriter.h"

#include "platform/dao/sources/tests/PutLittleEndian.h"
#include "platform/vb/OleDate.h"

#include <QStringEncoder>
#include <QtEndian>
#include <cstring>

namespace sourcetest {

namespace {

constexpr quint32 FreeSector = 0xffffffff, EndOfChain = 0xfffffffe, FatSector = 0xfffffffd;
constexpr int MinimumStream = 4096;           // smaller streams would belong in the mini stream
constexpr quint16 DateXf = 1, DateTimeXf = 2; // cell formats of dates (formats 164 and 165 below)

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

QByteArray shortText(const QString &text) {
    const QByteArray bytes = cp1252(text);
    return QByteArray(1, static_cast<char>(bytes.size())) + bytes;
}

QByteArray bof(quint16 type) {
    return record(0x0809, words({0x0500, type, 0x0dbb, 1994}));
}
QByteArray eof() {
    return record(0x000a, {});
}

QByteArray font() {
    return record(0x0031, words({200, 0, 0x7fff, 400, 0}) + QByteArray(4, '\0') + shortText("Arial"));
}

QByteArray xf(quint16 format) {
    return record(0x00e0, words({0, format, 0x0001, 0x0020}) + QByteArray(8, '\0'));
}

QByteArray cell(int row, int column, const QVariant &value) {
    const QByteArray place = words({static_cast<quint16>(row), static_cast<quint16>(column)});
    if (value.typeId() == QMetaType::QString) {
        const QByteArray text = cp1252(value.toString());
        return record(0x0204, place + words({0, static_cast<quint16>(text.size())}) + text);
    }
    const bool isDay = value.typeId() == QMetaType::QDate, isMoment = value.typeId() == QMetaType::QDateTime;
    const double number = isDay || isMoment ? vb::ToOleDate(value.toDateTime()) : value.toDouble();
    const quint16 format = isDay ? DateXf : isMoment ? DateTimeXf : 0;
    QByteArray body = place + words({format}) + QByteArray(8, '\0');
    std::memcpy(body.data() + 6, &number, 8);
    return record(0x0203, body);
}

QByteArray sheetRecords(const BiffSheet &sheet) {
    int columns = 0;
    for (const QVariantList &row : sheet.rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    QByteArray out = bof(0x0010);
    out += record(0x0200,
                  words({0, static_cast<quint16>(sheet.rows.size()), 0, static_cast<quint16>(columns), 0}));
    for (int r = 0; r < sheet.rows.size(); ++r)
        for (int c = 0; c < sheet.rows[r].size(); ++c)
            if (sheet.rows[r][c].isValid())
                out += cell(r, c, sheet.rows[r][c]);
    return out + eof();
}

} // namespace

QByteArray biff5Workbook(const QList<BiffSheet> &sheets, const BiffOptions &options) {
    QByteArray globals = bof(0x0005);
    if (options.protectedWorkbook)
        globals += record(0x002f, words({0x1234, 0x5678}));
    globals += record(0x0042, words({1252}));
    for (int i = 0; i < 4; ++i)
        globals += font();
    globals += record(0x041e, words({164}) + shortText("yyyy-mm-dd"));
    globals += record(0x041e, words({165}) + shortText("yyyy-mm-dd hh:mm:ss"));
    globals += xf(0) + xf(164) + xf(165);

    // The sheet list holds where each sheet's part starts, so it is measured first.
    QList<QByteArray> parts;
    int boundSheets = 0;
    for (const BiffSheet &s : sheets) {
        parts.append(sheetRecords(s));
        boundSheets += 4 + 6 + 1 + cp1252(s.name).size();
    }
    int position = globals.size() + boundSheets + 4; // + the globals' EOF
    QByteArray list;
    for (int i = 0; i < sheets.size(); ++i) {
        QByteArray body(6, '\0');
        put32(body, 0, static_cast<quint32>(position));
        list += record(0x0085, body + shortText(sheets[i].name));
        position += parts[i].size();
    }
    QByteArray stream = globals + list + eof();
    for (const QByteArray &part : parts)
        stream += part;
    return compoundFile(stream, QStringLiteral("Book"));
}

QByteArray compoundFile(const QByteArray &streamData, const QString &streamName) {
    QByteArray stream = streamData;
    if (stream.size() < MinimumStream)
        stream.append(QByteArray(MinimumStream - stream.size(), '\0'));
    // 512-byte sectors (version 3) while the header's list of 109 allocation table
    // sectors suffices, else 4096-byte ones (version 4).
    const bool large = stream.size() > 109 * 128 * 512 - 4096;
    const int sectorSize = large ? 4096 : 512, entriesPerFatSector = sectorSize / 4;
    const int streamSectors = (stream.size() + sectorSize - 1) / sectorSize;
    int fatSectors = 1;
    while (fatSectors * entriesPerFatSector < fatSectors + 1 + streamSectors)
        ++fatSectors;
    const int directory = fatSectors, first = fatSectors + 1;

    QByteArray header(sectorSize, '\0');
    const unsigned char signature[] = {0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1};
    std::memcpy(header.data(), signature, 8);
    put16(header, 24, 0x003e);
    put16(header, 26, large ? 4 : 3);
    put16(header, 28, 0xfffe);
    put16(header, 30, large ? 12 : 9);
    put16(header, 32, 6); // 64-byte mini sectors
    put32(header, 44, static_cast<quint32>(fatSectors));
    put32(header, 48, static_cast<quint32>(directory));
    put32(header, 56, MinimumStream);
    put32(header, 60, EndOfChain);
    put32(header, 68, EndOfChain);
    Q_ASSERT(fatSectors <= 109);
    for (int i = 0; i < 109; ++i)
        put32(header, 76 + 4 * i, i < fatSectors ? static_cast<quint32>(i) : FreeSector);

    QByteArray fat(fatSectors * sectorSize, '\xff');
    for (int i = 0; i < fatSectors; ++i)
        put32(fat, 4 * i, FatSector);
    put32(fat, 4 * directory, EndOfChain);
    for (int i = 0; i < streamSectors; ++i)
        put32(fat, 4 * (first + i), i + 1 < streamSectors ? static_cast<quint32>(first + i + 1) : EndOfChain);

    QByteArray entries(sectorSize, '\0');
    auto entry = [&](int index, const QString &name, char type, quint32 child, quint32 start, quint32 size) {
        const int at = index * 128;
        for (int i = 0; i < name.size(); ++i)
            put16(entries, at + 2 * i, name.at(i).unicode());
        put16(entries, at + 64, static_cast<quint16>(name.isEmpty() ? 0 : 2 * name.size() + 2));
        entries[at + 66] = type;
        entries[at + 67] = 1; // black
        put32(entries, at + 68, FreeSector);
        put32(entries, at + 72, FreeSector);
        put32(entries, at + 76, child);
        put32(entries, at + 116, start);
        put32(entries, at + 120, size);
    };
    entry(0, QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    entry(1, streamName, 2, FreeSector, static_cast<quint32>(first), static_cast<quint32>(stream.size()));
    entry(2, {}, 0, FreeSector, 0, 0);
    entry(3, {}, 0, FreeSector, 0, 0);

    stream.append(QByteArray(streamSectors * sectorSize - stream.size(), '\0'));
    return header + fat + entries + stream;
}

} // namespace sourcetest
