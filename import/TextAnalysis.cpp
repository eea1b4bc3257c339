/*
 * Measures a comma-delimited text file and writes the schema.ini that tells the text reader how to
 * read it. The measured line count and a column count go into that description, so measuring comes
 * first.
 */
#include "import/TextAnalysis.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/sources/SourceFiles.h"
#include "platform/dao/sources/TextLines.h"
#include "platform/dao/sources/TextSource.h"
#include "platform/win/Profile.h"

#include <QFile>
#include <algorithm>
#include <climits>

namespace kvimport {

int CommasInLine(std::string_view line) {
    return static_cast<int>(std::count(line.begin(), line.end(), ','));
}

TextFileShape measureTextFile(const QString &path) {
    const QByteArray bytes = dao::readSourceFile(path);
    if (bytes.contains('\0'))
        dao::raiseJet(dao::jetUnrecognizedFormat, path);
    // The text reader skips a UTF-8 byte-order mark; the count must match its records.
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const dao::TextLines lines(bytes, start);
    TextFileShape shape;
    shape.lines = lines.count();
    // The count has to fit an int.
    if (shape.lines > INT_MAX)
        dao::raiseTooLargeText(path);
    for (qsizetype i = 0; i < lines.count(); ++i) {
        // Commas separate columns, so a line with 2 commas has 3 columns; reaching the column
        // limit in commas is therefore already one column too many.
        shape.mostCommas = std::max<qsizetype>(shape.mostCommas, CommasInLine(lines.line(i)));
        if (shape.mostCommas >= dao::kMostTextColumns)
            dao::raiseTooLargeText(path); // the reader would refuse it too
    }
    return shape;
}

void writeSchemaIni(const QString &schemaPath, const QString &section, qsizetype lines, qsizetype columns) {
    // Removing the old file first keeps its sections and surplus Col entries out of the new
    // description.
    QFile::remove(schemaPath);
    win::ProfileBatch batch(schemaPath);
    auto write = [&](const QString &key, const QString &value) {
        win::WritePrivateProfileString(section, key, value, schemaPath);
    };
    write(QStringLiteral("ColNameHeader"), QStringLiteral("False"));
    write(QStringLiteral("Format"), QStringLiteral("Delimited(,)"));
    write(QStringLiteral("MaxScanRows"), QString::number(lines));
    write(QStringLiteral("CharacterSet"), QStringLiteral("OEM"));
    // Column keys count from 1: three columns give Col1 to Col3, named Column_1 to Column_3.
    for (qsizetype i = 1; i <= columns; ++i)
        write(QStringLiteral("Col%1").arg(i), QStringLiteral("Column_%1 Char").arg(i));
    batch.commit();
}

} // namespace kvimport
