// Tests of the tagger: group codes by the leading-number rule, the pairs of one
// entity, and the errors that name their line.
#include "dxf/DxfTagger.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"
#include "testing/VbErrors.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kvdxf {
namespace {

using kvtest::errorOf;

// The tagger is bound to m_lines for its whole life, so m_lines must stay declared before it.
// open() points the same line reader at new content.
class Tagger : public ::testing::Test {
protected:
    DxfTagger &open(const QByteArray &content) {
        const QString path = m_dir.path("pairs.dxf");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        // The QFile is still in scope when the reader opens the path, so it must be closed here to
        // flush its buffer.
        file.close();
        m_lines.open(path);
        return m_tagger;
    }

    kvtest::RunDir m_dir;
    DxfLineReader m_lines;
    DxfTagger m_tagger{m_lines};
};

// Halves round to the even neighbour: 10.5 gives 10 and 11.5 gives 12. A line without a leading
// number gives 0.
TEST_F(Tagger, GroupCodesTakeTheLeadingNumber) {
    const struct {
        const char *line;
        int code;
    } cases[] = {{"  0", 0}, {" 10", 10}, {"1001", 1001}, {"-1", -1},   {"10.5", 10}, {"11.5", 12},
                 {"abc", 0}, {"  7 ", 7}, {"", 0},        {"\t62", 62}, {"330", 330}, {"00005", 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(open(QByteArray(c.line) + "\n").readCode(), c.code);
    }
}

TEST_F(Tagger, ACodeBeyondSixteenBitsAndTheEndOfTheFileNameTheirLine) {
    DxfTagger &tagger = open("  0\n99999\n");
    EXPECT_EQ(tagger.readCode(), 0);
    QString description;
    EXPECT_EQ(errorOf([&] { tagger.readCode(); }, &description), vb::Err::Overflow);
    EXPECT_EQ(description, QString("Overflow in the group code at line 2"));
    EXPECT_EQ(errorOf([&] { tagger.readCode(); }, &description), vb::Err::InputPastEnd);
    EXPECT_EQ(description, QString("Input past end of file after line 2"));
}

// Reading stops once the code 9 or 0 itself is consumed, which leaves the value line to readValue.
// The pairs 100, 1001 and 81 lie outside the kept range and do not end the entity.
TEST_F(Tagger, AnEntityEndsAtCodeZeroOrNineAndKeepsCodesOneToEighty) {
    DxfTagger &tagger =
        open(" 8\nWALLS\n100\nAcDbEntity\n 10\n1.5\n1001\nAPP\n 81\nx\n 80\n80!\n  9\n$EXTMAX\n"
             " 10\n2\n  0\nLINE\n");
    GroupValues values;
    tagger.readEntity(values);
    EXPECT_EQ(values.text(8), QString("WALLS"));
    EXPECT_EQ(values.number(10), 1.5);
    EXPECT_EQ(values.text(80), QString("80!"));
    EXPECT_EQ(tagger.readValue(), "$EXTMAX"); // left for the caller
    tagger.readEntity(values);
    // The second readEntity must clear what the first one stored, or layer WALLS would leak into
    // the next entity.
    EXPECT_FALSE(values.has(8));
    EXPECT_EQ(values.number(10), 2);
    EXPECT_EQ(tagger.readValue(), "LINE");
}

} // namespace
} // namespace kvdxf
