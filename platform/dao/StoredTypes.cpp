// StoredTypes.cpp - the type codes of a table's rows read from its pages, in the layout
// SQLite documents for its files (b-tree pages, cells, records and their varints).
#include "platform/dao/StoredTypes.h"

#include <QByteArray>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace dao {

namespace {

quint32 bigEndian16(const uchar *p) {
    return (quint32(p[0]) << 8) | p[1];
}

quint32 bigEndian32(const uchar *p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// Reads outside input: SQLite's varint at p, none of it at or past end; its length, or 0
// when it runs past end. Most are one byte: the type codes of numbers, Null and short texts.
inline int readVarint(const uchar *p, const uchar *end, quint64 &value) {
    if (p < end && *p < 0x80) {
        value = *p;
        return 1;
    }
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            return 0;
        if (i == 8) {
            value = (value << 8) | p[i];
            return 9;
        }
        value = (value << 7) | (p[i] & 0x7f);
        if ((p[i] & 0x80) == 0)
            return i + 1;
    }
    return 0;
}

// The main file's pages as they are on disk, read through SQLite's own handle of it: a
// descriptor of ours, once closed, would drop the locks SQLite holds on the file.
class Pages {
public:
    // False when the file cannot be read this way: in memory, in WAL form (its latest
    // pages may be in the log), or with a header that is not SQLite's.
    bool open(sqlite3 *db) {
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &m_file) != SQLITE_OK || !m_file ||
            !m_file->pMethods)
            return false;
        uchar header[100];
        sqlite3_int64 fileSize = 0;
        if (m_file->pMethods->xRead(m_file, header, sizeof header, 0) != SQLITE_OK ||
            m_file->pMethods->xFileSize(m_file, &fileSize) != SQLITE_OK ||
            !std::equal(header, header + 16, "SQLite format 3") || header[18] != 1 || header[19] != 1)
            return false;
        m_size = int(bigEndian16(header + 16));
        if (m_size == 1)
            m_size = 65536;
        if (m_size < 512 || m_size > 65536 || (m_size & (m_size - 1)) != 0)
            return false;
        m_usable = m_size - header[20];
        if (m_usable < 480)
            return false;
        // The header's page count holds when the file was last written by a version that
        // keeps it; the file's size otherwise, as SQLite reads it. Never more pages than
        // the file holds: a page beyond them is damage, which SQL reports.
        const quint32 inHeader = bigEndian32(header + 28);
        const bool headerCountValid = inHeader != 0 && bigEndian32(header + 24) == bigEndian32(header + 92);
        const auto inFile = quint32(std::min<sqlite3_int64>(fileSize / m_size, 0xffffffff));
        m_count = headerCountValid ? std::min(inHeader, inFile) : inFile;
        m_page.resize(m_size);
        return true;
    }

    // Page number (from 1), or nullptr when there is no such page or it cannot be read.
    const uchar *read(quint32 number) {
        if (number == 0 || number > m_count)
            return nullptr;
        if (m_file->pMethods->xRead(m_file, m_page.data(), m_size, sqlite3_int64(number - 1) * m_size) !=
            SQLITE_OK)
            return nullptr;
        return reinterpret_cast<const uchar *>(m_page.constData());
    }

    quint32 count() const { return m_count; }
    int usable() const { return m_usable; }

private:
    sqlite3_file *m_file = nullptr;
    int m_size = 0;
    int m_usable = 0;
    quint32 m_count = 0;
    QByteArray m_page;
};

// The two kinds of b-tree a table is kept in: by row number (rows in the leaves, the
// interior pages hold keys alone), or by its primary key (rows on every page).
enum class Tree { RowNumbers, PrimaryKey };

// Reads outside input: whether the record of the cell at offset of page holds a number or
// Null at each place wanted marks; false for anything else, a record that leaves a wanted
// place out, and a cell or record header that does not fit its page.
bool cellHoldsNumbers(const uchar *page, quint32 offset, int usable, Tree tree, bool interior,
                      const std::vector<char> &wanted) {
    const uchar *end = page + usable;
    const uchar *p = page + offset + (interior ? 4 : 0); // after the child's page number
    quint64 payload = 0, rowid = 0;
    const int sizeLength = readVarint(p, end, payload);
    if (sizeLength == 0)
        return false;
    p += sizeLength;
    if (tree == Tree::RowNumbers) {
        const int rowidLength = readVarint(p, end, rowid);
        if (rowidLength == 0)
            return false;
        p += rowidLength;
    }
    // The part of the payload on this page; the rest is on overflow pages, which the
    // record header is not when it fits here.
    const quint64 maxLocal =
        tree == Tree::RowNumbers ? quint64(usable - 35) : quint64((usable - 12) * 64 / 255 - 23);
    const quint64 minLocal = quint64((usable - 12) * 32 / 255 - 23);
    quint64 local = payload;
    if (payload > maxLocal) {
        const quint64 k = minLocal + (payload - minLocal) % quint64(usable - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    if (local > quint64(end - p))
        return false;
    const uchar *localEnd = p + local;
    quint64 headerSize = 0;
    const int headerSizeLength = readVarint(p, localEnd, headerSize);
    if (headerSizeLength == 0 || headerSize > local || headerSize < quint64(headerSizeLength))
        return false;
    const uchar *headerEnd = p + headerSize;
    p += headerSizeLength;
    for (size_t place = 0; place < wanted.size(); ++place) {
        quint64 type = 0;
        const int typeLength = readVarint(p, headerEnd, type);
        if (typeLength == 0)
            return false; // the record ends before the place: its value is the column's default
        p += typeLength;
        // 0 Null, 1-9 numbers, 10 and 11 unused, 12 and up blobs and texts.
        if (wanted[place] && type >= 10)
            return false;
    }
    return true;
}

// Reads outside input: whether every row of the b-tree at root holds numbers or Null where
// wanted marks, each page visited once at most.
bool treeHoldsNumbers(Pages &pages, quint32 root, Tree tree, const std::vector<char> &wanted) {
    const int usable = pages.usable();
    const uchar interiorKind = tree == Tree::RowNumbers ? 5 : 2;
    const uchar leafKind = tree == Tree::RowNumbers ? 13 : 10;
    std::vector<bool> seen(size_t(pages.count()) + 1);
    std::vector<quint32> due{root};
    while (!due.empty()) {
        const quint32 number = due.back();
        due.pop_back();
        if (number == 0 || number > pages.count() || seen[number])
            return false;
        seen[number] = true;
        const uchar *page = pages.read(number);
        if (!page)
            return false;
        const quint32 header = number == 1 ? 100 : 0;
        const uchar kind = page[header];
        if (kind != interiorKind && kind != leafKind)
            return false;
        const bool interior = kind == interiorKind;
        const quint32 pointers = header + (interior ? 12 : 8);
        const quint32 cells = bigEndian16(page + header + 3);
        if (pointers + 2 * cells > quint32(usable))
            return false;
        for (quint32 i = 0; i < cells; ++i) {
            const quint32 offset = bigEndian16(page + pointers + 2 * i);
            if (offset < pointers + 2 * cells || offset + 4 > quint32(usable))
                return false;
            if (interior)
                due.push_back(bigEndian32(page + offset));
            if ((!interior || tree == Tree::PrimaryKey) &&
                !cellHoldsNumbers(page, offset, usable, tree, interior, wanted))
                return false;
        }
        if (interior)
            due.push_back(bigEndian32(page + header + 8));
    }
    return true;
}

// Where each column of the table sits in its rows, by its place among the columns
// pragma_table_info lists: there, in a table kept by row number; the primary key's
// columns first, in one kept by its primary key. Empty when the table has computed
// columns, which take no place in a row, or is not found.
QList<int> placesInRows(const ConnectionPtr &file, const QString &table, Tree &tree) {
    Statement kind(file, QStringLiteral("SELECT wr FROM pragma_table_list(?1) WHERE schema = 'main'"));
    kind.bind(1, table);
    if (!kind.step())
        return {};
    tree = kind.int64(0) != 0 ? Tree::PrimaryKey : Tree::RowNumbers;
    Statement computed(file, QStringLiteral("SELECT 1 FROM pragma_table_xinfo(?1) WHERE hidden <> 0"));
    computed.bind(1, table);
    if (computed.step())
        return {};
    QList<int> columns; // by place in a row
    Statement order(file, tree == Tree::RowNumbers
                              ? QStringLiteral("SELECT cid FROM pragma_table_info(?1) ORDER BY cid")
                              : QStringLiteral("SELECT x.cid FROM pragma_index_list(?1) AS l, "
                                               "pragma_index_xinfo(l.name) AS x WHERE l.origin = 'pk' "
                                               "ORDER BY x.seqno"));
    order.bind(1, table);
    while (order.step())
        columns.append(int(order.int64(0)));
    QList<int> places(columns.size(), -1);
    for (qsizetype at = 0; at < columns.size(); ++at)
        if (columns[at] >= 0 && columns[at] < places.size())
            places[columns[at]] = int(at);
    return places;
}

} // namespace

bool pagesHoldOnlyNumbers(const ConnectionPtr &file, const QString &storedTable,
                          const QList<int> &positions) {
    sqlite3 *db = file->handle();
    // Edits of an open transaction may be in SQLite's cache alone.
    if (positions.isEmpty() || sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE)
        return false;
    Tree tree = Tree::RowNumbers;
    const QList<int> places = placesInRows(file, storedTable, tree);
    std::vector<char> wanted;
    for (const int position : positions) {
        const int place = places.value(position, -1);
        if (place < 0)
            return false;
        if (size_t(place) >= wanted.size())
            wanted.resize(size_t(place) + 1);
        wanted[size_t(place)] = 1;
    }
    // The statement stays on its row while the pages are read: SQLite holds the file's
    // read lock meanwhile, so that no other program's write comes between.
    Statement root(file,
                   QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?1"));
    root.bind(1, storedTable);
    if (!root.step())
        return false;
    Pages pages;
    if (!pages.open(db))
        return false;
    const qint64 rootPage = root.int64(0);
    return rootPage > 0 && rootPage <= pages.count() &&
           treeHoldsNumbers(pages, quint32(rootPage), tree, wanted);
}

} // namespace dao
