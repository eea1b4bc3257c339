// ReportFileFuzz.cpp - fuzz target: a report file run by the report engine over an export
// of devices, slots, ports and media, to a print file of each type.
#include "platform/print/ReportEngine.h"
#include "platform/print/ReportOutput.h"
#include "platform/print/tests/ReportFixture.h"
#include "platform/vb/VbError.h"
#include "testing/fuzz/FuzzInput.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare(true);
    static const QString export_ = [] {
        const QString path = QDir::temp().filePath(QStringLiteral("export.mdb"));
        kvtest::writeReportFixture(path, 6, 2);
        return path;
    }();
    print::ReportEngine engine;
    engine.dataFile = export_;
    engine.reportFile = kvfuzz::writeInput(data, size, QStringLiteral("fuzz.rpt"));
    engine.destination = print::toFile;
    for (int type : {print::CommaSeparated, print::TextFormat, print::DifFormat}) {
        engine.printFileType = type;
        engine.printFile = QDir::temp().filePath(QStringLiteral("out.txt"));
        QFile::remove(engine.printFile);
        try {
            engine.run();
        } catch (const vb::VbError &) {
            return 0; // the same file fails the same way for every type
        }
    }
    return 0;
}
