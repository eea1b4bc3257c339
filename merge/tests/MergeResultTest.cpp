// MergeResultTest.cpp - the merge of the benchmark's data gives the device database it
// always gave: its devices, pictures and vendors, row by row, hold the digest of the
// result the merge made before it was made faster.
#include "MergeFixture.h"
#include "merge/MergeSteps.h"
#include "merge/tests/SampleMergeFile.h"
#include "platform/dao/Sqlite.h"

#include <QCryptographicHash>

using namespace mergetest;

namespace {

// Every row of the tables, each as the text of its SQL literals in column order.
QByteArray tablesDigest(const QString &path, const QStringList &tables) {
    const dao::ConnectionPtr conn = dao::openConnection(path, true);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &table : tables) {
        QStringList literals;
        for (const dao::ColumnInfo &c : dao::tableColumns(conn, table))
            literals << QStringLiteral("quote(%1)").arg(c.name);
        dao::Statement rows(conn, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                      .arg(literals.join(QStringLiteral("||','||")), table));
        hash.addData(table.toUtf8() + '\n');
        while (rows.step())
            hash.addData(rows.text(0).toUtf8() + '\n');
    }
    return hash.result().toHex();
}

class MergeResultTest : public MergeTest {};

TEST_F(MergeResultTest, TheBenchmarksMergeGivesTheSameDeviceDatabase) {
    const QString folder = dir.path(QStringLiteral("bench"));
    QDir().mkpath(folder);
    writeSampleMergeFiles(folder, 100);
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/sample.kdt"), devicePath));
    ctx->deviceDatabasePath = devicePath;
    ctx->state.booSilentMode = true;
    kvmerge::applyMergeFile(*ctx, folder + QStringLiteral("/bench.kdm"));
    ASSERT_TRUE(ctx->state.booMergeCompleted);
    EXPECT_EQ(tablesDigest(devicePath, {"chassisObjects", "pictures", "product_family"}),
              "54b7e5540b2a5f72ced0dd6824095d76e09abf271db9aa48a783523ea8160422");
}

} // namespace
