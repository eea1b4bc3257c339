// Tests of the statistics text after a load and of the error reporter's texts.
#include "dxf/DisplayStats.h"
#include "DxfTestSupport.h"
#include "platform/vb/VbError.h"

namespace kvdxf::test {
namespace {

// Checks the texts a user gets to see: the statistics after a load, and the reports of errors. The
// statistics are built from the drawing tables, so a load has to come first; DisplayStats shows
// them through the feedback, while DisplayStatsText only returns the text. The recording feedback
// keeps shown texts, their icons and logged messages in separate lists, which the tests compare
// word for word.
class Statistics : public ReaderTest {};

TEST_F(Statistics, TextAfterALoad) {
    Dxf dxf;
    dxf.layerTable({{"0", 7}, {"A", 1}});
    dxf.section("BLOCKS").block("B").lineEntity(0, 0, 1, 1).endblk().endsec();
    dxf.section("ENTITIES");
    for (int i = 0; i < 1234; ++i)
        dxf.lineEntity(i * 0.5, -2.125, i * 0.5 + 1, 3.5);
    dxf.insert("B", 0, 0).pair(0, "CIRCLE").pair(10, 0.0).pair(20, 0.0).pair(40, 1.0);
    dxf.pair(0, "TEXT").pair(1, "t").pair(40, 1.0).endsec().eof();
    EXPECT_TRUE(load(dxf));
    reader.DisplayStats("C:/drawings/plan.dxf");
    ASSERT_EQ(feedback.shown.size(), 1);
    EXPECT_EQ(feedback.icons.front(), vb::vbInformation);
    // 1,237 entities are the 1,234 lines, the line replayed from B, the circle and the text. The
    // insert itself is not counted.
    EXPECT_EQ(feedback.shown.front(), QString("C:/drawings/plan.dxf\n\n"
                                              "Entities: 1,237\n"
                                              "Lines: 1,235\n"
                                              "Polylines: 0\n"
                                              "Arcs and circles: 1\n"
                                              "Solids: 0\n"
                                              "Text: 1\n"
                                              "Layers: 2\n"
                                              "Blocks: 1\n"
                                              "Attributes: 0\n\n"
                                              "Left: -1.\n"
                                              "Top: 3.5\n"
                                              "Right: 617.5\n"
                                              "Bottom: -2.13\n"));
}

TEST_F(Statistics, AnEmptyDrawingShowsTheStartExtents) {
    EXPECT_TRUE(load(QByteArray("SECTION\n")));
    const QString text = DisplayStatsText(tables, "empty.dxf");
    EXPECT_TRUE(text.contains("Entities: 0\n"));
    // The start value is 1e30 held as a float, which is not exactly a power of ten, so only the
    // leading digits are compared.
    EXPECT_TRUE(text.contains("Left: 1,000,000,0")) << text.toStdString();
}

TEST(ErrorReporter, LogsAndShowsText1049) {
    RecordingFeedback feedback;
    ErrorReporter reporter(feedback);
    reporter.ReportError("Zoom", "DXFIN", "Division by zero", 11);
    // This form takes the number and the description from the error itself, 62 and its standard
    // text.
    reporter.ReportError("Min", "Demo", vb::VbError(vb::Err::InputPastEnd));
    reporter.ReportError("P", "M", "", 5);
    // The log names module and procedure; the text shown to the user carries only the number and
    // the description. An empty description leaves its place empty in both.
    EXPECT_EQ(feedback.messages, QStringList({"Error 11: Division by zero in module DXFIN procedure Zoom",
                                              "Error 62: Input past end of file in module Demo procedure Min",
                                              "Error 5:  in module M procedure P"}));
    EXPECT_EQ(feedback.shown,
              QStringList({"#1049|11|Division by zero", "#1049|62|Input past end of file", "#1049|5|"}));
    EXPECT_EQ(feedback.icons, QList<int>(3, vb::vbCritical));
}

} // namespace
} // namespace kvdxf::test
