// Ver2SheetFuzz.cpp - fuzz target: a version-2 design sheet converted into a new design.
// An input that is not a file image is SQL run on an empty database (the seeds make the
// old program's tables and rows).
#include "design/canvas/fuzz/FuzzSheets.h"
#include "platform/dao/Sqlite.h"
#include "testing/fuzz/FuzzInput.h"

#include <QDir>

using namespace kvdesign;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare(true);
    fuzz::FuzzSheets &s = fuzz::fuzzSheets();
    static const QString empty = [] {
        const QString path = QDir::temp().filePath(QStringLiteral("empty.kds"));
        dao::openConnection(path, false, true)->execute(QStringLiteral("PRAGMA user_version = 0"));
        return path;
    }();
    const QString file = kvfuzz::writeDatabaseInput(data, size, QStringLiteral("old.kds"), empty);
    if (file.isEmpty())
        return 0;
    s.reader.Convert(file);
    s.closeAll();
    return 0;
}
