/*
 * Builds a Jet 4 database file in memory, page by page. Page 0 is the header and page 1 holds the
 * usage maps; from page 2 on each table has its definition pages followed by its data pages, the
 * catalog MSysObjects first. jet4File() encodes and packs the rows to learn how many pages each
 * table takes, then encodes the catalog again with the real page numbers. Definition, row encoding
 * and usage maps describe the same columns and pages, so they have to change together.
 */
#include "platform/dao/sources/tests/JetWriter.h"

#include "platform/dao/sources/tests/PutLittleEndian.h"
#include "platform/vb/OleDate.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

namespace sourcetest {

namespace {

constexpr int PageSize = JetPageSize;
constexpr int DataHeader = 14;          // page type, free space, definition page, row count
constexpr int CatalogPage = 2;          // where every reader looks for MSysObjects
constexpr int MapPage = 1;              // the usage maps of all tables
constexpr int ColumnEntrySize = 25;     // one column's description in a table definition
constexpr int ColumnsStart = 63;        // the first column entry (the table has no indexes)
constexpr quint32 MaskKey = 0x6b39dac7; // the key of the header's masked block

QByteArray ucs2(const QString &text) {
    QByteArray out(text.size() * 2, '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian(text.at(i).unicode(), out.data() + 2 * i);
    return out;
}

// RC4 over bytes, as the header's block at 0x18 is masked.
void rc4(const QByteArray &key, char *data, int length) {
    // The key stream depends on the key alone and is applied by XOR, so a reader running the same
    // steps gets the plain bytes back. The key must not be empty, as it is indexed modulo its
    // size.
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        data[n] = static_cast<char>(data[n] ^ s[(s[i] + s[j]) & 0xff]);
    }
}

bool isFixed(int type) {
    return type != JetText && type != JetMemo;
}

int fixedSize(int type) {
    switch (type) {
    case JetBool:
        return 0; // the value lives in the null mask
    case JetByte:
        return 1;
    case JetInteger:
        return 2;
    case JetLong:
    case JetSingle:
        return 4;
    default:
        return 8;
    }
}

QByteArray fixedValue(int type, const QVariant &value) {
    QByteArray out(fixedSize(type), '\0');
    switch (type) {
    case JetByte:
        out[0] = static_cast<char>(value.toInt());
        break;
    case JetInteger:
        put16(out, 0, static_cast<quint16>(value.toInt()));
        break;
    case JetLong:
        put32(out, 0, static_cast<quint32>(value.toInt()));
        break;
    case JetSingle: {
        const float f = value.toFloat();
        std::memcpy(out.data(), &f, 4);
        break;
    }
    case JetCurrency:
        // Currency is a whole number of ten-thousandths: 19.99 is stored as 199900. Rounding keeps
        // a product just below that from losing a unit.
        qToLittleEndian(static_cast<qint64>(std::llround(value.toDouble() * 10000)), out.data());
        break;
    case JetDouble:
    case JetDate: {
        const double d = type == JetDate ? vb::ToOleDate(value.toDateTime()) : value.toDouble();
        std::memcpy(out.data(), &d, 8);
        break;
    }
    default:
        break;
    }
    return out;
}

QByteArray variableValue(int type, const QVariant &value) {
    const QByteArray text = ucs2(value.toString());
    if (type == JetText)
        return text;
    QByteArray memo(12, '\0'); // length with the "stored inline" flag, then no page pointer
    // The length is in bytes: the text note gives 0x80000008.
    put32(memo, 0, static_cast<quint32>(text.size()) | 0x80000000u);
    return memo + text;
}

// A row: column count, fixed values, variable values, their end and offsets (last
// column first), the variable column count and the mask of columns that are not Null.
QByteArray encodeRow(const QList<JetColumn> &columns, const QVariantList &values) {
    QByteArray row(2, '\0');
    put16(row, 0, static_cast<quint16>(columns.size()));
    QByteArray mask((columns.size() + 7) / 8, '\0');
    for (int c = 0; c < columns.size(); ++c) {
        const QVariant v = c < values.size() ? values[c] : QVariant();
        // For a boolean the mask bit is the value itself, so Null and false are written alike.
        const bool set = columns[c].type == JetBool ? v.toBool() : v.isValid();
        if (set)
            mask[c / 8] = static_cast<char>(mask[c / 8] | (1 << (c % 8)));
        // A Null still takes its full width, since fixed columns are found at the offsets given in
        // the definition.
        if (isFixed(columns[c].type))
            row +=
                v.isValid() ? fixedValue(columns[c].type, v) : QByteArray(fixedSize(columns[c].type), '\0');
    }
    QList<quint16> offsets;
    for (int c = 0; c < columns.size(); ++c) {
        if (isFixed(columns[c].type))
            continue;
        offsets.append(static_cast<quint16>(row.size()));
        if (c < values.size() && values[c].isValid())
            row += variableValue(columns[c].type, values[c]);
    }
    if (offsets.isEmpty())
        return row + mask;
    QByteArray tail(2 + 2 * offsets.size() + 2, '\0');
    // One text column holding Hub gives the column count in bytes 0 and 1, the text in 2 to 7,
    // then end 8, offset 2, count 1 and the mask, 15 bytes in all.
    put16(tail, 0, static_cast<quint16>(row.size()));
    for (int i = 0; i < offsets.size(); ++i)
        put16(tail, 2 + 2 * i, offsets[offsets.size() - 1 - i]);
    put16(tail, 2 + 2 * offsets.size(), static_cast<quint16>(offsets.size()));
    return row + tail + mask;
}

// Rows from the end of the page backwards, their offsets after the header.
QByteArray dataPage(int definitionPage, const QList<QByteArray> &rows) {
    QByteArray page(PageSize, '\0');
    page[0] = 0x01;
    page[1] = 0x01;
    put32(page, 4, static_cast<quint32>(definitionPage));
    put16(page, 12, static_cast<quint16>(rows.size()));
    int end = PageSize;
    for (int i = 0; i < rows.size(); ++i) {
        end -= rows[i].size();
        std::memcpy(page.data() + end, rows[i].constData(), rows[i].size());
        put16(page, DataHeader + 2 * i, static_cast<quint16>(end));
    }
    // Free space is the gap between the offset table and the lowest row: with 4096-byte pages and
    // one 15-byte row, 4081 - 14 - 2 = 4065.
    put16(page, 2, static_cast<quint16>(end - DataHeader - 2 * rows.size()));
    return page;
}

// Fills pages in row order and starts a new one when a row and its 2-byte offset no longer fit,
// which is the room dataPage() needs. A single row must fit an empty page. A table without rows
// gets no page.
QList<QList<QByteArray>> packPages(const QList<QByteArray> &rows) {
    QList<QList<QByteArray>> pages;
    int free = 0;
    for (const QByteArray &row : rows) {
        if (pages.isEmpty() || free < row.size() + 2) {
            pages.append(QList<QByteArray>());
            free = PageSize - DataHeader;
        }
        pages.last().append(row);
        free -= row.size() + 2;
    }
    return pages;
}

// A table's definition as one run of bytes; definitionPages() spreads it over pages.
QByteArray definition(const JetTable &table, int rowCount, quint32 usedMap, quint32 freeMap) {
    QByteArray def(ColumnsStart + ColumnEntrySize * table.columns.size(), '\0');
    def[0] = 0x02;
    def[1] = 0x01;
    int varCount = 0;
    for (const JetColumn &c : table.columns)
        varCount += isFixed(c.type) ? 0 : 1;
    put32(def, 16, static_cast<quint32>(rowCount));
    def[40] = table.system ? 0x53 : 0x4e;
    put16(def, 41, static_cast<quint16>(table.columns.size()));
    put16(def, 43, static_cast<quint16>(varCount));
    put16(def, 45, static_cast<quint16>(table.columns.size()));
    // Each pointer is a page number shifted left by 8 with the row on that page in the low byte.
    // The damaged-file tests overwrite the one at 55.
    put32(def, 55, usedMap);
    put32(def, 59, freeMap);
    int at = ColumnsStart;
    // Text and memo columns are numbered among themselves, and fixed ones get the running sum of
    // sizes, in the order encodeRow() writes them. For text, long, date, boolean and memo that
    // gives variable indexes 0 and 1 and fixed offsets 0, 4 and 12.
    int fixedOffset = 0, varIndex = 0;
    for (int c = 0; c < table.columns.size(); ++c, at += ColumnEntrySize) {
        const int type = table.columns[c].type;
        def[at] = static_cast<char>(type);
        put16(def, at + 5, static_cast<quint16>(c));
        put16(def, at + 7, static_cast<quint16>(isFixed(type) ? 0 : varIndex++));
        put16(def, at + 9, static_cast<quint16>(c));
        if (type == JetText || type == JetMemo)
            put16(def, at + 11, 0x409); // general sort order
        def[at + 15] = static_cast<char>(isFixed(type) ? 0x03 : 0x02);
        put16(def, at + 21, static_cast<quint16>(isFixed(type) ? fixedOffset : 0));
        put16(def, at + 23, static_cast<quint16>(type == JetText ? 510 : fixedSize(type)));
        if (isFixed(type))
            fixedOffset += fixedSize(type);
    }
    for (const JetColumn &c : table.columns) {
        const QByteArray name = ucs2(c.name);
        QByteArray length(2, '\0');
        put16(length, 0, static_cast<quint16>(name.size()));
        def += length + name;
    }
    // Set last, when the names have been added, as it counts everything beyond the first 8 bytes.
    put32(def, 8, static_cast<quint32>(def.size() - 8));
    return def;
}

// A definition longer than a page goes on in pages that start with an 8-byte header;
// each page names the next one at byte 4.
constexpr int ContinuationHeader = 8;

int definitionPageCount(const QByteArray &def) {
    const int rest = std::max(0, static_cast<int>(def.size()) - PageSize);
    return 1 + (rest + PageSize - ContinuationHeader - 1) / (PageSize - ContinuationHeader);
}

QByteArray definitionPages(const QByteArray &def, int firstPage) {
    const int count = definitionPageCount(def);
    QByteArray pages;
    for (int p = 0, from = 0; p < count; ++p) {
        const int header = p == 0 ? 0 : ContinuationHeader;
        QByteArray page(PageSize, '\0');
        // The first page takes PageSize bytes of the definition, whose own first 8 bytes serve as
        // its header; later pages take 8 fewer.
        const int take = std::min(PageSize - header, static_cast<int>(def.size()) - from);
        std::memcpy(page.data() + header, def.constData() + from, std::max(take, 0));
        from += PageSize - header;
        page[0] = 0x02;
        page[1] = 0x01;
        put32(page, 4, p + 1 < count ? static_cast<quint32>(firstPage + p + 1) : 0);
        pages += page;
    }
    return pages;
}

QByteArray headerPage() {
    QByteArray page(PageSize, '\0');
    page[1] = 0x01;
    std::memcpy(page.data() + 4, "Standard Jet DB", 15);
    page[0x14] = 0x01;        // Jet 4
    put16(page, 0x3c, 1252);  // code page; the database key at 0x3e stays 0: not encrypted
    put16(page, 0x6e, 0x409); // sort order
    // Masked last, because the 128 bytes from 0x18 cover the code page and the sort order set
    // above.
    QByteArray key(4, '\0');
    put32(key, 0, MaskKey);
    rc4(key, page.data() + 0x18, 128);
    return page;
}

// A usage map of type 0: start page 0, then one bit a page.
QByteArray usageMap(const QList<int> &pages, int pageCount) {
    // Bits count from page 0, so page 5 is bit 5 of the first map byte. The size comes from
    // pageCount, so all pages must be numbered before a map is made.
    QByteArray map(5 + (pageCount + 7) / 8, '\0');
    for (int p : pages)
        map[5 + p / 8] = static_cast<char>(map[5 + p / 8] | (1 << (p % 8)));
    return map;
}

const QList<JetColumn> catalogColumns = {{"Id", JetLong},      {"ParentId", JetLong}, {"Name", JetText},
                                         {"Type", JetInteger}, {"Flags", JetLong},    {"LvProp", 0x0b}};

} // namespace

QByteArray jet4File(const QList<JetTable> &userTables) {
    JetTable catalog{"MSysObjects", catalogColumns, {}, true};
    // The catalog goes first to land on page 2, and it lists itself, so it has one row more than
    // there are user tables.
    QList<JetTable> tables{catalog};
    tables += userTables;

    // Row sizes do not depend on the page numbers they hold, so the layout can be fixed
    // with placeholder catalog rows first.
    auto catalogRows = [&](const QList<int> &definitionPages) {
        QList<QVariantList> rows;
        for (int t = 0; t < tables.size(); ++t)
            rows.append({definitionPages.value(t), 0x0F000001, tables[t].name, 1,
                         tables[t].system ? qint64(0x80000002) : qint64(0), QVariant()});
        return rows;
    };
    tables[0].rows = catalogRows({});
    QList<QList<QList<QByteArray>>> packed;
    QList<int> firstPages, definitionCounts;
    int next = CatalogPage;
    for (const JetTable &t : tables) {
        QList<QByteArray> rows;
        for (const QVariantList &r : t.rows)
            rows.append(encodeRow(t.columns, r));
        packed.append(packPages(rows));
        firstPages.append(next);
        // Row count and map pointers fill fixed places, so zeros do not change the length measured
        // here.
        definitionCounts.append(definitionPageCount(definition(t, 0, 0, 0)));
        // With one small user table the catalog takes pages 2 and 3, the table 4 and 5, and
        // pageCount is 6.
        next += definitionCounts.last() + packed.last().size();
    }
    const int pageCount = next;
    tables[0].rows = catalogRows(firstPages);
    packed[0].clear();
    QList<QByteArray> rows;
    for (const QVariantList &r : tables[0].rows)
        rows.append(encodeRow(tables[0].columns, r));
    packed[0] = packPages(rows);

    QList<QByteArray> maps;
    // Two maps a table: row 2t lists its data pages, row 2t + 1 is the empty free map.
    for (int t = 0; t < tables.size(); ++t) {
        QList<int> pages;
        for (int p = 0; p < packed[t].size(); ++p)
            pages.append(firstPages[t] + definitionCounts[t] + p);
        maps.append(usageMap(pages, pageCount));
        maps.append(usageMap({}, pageCount));
    }

    // All maps share this one page, so its size bounds the number of tables and pages.
    QByteArray file = headerPage() + dataPage(0, maps);
    for (int t = 0; t < tables.size(); ++t) {
        const auto mapRow = [](int row) { return static_cast<quint32>(MapPage << 8 | row); };
        file += definitionPages(
            definition(tables[t], tables[t].rows.size(), mapRow(2 * t), mapRow(2 * t + 1)), firstPages[t]);
        // Pages must be appended in the order they were numbered in, or the catalog and the maps
        // would point at the wrong ones.
        for (const QList<QByteArray> &page : packed[t])
            file += dataPage(firstPages[t], page);
    }
    return file;
}

} // namespace sourcetest
