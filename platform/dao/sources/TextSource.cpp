/*
 * Serves a folder of comma-delimited files as tables of text columns. TextFolder lists the files
 * once, when it is built; openTable hands a path to readTextTable, which loads the whole file into
 * a TextTable. That constructor finds the records, picks the decoding and counts the columns,
 * while readRecord splits and decodes one record per call.
 */
#include "platform/dao/sources/TextSource.h"

#include "platform/dao/DaoTypes.h"
#include "platform/dao/sources/LegacyText.h"
#include "platform/dao/sources/SourceErrors.h"
#include "platform/dao/sources/SourceFiles.h"
#include "platform/dao/sources/TextLines.h"
#include "platform/dao/sources/Utf8Check.h"

#include <algorithm>
#include <climits>

namespace dao {

namespace {

const QStringList TextExtensions = {QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("tab"),
                                    QStringLiteral("asc")};

bool isUtf8(const QByteArray &bytes, qsizetype start) {
    return isValidUtf8(bytes.constData() + start, bytes.size() - start);
}

// One more than the most commas in a record.
qsizetype textColumns(const QString &path, const TextLines &lines) {
    // recordCount() narrows the count to int, so a larger one must be refused here.
    if (lines.count() > INT_MAX)
        raiseTooLargeText(path);
    qsizetype commas = 0;
    for (qsizetype i = 0; i < lines.count(); ++i) {
        const std::string_view line = lines.line(i);
        // Quoted commas count too, so a table can be wider than its records but not narrower:
        // "a,b",c has two commas and makes three columns, though it splits into two fields.
        commas = std::max<qsizetype>(commas, std::count(line.begin(), line.end(), ','));
        // 254 commas make 255 columns and pass; 255 would make 256, one over the limit.
        if (commas >= kMostTextColumns)
            raiseTooLargeText(path); // before a long line of commas costs a value per comma on every line
    }
    return commas + 1;
}

class TextTable : public SourceTable {
public:
    TextTable(const QString &path, QByteArray bytes, const QByteArray &oemCodePage)
        : m_bytes(std::move(bytes)), m_lines(m_bytes, bomLength()), m_utf8(isUtf8(m_bytes, bomLength())) {
        // NUL is valid UTF-8, so the check behind m_utf8 lets it through and it needs this test of
        // its own.
        if (m_bytes.contains('\0'))
            raiseUnrecognizedSource(path,
                                    QStringLiteral("It holds NUL bytes, so it is no comma-delimited text "
                                                   "file (UTF-16 text is not read)."));
        if (!m_utf8)
            m_legacy = std::make_unique<LegacyText>(oemCodePage);
        const qsizetype columns = textColumns(path, m_lines);
        for (qsizetype c = 1; c <= columns; ++c)
            m_fields.append({QStringLiteral("Column_%1").arg(c), dbText});
    }

    const QList<SourceFieldDef> &fields() const override { return m_fields; }
    int recordCount() const override { return static_cast<int>(m_lines.count()); }

    void readRecord(int index, QVariantList &values) const override {
        // Every value starts as an invalid QVariant, so a record with fewer fields than the table
        // has columns leaves the last ones Null.
        values = QVariantList(m_fields.size());
        const std::vector<std::string_view> &parts = m_splitter.split(m_lines.line(index));
        for (size_t i = 0; i < parts.size() && i < static_cast<size_t>(values.size()); ++i) {
            const std::string_view part = parts[i];
            // A quoted empty value ("") arrives here empty as well and also becomes Null.
            if (part.empty())
                continue; // Null
            const auto length = static_cast<qsizetype>(part.size());
            values[static_cast<qsizetype>(i)] =
                m_utf8 ? QString::fromUtf8(part.data(), length) : m_legacy->decode(part.data(), length);
        }
    }

private:
    qsizetype bomLength() const { return m_bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0; }

    // Must stay declared before m_lines and m_utf8, which are initialized from it. m_lines keeps a
    // reference to this very member, so the bytes must not change or move to another object
    // afterwards.
    QByteArray m_bytes;
    TextLines m_lines;
    bool m_utf8;
    // Set only when m_utf8 is false; readRecord relies on that pairing.
    std::unique_ptr<LegacyText> m_legacy;
    QList<SourceFieldDef> m_fields;
    // Scratch space that readRecord overwrites on each call, mutable because that method is const.
    // Two threads must not read records of the same table at once.
    mutable CsvSplitter m_splitter;
};

class TextFolder : public SourceCatalog {
public:
    TextFolder(const QString &folder, const SourceOptions &options)
        : m_folder(folder), m_files(filesWithExtensions(folder, TextExtensions)),
          m_oemCodePage(options.oemCodePage) {}

    QStringList tableNames() const override {
        QStringList names;
        for (const QString &file : m_files) {
            QString name = file;
            // The files were chosen by their suffix, so a dot is there to replace. The order of
            // m_files is kept, since openTable uses the same index.
            name[file.lastIndexOf(QLatin1Char('.'))] = QLatin1Char('#');
            names.append(name);
        }
        return names;
    }

    std::shared_ptr<const SourceTable> openTable(int index) const override {
        return readTextTable(m_folder + QLatin1Char('/') + m_files.at(index), m_oemCodePage);
    }

private:
    QString m_folder;
    QStringList m_files;
    QByteArray m_oemCodePage;
};

} // namespace

void raiseTooLargeText(const QString &path) {
    raiseDamagedSource(path, QStringLiteral("It has more lines or columns than a table can hold."));
}

std::shared_ptr<SourceCatalog> openTextFolder(const QString &name, const SourceOptions &options) {
    return std::make_shared<TextFolder>(sourceFolder(name), options);
}

std::shared_ptr<const SourceTable> readTextTable(const QString &path, const QByteArray &oemCodePage) {
    return std::make_shared<TextTable>(path, readSourceFile(path), oemCodePage);
}

} // namespace dao
