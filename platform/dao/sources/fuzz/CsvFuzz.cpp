// CsvFuzz.cpp - fuzz target: one comma-delimited text file read as an import source.
#include "platform/dao/sources/fuzz/ReadWholeSource.h"
#include "testing/fuzz/FuzzInput.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare();
    const QString file = kvfuzz::writeInput(data, size, QStringLiteral("devices.csv"));
    dao::fuzz::readWholeSource(QFileInfo(file).absolutePath(), QStringLiteral("TEXT;"));
    return 0;
}
