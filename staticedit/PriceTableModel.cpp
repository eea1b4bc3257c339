// PriceTableModel.cpp - the lazy, paged table over a working copy.
#include "staticedit/PriceTableModel.h"

#include "platform/vb/VbError.h"
#include "staticedit/EditorDatabase.h"
#include "staticedit/Price.h"

namespace kvstatic {

namespace {

// Serves one table of a working copy to a grid without holding all its values. Opening notes which
// fields the file has and reads the sorted rowids; a grid row is a position in that list. Reading
// a cell goes through storedValue to page, which fetches a block of rows by rowid and caches it.
// An edit is checked, written by rowid, and its page dropped so that the next look rereads it.
// Without an open connection there is nothing to page in, so uncached cells read as empty.
const QStringList &fieldsOf(TableKind kind) {
    static const QStringList cards = {
        QStringLiteral("ManufacturerTag"),       QStringLiteral("PartNumber"),
        QStringLiteral("CardDescriptor"),        QStringLiteral("Price"),
        QStringLiteral("AlternateManufacturer"), QStringLiteral("AlternatePartNumber")};
    static const QStringList devices = {
        QStringLiteral("ManufacturerTag"),       QStringLiteral("PartNumber"),
        QStringLiteral("DeviceDescriptor"),      QStringLiteral("PurchasePrice"),
        QStringLiteral("AlternateManufacturer"), QStringLiteral("AlternatePartNumber")};
    return kind == TableKind::Cards ? cards : devices;
}

} // namespace

PriceTableModel::PriceTableModel(TableKind kind, QObject *parent)
    : QAbstractTableModel(parent), m_kind(kind), m_present(kColumnCount, false) {}

PriceTableModel::~PriceTableModel() = default;

QString PriceTableModel::tableName() const {
    return m_kind == TableKind::Cards ? QStringLiteral("card_template") : QStringLiteral("chassisObjects");
}

QString PriceTableModel::fieldName(int column) const {
    return fieldsOf(m_kind).value(column);
}

// The range test comes first because m_present is subscripted unchecked. Before the first open
// every flag is false, so no column is editable.
bool PriceTableModel::hasField(int column) const {
    return column >= 0 && column < kColumnCount && m_present[column];
}

void PriceTableModel::setColumnCaptions(const QStringList &captions) {
    m_captions = captions;
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

bool PriceTableModel::isOpen() const {
    return m_db && m_db->isOpen();
}

// Every way out, the exception included, must pass endResetModel, or attached views would stay in
// the middle of a reset.
void PriceTableModel::open(const QString &workingCopy, const QString &target) {
    beginResetModel();
    m_pages.clear();
    m_rowIds.clear();
    m_pagesRead = 0;
    try {
        // The working copy is this editor's alone: nobody else's lock is worth waiting for.
        dao::ConnectionPtr db = OpenWorkingCopy(workingCopy, target);
        const QStringList have = Columns(db, tableName());
        // A table without fields counts as missing; the raise goes through the catch below, which
        // ends the reset.
        if (have.isEmpty())
            dao::raiseJet(dao::jetItemNotFound);
        // A missing field is no error: page selects NULL in its place and flags keeps its column
        // read-only.
        for (int c = 0; c < kColumnCount; ++c)
            m_present[c] = have.contains(fieldName(c), Qt::CaseInsensitive);
        // Only the keys, in the grid's order; text keys compare without regard to case.
        QString order;
        for (int c = 0; c < 2; ++c)
            if (m_present[c])
                order += fieldName(c) + QStringLiteral(" COLLATE NOCASE, ");
        // The closing rowid gives rows with equal keys a fixed order. With both key fields the
        // card query ends in "ORDER BY ManufacturerTag COLLATE NOCASE, PartNumber COLLATE NOCASE,
        // rowid"; with neither it is ordered by rowid alone.
        dao::Statement keys(db,
                            QStringLiteral("SELECT rowid FROM %1 ORDER BY %2rowid").arg(tableName(), order));
        while (keys.step())
            m_rowIds.append(keys.int64(0));
        // The new connection is kept only once all keys have been read.
        m_db = std::move(db);
    } catch (...) {
        m_db.reset();
        endResetModel();
        throw;
    }
    endResetModel();
}

void PriceTableModel::close() {
    beginResetModel();
    if (m_db)
        m_db->close();
    m_db.reset();
    m_rowIds.clear();
    m_pages.clear();
    endResetModel();
}

int PriceTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rowIds.size());
}

int PriceTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

// The cache owns the returned page, so use the pointer at once and do not keep it: a later insert
// or remove may delete it. The result is null when the model is closed, the page lies past the end
// or the read fails.
const PriceTableModel::Page *PriceTableModel::page(int pageIndex) const {
    if (Page *cached = m_pages.object(pageIndex))
        return cached;
    if (!isOpen())
        return nullptr;
    const int first = pageIndex * kPageRows;
    // The last page may be short. With 450 rows, page 2 starts at 400 and gets 50; page 3 would
    // start at 600 and gets -150, hence the test below.
    const int count = std::min<int>(kPageRows, int(m_rowIds.size()) - first);
    if (count <= 0)
        return nullptr;
    auto *p = new Page;
    p->rows.resize(count);
    try {
        QStringList select{QStringLiteral("rowid")};
        // NULL stands in for an absent field so that result column c + 1 still belongs to grid
        // column c; result column 0 is the rowid.
        for (int c = 0; c < kColumnCount; ++c)
            select << (m_present[c] ? fieldName(c) : QStringLiteral("NULL"));
        QStringList marks;
        for (int i = 0; i < count; ++i)
            marks << QStringLiteral("?");
        dao::Statement st(m_db,
                          QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
                              .arg(select.join(QLatin1Char(',')), tableName(), marks.join(QLatin1Char(','))));
        // IN promises no order of results, so this maps each rowid back to its place in the page.
        // A row that has since gone keeps an empty list, which storedValue reads as an invalid
        // value.
        QHash<qint64, int> slot;
        for (int i = 0; i < count; ++i) {
            st.bind(i + 1, m_rowIds[first + i]);
            slot.insert(m_rowIds[first + i], i);
        }
        while (st.step()) {
            QVariantList values;
            for (int c = 0; c < kColumnCount; ++c)
                values << st.value(c + 1);
            p->rows[slot.value(st.value(0).toLongLong())] = values;
        }
    } catch (const vb::VbError &) {
        // A page the file no longer gives shows empty cells; the next look tries again.
        delete p;
        return nullptr;
    }
    ++m_pagesRead;
    // The cache takes ownership. Each page costs 1 of the 64 allowed, so the new page itself
    // survives the insert and at most 12,800 rows are held.
    m_pages.insert(pageIndex, p);
    return p;
}

// The fields are set before the signal so that a slot can already read them.
void PriceTableModel::reportError(int number, const QString &description) {
    m_lastErrorNumber = number;
    m_lastErrorDescription = description;
    emit dataError(number, description);
}

QVariant PriceTableModel::storedValue(int row, int column) const {
    const Page *p = page(row / kPageRows);
    if (!p)
        return {};
    // Row 450 is entry 50 of page 2. The value() calls turn a missing row or column into an
    // invalid variant.
    return p->rows.value(row % kPageRows).value(column);
}

QVariant PriceTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount)
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant v = storedValue(index.row(), index.column());
    if (index.column() == kPriceColumn) {
        if (v.isNull())
            return QString();
        bool ok = false;
        const double price = v.toDouble(&ok);
        if (!ok)
            return v.toString(); // a text left by another tool is shown as it is
        // The editor gets plain digits without the currency symbol: 12.5 becomes 12.50 where the
        // locale uses a point, and 0.1234 keeps its four decimals.
        return role == Qt::EditRole ? FormatPriceForEditing(price) : FormatPriceForDisplay(price);
    }
    return v.isNull() ? QString() : v.toString();
}

QVariant PriceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return m_captions.value(section, fieldName(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PriceTableModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only columns 3 to 5 can be edited. The two sort keys therefore never change through the
    // grid, and the row order read at open stays right.
    if (index.isValid() && index.column() >= kPriceColumn && hasField(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool PriceTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable) || !isOpen())
        return false;
    // Left untouched, this invalid variant is written as Null; an empty price and an empty text
    // both end that way.
    QVariant stored;
    const QString text = value.toString();
    if (index.column() == kPriceColumn) {
        const PriceEntry entry = ParsePrice(text);
        if (!entry.valid)
            return false;
        if (entry.value)
            stored = *entry.value;
    } else {
        // SQLite does not enforce a declared text length, so it is checked here: 50 UTF-16 units
        // pass, 51 are refused.
        if (text.size() > kAlternateFieldSize) {
            reportError(dao::jetFieldTooSmall, dao::jetErrorText(dao::jetFieldTooSmall));
            return false;
        }
        if (!text.isEmpty())
            stored = text; // an emptied field is Null, as a bound grid leaves it
    }
    const QVariant old = storedValue(index.row(), index.column());
    // Null is compared separately, so that it is not mistaken for a value that compares equal to
    // it. Typing 12.50 over a stored 12.5 ends here.
    if (old == stored && old.isNull() == stored.isNull())
        return true; // nothing changed: no write, and the editor is not marked changed
    try {
        dao::Statement st(m_db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                    .arg(tableName(), fieldName(index.column())));
        st.bind(1, stored);
        st.bind(2, m_rowIds[index.row()]);
        st.step();
    } catch (const vb::VbError &e) {
        reportError(e.number(), e.description());
        return false;
    }
    // The page must go before dataChanged, because views answer that signal by calling data and
    // would get the old values from the cache.
    m_pages.remove(index.row() / kPageRows);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumnCount - 1));
    emit rowWritten(index.row());
    return true;
}

} // namespace kvstatic
