// Reading an import source from end to end: a 30,000-line CSV of 40 columns and a
// 10,000-record .dbf of 40 fields (aim: under 0.5 s each), and the same 10,000 rows of 40
// columns from a workbook and from an Access table, both read in the reader process. A
// quarter of the values are dates, which the reader makes itself (FreeXL would count the
// days from 1900 one at a time), so the workbook is read once more with its dates as
// numbers. An Excel 97 workbook of 20,000 rows is read the same way.
//
// For whole-process timings against xls_yardstick.py and csv_yardstick.py:
//   kv_dao_sources_bench --write-files FOLDER   writes devices.xls (Excel 97, 20,000 rows
//                                               of 40 under a heading row) and devices.csv
//                                               (20,000 lines of 40)
//   kv_dao_sources_bench --read FOLDER          reads every value of both, one run each:
//   kv_dao_sources_bench --read-excel FILE      ... of the workbook's first sheet
//   kv_dao_sources_bench --read-text FOLDER     ... of the folder's devices.csv
#include "platform/dao/sources/SourceDatabase.h"
#include "platform/dao/sources/tests/BiffWriter.h"
#include "platform/dao/sources/tests/DbfWriter.h"
#include "platform/dao/sources/tests/JetWriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Columns = 40;

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

// A value of a row: names, numbers and dates by column, as device lists have them.
QVariant value(int row, int column) {
    switch (column % 4) {
    case 0:
        return QStringLiteral("Device %1-%2").arg(row).arg(column);
    case 1:
        return row * 10 + column;
    case 2:
        return QDate(2000, 1, 1).addDays(row % 3000);
    default:
        return QStringLiteral("Vendor %1").arg(row % 97);
    }
}

QByteArray csv(int lines) {
    QByteArray out;
    for (int r = 0; r < lines; ++r) {
        for (int c = 0; c < Columns; ++c) {
            if (c)
                out += ',';
            out += value(r, c).toString().toUtf8();
        }
        out += "\r\n";
    }
    return out;
}

QByteArray dbf(int records) {
    sourcetest::DbfSpec spec;
    for (int c = 0; c < Columns; ++c) {
        const char type = c % 4 == 1 ? 'N' : c % 4 == 2 ? 'D' : 'C';
        spec.fields.append({"F" + QByteArray::number(c + 1), type, type == 'N' ? 10 : type == 'D' ? 8 : 20});
    }
    for (int r = 0; r < records; ++r) {
        sourcetest::DbfRecordSpec record;
        for (int c = 0; c < Columns; ++c) {
            const QVariant v = value(r, c);
            record.values.append(c % 4 == 2 ? v.toDate().toString("yyyyMMdd").toLatin1()
                                            : v.toString().toLatin1());
        }
        spec.records.append(record);
    }
    return sourcetest::dbfFile(spec);
}

QList<QVariantList> rows(int count, bool headings, bool dates = true) {
    QList<QVariantList> out;
    if (headings) {
        QVariantList names;
        for (int c = 0; c < Columns; ++c)
            names.append(QStringLiteral("Field%1").arg(c + 1));
        out.append(names);
    }
    for (int r = 0; r < count; ++r) {
        QVariantList values;
        for (int c = 0; c < Columns; ++c)
            values.append(c % 4 != 2 ? value(r, c)
                          : dates    ? QVariant(value(r, c).toDate().startOfDay())
                                     : QVariant(value(r, c).toDate().toJulianDay()));
        out.append(values);
    }
    return out;
}

QByteArray workbook(int records, bool dates, bool biff8 = false) {
    sourcetest::BiffOptions options;
    options.biff8 = biff8;
    return sourcetest::biff5Workbook({{"Devices", rows(records, true, dates)}}, options);
}

QByteArray access(int records) {
    sourcetest::JetTable table{"Devices", {}, rows(records, false)};
    for (int c = 0; c < Columns; ++c)
        table.columns.append({QStringLiteral("Field%1").arg(c + 1), c % 4 == 1   ? sourcetest::JetLong
                                                                    : c % 4 == 2 ? sourcetest::JetDate
                                                                                 : sourcetest::JetText});
    return sourcetest::jet4File({table});
}

// Opens the source and reads every value of every record, as the import reads a table.
qint64 readAll(const QString &name, const QString &connect, const QString &table) {
    qint64 values = 0;
    dao::SourceDatabase db = dao::OpenSourceDatabase(name, connect);
    dao::SourceRecordset rs = db.OpenRecordset(table);
    for (; !rs.Eof(); rs.MoveNext())
        for (int f = 0; f < rs.FieldCount(); ++f) {
            benchmark::DoNotOptimize(rs.Fields(f).Value());
            ++values;
        }
    return values;
}

void readSource(benchmark::State &state, const QString &name, const QString &connect, const QString &table) {
    qint64 values = 0;
    for (auto _ : state)
        values += readAll(name, connect, table);
    state.SetItemsProcessed(values);
}

void BM_Csv30000Lines(benchmark::State &state) {
    static const bool written = (writeFile(folder().path() + "/devices.csv", csv(30000)), true);
    (void)written;
    readSource(state, folder().path(), "TEXT;", "devices#csv");
}

void BM_Dbf10000Records(benchmark::State &state) {
    static const bool written = (writeFile(folder().path() + "/devices.dbf", dbf(10000)), true);
    (void)written;
    readSource(state, folder().path(), "dBASE IV;", "devices");
}

void BM_Workbook10000Rows(benchmark::State &state) {
    const QString path = folder().path() + "/devices.xls";
    static const bool written = (writeFile(path, workbook(10000, true)), true);
    (void)written;
    readSource(state, path, "EXCEL 5.0", "Devices");
}

void BM_Workbook10000RowsWithoutDates(benchmark::State &state) {
    const QString path = folder().path() + "/numbers.xls";
    static const bool written = (writeFile(path, workbook(10000, false)), true);
    (void)written;
    readSource(state, path, "EXCEL 5.0", "Devices");
}

void BM_Excel97Workbook20000Rows(benchmark::State &state) {
    const QString path = folder().path() + "/devices97.xls";
    static const bool written = (writeFile(path, workbook(20000, true, true)), true);
    (void)written;
    readSource(state, path, "EXCEL 5.0", "Devices");
}

void BM_Access10000Rows(benchmark::State &state) {
    const QString path = folder().path() + "/devices.mdb";
    static const bool written = (writeFile(path, access(10000)), true);
    (void)written;
    readSource(state, path, "", "Devices");
}

} // namespace

BENCHMARK(BM_Csv30000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dbf10000Records)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Workbook10000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Workbook10000RowsWithoutDates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Excel97Workbook20000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Access10000Rows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QByteArray mode = argc == 3 ? QByteArray(argv[1]) : QByteArray();
    const QString where = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode == "--write-files") {
        writeFile(where + "/devices.xls", workbook(20000, true, true));
        writeFile(where + "/devices.csv", csv(20000));
        return 0;
    }
    if (mode == "--read-excel" || mode == "--read-text" || mode == "--read") {
        qint64 values = 0;
        if (mode != "--read-text")
            values += readAll(mode == "--read" ? where + "/devices.xls" : where, "EXCEL 5.0", "Devices");
        if (mode != "--read-excel")
            values += readAll(where, "TEXT;", "devices#csv");
        std::printf("%lld values\n", static_cast<long long>(values));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
