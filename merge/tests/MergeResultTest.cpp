// MergeResultTest.cpp - devmerge merges the benchmark's data into the device database it
// always gave: its devices, vendors and pictures, row by row, hold the digest of the
// result the program gave before it was made faster.
#include "MergeFixture.h"
#include "merge/tests/SampleMergeFile.h"
#include "platform/dao/Sqlite.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QProcessEnvironment>

using namespace mergetest;

namespace {

// Every row the queries give, each as the text of its SQL literals.
QByteArray rowsDigest(const QString &path, const QStringList &queries) {
    const dao::ConnectionPtr conn = dao::openConnection(path, true);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &sql : queries) {
        dao::Statement rows(conn, sql);
        hash.addData(sql.toUtf8() + '\n');
        while (rows.step())
            hash.addData(rows.text(0).toUtf8() + '\n');
    }
    return hash.result().toHex();
}

// The literals of every column of a table's rows, in the order of the rows.
QString wholeRows(const QString &path, const QString &table) {
    QStringList literals;
    for (const dao::ColumnInfo &c : dao::tableColumns(dao::openConnection(path, true), table))
        literals << QStringLiteral("quote(%1)").arg(c.name);
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
        .arg(literals.join(QStringLiteral("||','||")), table);
}

class MergeResultTest : public MergeTest {};

TEST_F(MergeResultTest, TheBenchmarksMergeGivesTheSameDeviceDatabase) {
    const QString folder = dir.path(QStringLiteral("bench"));
    QDir().mkpath(folder);
    writeSampleMergeFiles(folder, 100);
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/sample.kdt"), devicePath));
    // The program itself, as an installation starts it.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KV_LANG", "en");
    process.setProcessEnvironment(env);
    process.start(kvtest::buildDir() + "/bin/devmerge", {"-INSTUPD:" + folder + "/bench.kdm"});
    ASSERT_TRUE(process.waitForFinished(300000));
    ASSERT_EQ(process.exitCode(), 0);
    // The sample's own pictures are drawn with the machine's fonts: their bytes are left out.
    const QString pictures = QStringLiteral(
        "SELECT quote(pictureId)||','||quote(Description)||','||"
        "quote(CASE WHEN Description LIKE 'bench-%' THEN Picture END) FROM pictures ORDER BY rowid");
    EXPECT_EQ(rowsDigest(devicePath, {wholeRows(devicePath, "chassisObjects"),
                                      wholeRows(devicePath, "product_family"), pictures}),
              "9f8075540afb5feeb59cfcbe2cc2dabe29760d671b790717fc10b75a9a57fc27");
}

} // namespace
