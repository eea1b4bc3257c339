/*
 * Serves a folder of .dbf files as a catalog of tables. DbfFolder lists the files once, and
 * openTable() reads one whole into a DbfTable, whose constructor parses the header, settles how
 * text is decoded and notes which records are not deleted. A memo file is attached afterwards
 * through setMemo(), before the table is handed out. readRecord() then cuts a record into its
 * fields, and value() turns the bytes of each into a QVariant, an invalid one standing for Null.
 */
#include "platform/dao/sources/DbfSource.h"

#include "platform/dao/DaoTypes.h"
#include "platform/dao/sources/DbfHeader.h"
#include "platform/dao/sources/DbfMemo.h"
#include "platform/dao/sources/LegacyText.h"
#include "platform/dao/sources/LocalDates.h"
#include "platform/dao/sources/SourceErrors.h"
#include "platform/dao/sources/SourceFiles.h"
#include "platform/dao/sources/Utf8Check.h"

#include <QDateTime>
#include <QHash>

namespace dao {

namespace {

constexpr char Deleted = '*';

// The type picked here also steers value() and textIsUtf8(): a letter not listed counts as text,
// is tested for UTF-8 and is decoded.
int fieldType(char type) {
    switch (type) {
    case 'N':
    case 'F':
        return dbDouble;
    case 'D':
        return dbDate;
    case 'L':
        return dbBoolean;
    case 'M':
        return dbMemo;
    case 'G': // OLE objects, pictures and binary memos: not read
    case 'P':
    case 'B':
        return dbLongBinary;
    default:
        return dbText;
    }
}

// Text without the blanks and NULs that pad it on the right.
QByteArrayView rightTrimmed(QByteArrayView bytes) {
    qsizetype n = bytes.size();
    while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == '\0'))
        --n;
    return bytes.first(n);
}

// Gives a view into the caller's bytes, not a copy. On the left only blanks go; leading NULs stay.
QByteArrayView trimmed(QByteArrayView bytes) {
    bytes = rightTrimmed(bytes);
    while (!bytes.isEmpty() && bytes.front() == ' ')
        bytes = bytes.sliced(1);
    return bytes;
}

QVariant number(QByteArrayView raw) {
    bool ok = false;
    const double value = trimmed(raw).toByteArray().toDouble(&ok);
    return ok ? QVariant(value) : QVariant(); // blank or "****" (too wide when written)
}

// "YYYYMMDD"; blank, "00000000" and impossible days ("19991399") are no date.
QDate date(QByteArrayView raw) {
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        // The size is tested before raw[i] is touched, so a field shorter than 8 bytes is no date
        // rather than a read past its end.
        if (raw.size() < 8 || raw[i] < '0' || raw[i] > '9')
            return {};
        digits[i] = raw[i] - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    // "20240229" gives 2024, 2 and 29. An impossible day makes an invalid QDate, which value()
    // turns into Null.
    return QDate(year, digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]);
}

QVariant logical(char c) {
    switch (c) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return false;
    default:
        return {}; // '?' or blank: not set
    }
}

// One .dbf file held in memory. Indexes that callers pass count the records that are not deleted;
// record numbers inside the class count all of them from 0.
class DbfTable : public SourceTable {
public:
    DbfTable(const QString &path, QByteArray bytes, const QByteArray &oemCodePage)
        : m_bytes(std::move(bytes)), m_file(m_bytes, path), m_header(readDbfHeader(m_file)) {
        // Empty for a driver byte of 0 and for an unknown one; both then go to the UTF-8 test and,
        // failing that, to oemCodePage. A code page the header does name is used without the test.
        const QByteArray codePage = dbfCodePage(m_header.languageDriver);
        // A table that names no code page may be in UTF-8 (LibreOffice writes it so):
        // as the text reader, UTF-8 when all its text is valid UTF-8.
        m_utf8 = codePage.isEmpty() && textIsUtf8();
        // Must come before the names below are decoded: decode() uses m_text whenever m_utf8 is
        // false.
        if (!m_utf8)
            m_text = std::make_unique<LegacyText>(codePage.isEmpty() ? oemCodePage : codePage);
        for (int i = 0; i < m_header.fields.size(); ++i) {
            const DbfField &f = m_header.fields[i];
            QString name = decode(f.name.constData(), f.name.size());
            // A field without a name is called by its place from 1, so the third becomes F3.
            m_fields.append({name.isEmpty() ? QStringLiteral("F%1").arg(i + 1) : name, fieldType(f.type)});
            m_hasMemo = m_hasMemo || f.type == 'M';
        }
        // With records 1 and 3 of five deleted, m_records holds 0, 2 and 4, and readRecord(1)
        // reads record 2. readDbfHeader() has checked the count against the size, so the flags all
        // lie inside the file.
        for (qint64 r = 0; r < m_header.recordCount; ++r)
            if (m_file.u8(m_header.recordOffset(r)) != Deleted)
                m_records.push_back(r);
    }

    // The memo file; without one memo fields read as empty.
    void setMemo(std::unique_ptr<DbfMemo> memo) { m_memo = std::move(memo); }
    bool hasMemoFields() const { return m_hasMemo; }
    DbfMemo::Kind memoKind() const {
        // Version 0x83 has bit 0x08 clear and gives DBase3; 0x8B has it set and gives DBase4.
        return m_header.foxProMemo()   ? DbfMemo::FoxPro
               : m_header.dBase4Memo() ? DbfMemo::DBase4
                                       : DbfMemo::DBase3;
    }

    const QList<SourceFieldDef> &fields() const override { return m_fields; }
    int recordCount() const override { return static_cast<int>(m_records.size()); }

    void readRecord(int index, QVariantList &values) const override {
        const qint64 record = m_records[static_cast<size_t>(index)];
        const char *bytes = m_file.bounded(m_header.recordOffset(record), m_header.recordLength);
        values = QVariantList(m_fields.size());
        for (int i = 0; i < m_header.fields.size(); ++i) {
            const DbfField &f = m_header.fields[i];
            values[i] = value(f, QByteArrayView(bytes + f.offset, f.length), record, i);
        }
    }

private:
    // The field names and character fields of every record, deleted ones too.
    bool textIsUtf8() const {
        for (const DbfField &f : m_header.fields)
            if (!isValidUtf8(f.name.constData(), f.name.size()))
                return false;
        for (qint64 r = 0; r < m_header.recordCount; ++r) {
            const char *bytes = m_file.bounded(m_header.recordOffset(r), m_header.recordLength);
            // Memo text is not tested, as setMemo() runs only after the constructor. One bad field
            // settles the answer, and plain ASCII passes as UTF-8.
            for (const DbfField &f : m_header.fields)
                if (fieldType(f.type) == dbText && !isValidUtf8(bytes + f.offset, f.length))
                    return false;
        }
        return true;
    }

    QString decode(const char *bytes, qsizetype length) const {
        return m_utf8 ? QString::fromUtf8(bytes, length) : m_text->decode(bytes, length);
    }

    QVariant value(const DbfField &f, QByteArrayView raw, qint64 record, int field) const {
        switch (fieldType(f.type)) {
        case dbDouble:
            return number(raw);
        case dbDate: {
            const QDate day = date(raw);
            return day.isValid() ? QVariant(m_dates.midnight(day)) : QVariant();
        }
        case dbBoolean:
            // front() needs at least one byte, which readDescriptor() ensures by refusing a length
            // of 0.
            return logical(raw.front());
        case dbMemo:
            return memo(raw, record, field);
        case dbLongBinary:
            return {};
        default: {
            // Leading blanks are part of the text: "  AB   " gives "  AB". A field of blanks alone
            // is Null, not an empty string.
            const QByteArrayView text = rightTrimmed(raw);
            return text.isEmpty() ? QVariant() : QVariant(decode(text.data(), text.size()));
        }
        }
    }

    QVariant memo(QByteArrayView raw, qint64 record, int field) const {
        // The field holds the block number as digits, blank when there is no memo. Without a memo
        // file the result is Null whatever the digits say.
        const QByteArrayView digits = trimmed(raw);
        if (digits.isEmpty() || !m_memo)
            return {};
        bool ok = false;
        const qint64 block = digits.toByteArray().toLongLong(&ok);
        if (!ok || block < 0)
            raiseDamagedSource(m_file.path(),
                               QStringLiteral("Record %1, field %2: the memo block \"%3\" is no number.")
                                   .arg(record + 1)
                                   .arg(m_fields[field].Name, QString::fromLatin1(digits)));
        // Block 0 is the memo file's own header, and DbfMemo::text() would raise on it, so 0
        // counts as no memo.
        if (block == 0)
            return {};
        const QByteArray text = m_memo->text(block);
        return text.isEmpty() ? QVariant() : QVariant(decode(text.constData(), text.size()));
    }

    // Order matters: m_file points into m_bytes and m_header is read through m_file, so the three
    // must be declared, and so initialised, in this sequence.
    QByteArray m_bytes;
    ByteView m_file;
    DbfHeader m_header;
    bool m_utf8 = false;
    std::unique_ptr<LegacyText> m_text; // the code page, when the text is not UTF-8
    QList<SourceFieldDef> m_fields;
    std::vector<qint64> m_records; // the records that are not deleted
    bool m_hasMemo = false;
    std::unique_ptr<DbfMemo> m_memo;
    mutable LocalDates m_dates;
};

// tableNames() and openTable() share the order of m_tables, listed when the folder is opened, so
// an index from one fits the other.
class DbfFolder : public SourceCatalog {
public:
    DbfFolder(const QString &folder, const SourceOptions &options)
        : m_folder(folder), m_tables(filesWithExtensions(folder, {QStringLiteral("dbf")})),
          m_options(options) {}

    QStringList tableNames() const override {
        QStringList names;
        for (const QString &file : m_tables)
            names.append(baseName(file));
        return names;
    }

    std::shared_ptr<const SourceTable> openTable(int index) const override {
        const QString file = m_tables.at(index);
        auto table =
            std::make_shared<DbfTable>(path(file), readSourceFile(path(file)), m_options.oemCodePage);
        if (table->hasMemoFields()) {
            const DbfMemo::Kind kind = table->memoKind();
            // A missing memo file is only logged, but one that is there and gives no usable block
            // size makes openTable() raise.
            const QString memoFile = sibling(baseName(file), kind == DbfMemo::FoxPro ? "fpt" : "dbt");
            if (!memoFile.isEmpty())
                table->setMemo(
                    std::make_unique<DbfMemo>(readSourceFile(path(memoFile)), path(memoFile), kind));
            else if (m_options.log)
                m_options.log(QStringLiteral("The memo file of %1 is missing; its memo fields read as empty.")
                                  .arg(path(file)));
        }
        return table;
    }

private:
    QString path(const QString &file) const { return m_folder + QLatin1Char('/') + file; }

    // The file beside a table with the same base name and the given extension, found
    // without regard to case (an exact match first); empty when there is none.
    QString sibling(const QString &base, const char *extension) const {
        QString found;
        for (const QString &file : filesWithExtensions(m_folder, {QString::fromLatin1(extension)})) {
            if (baseName(file) == base)
                return file;
            if (found.isEmpty() && baseName(file).compare(base, Qt::CaseInsensitive) == 0)
                found = file;
        }
        return found;
    }

    QString m_folder;
    QStringList m_tables;
    SourceOptions m_options;
};

} // namespace

QByteArray dbfCodePage(quint8 languageDriver) {
    static const QHash<quint8, QByteArray> pages = {
        {0x01, "CP437"},  {0x02, "CP850"},  {0x03, "CP1252"}, {0x04, "MACINTOSH"}, {0x08, "CP865"},
        {0x09, "CP437"},  {0x0a, "CP850"},  {0x0b, "CP437"},  {0x0d, "CP437"},     {0x0e, "CP850"},
        {0x0f, "CP437"},  {0x10, "CP850"},  {0x11, "CP437"},  {0x12, "CP850"},     {0x13, "CP932"},
        {0x14, "CP850"},  {0x15, "CP437"},  {0x16, "CP850"},  {0x17, "CP865"},     {0x18, "CP437"},
        {0x19, "CP437"},  {0x1a, "CP850"},  {0x1b, "CP437"},  {0x1c, "CP863"},     {0x1d, "CP850"},
        {0x1f, "CP852"},  {0x22, "CP852"},  {0x23, "CP852"},  {0x24, "CP860"},     {0x25, "CP850"},
        {0x26, "CP866"},  {0x37, "CP850"},  {0x40, "CP852"},  {0x4d, "CP936"},     {0x4e, "CP949"},
        {0x4f, "CP950"},  {0x50, "CP874"},  {0x57, "CP1252"}, {0x58, "CP1252"},    {0x59, "CP1252"},
        {0x64, "CP852"},  {0x65, "CP866"},  {0x66, "CP865"},  {0x67, "CP861"},     {0x6a, "CP737"},
        {0x6b, "CP857"},  {0x6c, "CP863"},  {0x78, "CP950"},  {0x79, "CP949"},     {0x7a, "CP936"},
        {0x7b, "CP932"},  {0x7c, "CP874"},  {0x7d, "CP1255"}, {0x7e, "CP1256"},    {0x86, "CP737"},
        {0x87, "CP852"},  {0x88, "CP857"},  {0xc8, "CP1250"}, {0xc9, "CP1251"},    {0xca, "CP1254"},
        {0xcb, "CP1253"}, {0xcc, "CP1257"},
    };
    return pages.value(languageDriver);
}

std::shared_ptr<SourceCatalog> openDbfFolder(const QString &name, const SourceOptions &options) {
    // No table is read yet; a damaged one raises from openTable().
    return std::make_shared<DbfFolder>(sourceFolder(name), options);
}

} // namespace dao
