// DbaseFuzz.cpp - fuzz target: a dBase or FoxPro table read as an import source. The
// input is the table; where it holds the separator line below, what follows is the memo
// file beside it (.dbt and .fpt), so that memo fields are fuzzed too.
#include "platform/dao/sources/fuzz/ReadWholeSource.h"
#include "testing/fuzz/FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray kMemoSeparator = "\n--memo--\n";

void writeBeside(const QString &table, const QString &suffix, const QByteArray &bytes) {
    QFile file(QFileInfo(table).dir().filePath(QStringLiteral("devices.") + suffix));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare();
    const QByteArray input = kvfuzz::bytesOf(data, size);
    const qsizetype at = input.indexOf(kMemoSeparator);
    const QByteArray table = at < 0 ? input : input.left(at);
    const QString file = kvfuzz::writeInput(data, size_t(table.size()), QStringLiteral("devices.dbf"));
    if (at >= 0) {
        const QByteArray memo = input.mid(at + kMemoSeparator.size());
        writeBeside(file, QStringLiteral("dbt"), memo);
        writeBeside(file, QStringLiteral("fpt"), memo);
    }
    for (const char *connect : {"dBASE IV;", "FoxPro 2.6;"})
        dao::fuzz::readWholeSource(QFileInfo(file).absolutePath(), QString::fromLatin1(connect));
    return 0;
}
