// DxfFuzz.cpp - fuzz target: a DXF drawing loaded by the import server's reader into its
// drawing tables, with messages and progress going nowhere.
#include "dxf/DrawingTables.h"
#include "dxf/DxfReader.h"
#include "dxf/ErrorReporter.h"
#include "dxf/Feedback.h"
#include "testing/fuzz/FuzzInput.h"

namespace {

class SilentFeedback : public kvdxf::Feedback {
public:
    QString text(int id, const QVariantList &) override { return QString::number(id); }
    void logMessage(const QString &) override {}
    void logTrace(const QString &) override {}
    void showMessage(const QString &, int) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare();
    const QString file = kvfuzz::writeInput(data, size, QStringLiteral("drawing.dxf"));
    SilentFeedback feedback;
    kvdxf::ErrorReporter reporter(feedback);
    kvdxf::DrawingTables tables;
    kvdxf::DxfReader reader(tables, reporter);
    tables.InitDB(true, &reporter);
    reader.LoadDXF(file);
    return 0;
}
