// AccessReader.cpp - tables and rows of an Access file through mdbtools' libmdb. This runs
// in the reader process only: libmdb follows pointers in the file without checking them,
// so a damaged file may crash it, which the parent turns into an error.
#include "platform/dao/sources/reader/ReaderOutput.h"

#include <cstdlib>
#include <cstring>
#include <mdbtools.h>
#include <memory>
#include <string>
#include <vector>

namespace dao::reader {

namespace {

// These deleters tie libmdb's handles to scope. readAccessTable declares its Mdb before its Table,
// so the table definition is freed first, while the handle it came from is still open.
struct MdbCloser {
    void operator()(MdbHandle *mdb) const { mdb_close(mdb); }
};
struct TableFreer {
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};
using Mdb = std::unique_ptr<MdbHandle, MdbCloser>;
using Table = std::unique_ptr<MdbTableDef, TableFreer>;

// Serves both the table frame and writeValue's test for types that have a number to read.
// MDB_NUMERIC is reported as a double because its text later goes through strtod.
uint8_t dataType(int columnType) {
    switch (columnType) {
    case MDB_BOOL:
        return TypeBoolean;
    case MDB_BYTE:
        return TypeByte;
    case MDB_INT:
        return TypeInteger;
    case MDB_LONGINT:
        return TypeLong;
    case MDB_MONEY:
        return TypeCurrency;
    case MDB_FLOAT:
        return TypeSingle;
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return TypeDouble;
    case MDB_DATETIME:
        return TypeDate;
    case MDB_TEXT:
    case MDB_REPID:
        return TypeText;
    case MDB_MEMO:
        return TypeMemo;
    case MDB_OLE:
        return TypeLongBinary;
    default:
        return TypeBinary; // read as Null
    }
}

// Columns whose value libmdb turns into text for us; the others are read from the row.
bool needsText(int columnType) {
    return columnType == MDB_BOOL || columnType == MDB_TEXT || columnType == MDB_MEMO ||
           columnType == MDB_REPID || columnType == MDB_NUMERIC;
}

// Returns only with the file open and its catalog read, which tables() depends on; out.fail ends
// the process, so callers need no check.
Mdb open(const char *path, ReaderOutput &out) {
    Mdb mdb(mdb_open(path, MDB_NOFLAGS));
    if (!mdb)
        out.fail(JetUnrecognized, "The Access reader does not recognise the file.");
    if (!mdb_read_catalog(mdb.get(), MDB_ANY))
        out.fail(JetDamaged, "Its catalog (the table MSysObjects) cannot be read.");
    return mdb;
}

// The catalog entries of tables, in catalog order.
std::vector<MdbCatalogEntry *> tables(MdbHandle *mdb) {
    // The entries belong to the handle, so these pointers hold only while it stays open. System
    // tables stay in the list and count towards a table's index.
    std::vector<MdbCatalogEntry *> entries;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE)
            entries.push_back(entry);
    }
    return entries;
}

// A table frame; the table's definition read, or none when it cannot be.
Table describe(MdbCatalogEntry *entry, ReaderOutput &out) {
    Table table(mdb_read_table(entry));
    // When the columns cannot be read the definition is dropped, but the frame still goes out with
    // the name, no rows and no fields, so that later tables keep their positions.
    if (table && !mdb_read_columns(table.get()))
        table.reset();
    FrameBuilder &f = out.frames();
    f.begin(TagTable);
    f.text(entry->object_name);
    f.u32(mdb_is_system_table(entry) ? uint32_t(SystemTable) : 0u);
    f.u32(table ? table->num_rows : 0);
    f.u16(static_cast<uint16_t>(table ? table->num_cols : 0));
    for (unsigned c = 0; table && c < table->num_cols; ++c) {
        const auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
        f.text(column->name);
        f.u8(dataType(column->col_type));
    }
    out.frameDone();
    return table;
}

// Copies with memcpy because start need not be aligned for T. The caller must first check that the
// value lies within the page.
template <typename T> T fixedValue(const MdbHandle *mdb, int start) {
    T value;
    std::memcpy(&value, mdb->pg_buf + start, sizeof value);
    return value;
}

// Writes a kind byte and, unless the value is Null, its payload. For bound columns text holds what
// mdb_fetch_row put there; other values are read from the current page buffer, so this must run
// before the next fetch.
void writeValue(MdbHandle *mdb, const MdbColumn *column, const char *text, FrameBuilder &f) {
    const int type = column->col_type;
    // A Boolean is never sent as Null: any text that does not start with 1 is false.
    if (type == MDB_BOOL) {
        f.u8(KindBool);
        f.u8(text[0] == '1');
        return;
    }
    if (needsText(type)) {
        // An empty string and a missing value both go out as Null, so the parent cannot tell them
        // apart.
        if (!*text) {
            f.u8(KindNull);
        } else if (type == MDB_NUMERIC) {
            f.u8(KindNumber);
            f.f64(std::strtod(text, nullptr));
        } else {
            f.u8(KindText);
            f.text(text);
        }
        return;
    }
    const int start = column->cur_value_start, length = column->cur_value_len;
    const int size = type == MDB_BYTE                           ? 1
                     : type == MDB_INT                          ? 2
                     : type == MDB_LONGINT || type == MDB_FLOAT ? 4
                                                                : 8;
    // A field too short for its type, such as one of length 0, becomes Null. The page bound
    // rejects bad offsets: in a 4096-byte page an 8-byte value can start no later than 4088.
    // TypeBinary and the numbers above it that get here, such as OLE data, have no number to read.
    if (length < size || start < 0 || start + size > mdb->fmt->pg_size || dataType(type) >= TypeBinary) {
        f.u8(KindNull);
        return;
    }
    double value = 0;
    switch (type) {
    case MDB_BYTE:
        value = fixedValue<uint8_t>(mdb, start);
        break;
    case MDB_INT:
        value = fixedValue<int16_t>(mdb, start);
        break;
    case MDB_LONGINT:
        value = fixedValue<int32_t>(mdb, start);
        break;
    case MDB_MONEY:
        // Currency is stored as a whole count of ten-thousandths: 12500 becomes 1.25.
        value = static_cast<double>(fixedValue<int64_t>(mdb, start)) / 10000.0;
        break;
    case MDB_FLOAT:
        value = fixedValue<float>(mdb, start);
        break;
    default: // double and date
        value = fixedValue<double>(mdb, start);
        break;
    }
    f.u8(type == MDB_DATETIME ? KindDate : KindNumber);
    f.f64(value);
}

} // namespace

int listAccess(const char *path, ReaderOutput &out) {
    Mdb mdb = open(path, out);
    for (MdbCatalogEntry *entry : tables(mdb.get()))
        describe(entry, out);
    out.end();
    return 0;
}

// The index is a position in the list from tables(), the order in which listAccess writes its
// frames. The file is opened anew here, so the index is checked against the catalog as it is now.
int readAccessTable(const char *path, long index, ReaderOutput &out) {
    Mdb mdb = open(path, out);
    const std::vector<MdbCatalogEntry *> entries = tables(mdb.get());
    if (index < 0 || static_cast<size_t>(index) >= entries.size())
        out.fail(JetDamaged, "The file changed while it was read: a table is missing.");
    Table table = describe(entries[static_cast<size_t>(index)], out);
    if (!table)
        out.fail(JetDamaged, "The definition of table " +
                                 std::string(entries[static_cast<size_t>(index)]->object_name) +
                                 " cannot be read.");
    // The outer vector gets its full size before any binding, because libmdb keeps the raw buffer
    // pointers and fills them on each fetch. Columns read from the page keep an empty buffer.
    std::vector<std::vector<char>> texts(table->num_cols);
    for (unsigned c = 0; c < table->num_cols; ++c) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
        if (needsText(column->col_type)) {
            texts[c].assign(mdb->bind_size + 1, '\0');
            // libmdb numbers columns from 1 when binding, while c starts at 0.
            mdb_bind_column(table.get(), static_cast<int>(c + 1), texts[c].data(), nullptr);
        }
    }
    static const char noText[1] = "";
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        FrameBuilder &f = out.frames();
        f.begin(TagRecord);
        for (unsigned c = 0; c < table->num_cols; ++c) {
            const auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
            writeValue(mdb.get(), column, texts[c].empty() ? noText : texts[c].data(), f);
        }
        out.frameDone();
    }
    out.end();
    return 0;
}

} // namespace dao::reader
