/*
 * Turns the answers of the reader process into catalogs and tables. A catalog runs the reader,
 * takes the table names from the table frames and hands out ExternalTable objects, which keep the
 * answer's bytes with the offsets of their record frames and decode a record when readRecord asks
 * for it. The Access catalog runs the reader once for the list and again in openTable; the Excel
 * catalog keeps one answer and serves its tables from that. Both open functions finish the header
 * check before a catalog's constructor starts the reader.
 */
#include "platform/dao/sources/ExternalSource.h"

#include "platform/dao/sources/LocalDates.h"
#include "platform/dao/sources/ReaderProcess.h"
#include "platform/dao/sources/SourceErrors.h"
#include "platform/dao/sources/SourceFileChecks.h"

namespace dao {

namespace {

using namespace reader;

struct TableFrame {
    QString name;
    QList<SourceFieldDef> fields;
};

// The reads follow the order in which the frame was written. A read past the end gives 0 and
// raises nothing, so one test after the loop covers them all; bytes left over count as damage just
// as missing ones do.
TableFrame readTableFrame(const ReaderAnswer &answer, const ReaderTable &table, const QString &path) {
    FrameReader f = frameAt(answer.output, table.frame);
    TableFrame t;
    t.name = QString::fromUtf8(f.text());
    f.u32(); // flags
    f.u32(); // the record count the file declares; the records read count instead
    const int fields = f.u16();
    // Without the failed() test, a damaged count of 65535 in a frame with two fields would append
    // thousands of empty ones before the error.
    for (int i = 0; i < fields && !f.failed(); ++i) {
        const QString name = QString::fromUtf8(f.text());
        t.fields.append({name, f.u8()});
    }
    if (f.failed() || !f.atEnd())
        raiseDamagedSource(path, QStringLiteral("The reader's description of a table is cut short."));
    return t;
}

// A table's records, decoded from the reader's answer when they are read.
class ExternalTable : public SourceTable {
public:
    ExternalTable(const QString &path, QByteArray output, QList<qsizetype> records,
                  QList<SourceFieldDef> fields)
        : m_path(path), m_output(std::move(output)), m_records(std::move(records)),
          m_fields(std::move(fields)) {}

    const QList<SourceFieldDef> &fields() const override { return m_fields; }
    int recordCount() const override { return static_cast<int>(m_records.size()); }

    // Index must lie in 0 to recordCount() - 1. The kind byte before each value decides its type
    // here; the types in m_fields are not consulted.
    void readRecord(int index, QVariantList &values) const override {
        FrameReader f = frameAt(m_output, m_records[index]);
        // Each value starts as an invalid QVariant, which stands for Null, so the cases that
        // assign nothing leave a Null behind.
        values = QVariantList(m_fields.size());
        for (QVariant &value : values) {
            switch (f.u8()) {
            case KindBool:
                value = f.u8() != 0;
                break;
            case KindNumber:
                value = f.f64();
                break;
            case KindDate: {
                // A day number outside the runtime's dates (a damaged cell) is no date.
                const QDateTime when = m_dates.fromOleDate(f.f64());
                if (when.isValid())
                    value = when;
                break;
            }
            case KindText:
                value = QString::fromUtf8(f.text());
                break;
            default:
                break; // Null
            }
        }
        // A record with too few values reads kind 0 (Null) for the rest and ends up here through
        // failed(); one with too many leaves bytes over, so atEnd() is false.
        if (f.failed() || !f.atEnd())
            raiseDamagedSource(
                m_path, QStringLiteral("Record %1 came back from the reader cut short.").arg(index + 1));
    }

private:
    QString m_path;
    QByteArray m_output; // shared with the other tables of the same answer
    QList<qsizetype> m_records;
    QList<SourceFieldDef> m_fields;
    // Mutable because readRecord is const but fills this cache as it decodes.
    mutable LocalDates m_dates;
};

std::shared_ptr<const SourceTable> tableOf(const ReaderAnswer &answer, const ReaderTable &table,
                                           const QString &path) {
    // QByteArray shares its bytes between copies, so the table can outlive the answer without
    // duplicating the output.
    return std::make_shared<ExternalTable>(path, answer.output, table.records,
                                           readTableFrame(answer, table, path).fields);
}

class AccessCatalog : public SourceCatalog {
public:
    explicit AccessCatalog(const QString &path) : m_path(path) {
        // The answer is dropped once the names are taken. run() uses m_path, so that member has to
        // be set in the initializer list.
        const ReaderAnswer answer = run({QStringLiteral("list"), path});
        for (const ReaderTable &table : answer.tables)
            m_names.append(readTableFrame(answer, table, path).name);
    }

    QStringList tableNames() const override { return m_names; }

    std::shared_ptr<const SourceTable> openTable(int index) const override {
        const ReaderAnswer answer = run({QStringLiteral("rows"), m_path, QString::number(index)});
        // This second run sees the file as it is now, where another table may have taken the
        // position. Comparing names keeps the caller from getting the records of a different
        // table, and the count is tested first because tables[0] needs it.
        if (answer.tables.size() != 1 ||
            readTableFrame(answer, answer.tables[0], m_path).name != m_names.at(index))
            raiseDamagedSource(m_path, QStringLiteral("The file changed while it was read."));
        return tableOf(answer, answer.tables[0], m_path);
    }

private:
    ReaderAnswer run(const QStringList &arguments) const {
        return runSourceReader(QStringList{QStringLiteral("access")} + arguments, m_path,
                               QStringLiteral("Access"));
    }

    QString m_path;
    QStringList m_names;
};

class ExcelCatalog : public SourceCatalog {
public:
    explicit ExcelCatalog(const QString &path) : m_path(path) {
        // Kept as long as the catalog lives, so openTable neither runs the reader nor touches the
        // file again. m_names is filled in the order of its tables, which lets one index serve
        // both lists.
        m_answer = runSourceReader({QStringLiteral("excel"), QStringLiteral("all"), path}, path,
                                   QStringLiteral("Excel"));
        for (const ReaderTable &table : m_answer.tables)
            m_names.append(readTableFrame(m_answer, table, path).name);
    }

    QStringList tableNames() const override { return m_names; }
    std::shared_ptr<const SourceTable> openTable(int index) const override {
        return tableOf(m_answer, m_answer.tables.at(index), m_path);
    }

private:
    QString m_path;
    ReaderAnswer m_answer;
    QStringList m_names;
};

} // namespace

std::shared_ptr<SourceCatalog> openAccessFile(const QString &path) {
    checkAccessFile(path);
    return std::make_shared<AccessCatalog>(path);
}

std::shared_ptr<SourceCatalog> openExcelFile(const QString &path) {
    checkExcelFile(path);
    return std::make_shared<ExcelCatalog>(path);
}

} // namespace dao
