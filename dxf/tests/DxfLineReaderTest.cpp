// Tests of the line layer: line ends, byte-order mark, positions, lines that cross
// the read buffer, and the errors at the end of a file and for unreadable paths.
#include "dxf/DxfLineReader.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace kvdxf {
namespace {

// QFile's destructor closes the file on return, so the whole content is on disk before a reader
// opens the path. WriteOnly truncates, so a second call with the same directory replaces the
// content.
QString writeFile(const kvtest::RunDir &dir, const QByteArray &content) {
    const QString path = dir.path("lines.txt");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

QStringList readAll(DxfLineReader &reader) {
    QStringList lines;
    while (!reader.atEnd()) {
        const std::string_view line = reader.readLine();
        // Latin-1 gives one character per byte, so a stray CR or a byte-order mark left in a line
        // would show up as extra characters.
        lines << QString::fromLatin1(line.data(), qsizetype(line.size()));
    }
    return lines;
}

// In the mixed case LF CR is not a pair: the LF ends SECTION and the CR ends an empty line, so all
// six contents give four lines.
TEST(DxfLineReader, EveryKindOfLineEndGivesTheSameLines) {
    struct Case {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"CR LF", "  0\r\nSECTION\r\n\r\nEOF\r\n"},
        {"LF", "  0\nSECTION\n\nEOF\n"},
        {"CR", "  0\rSECTION\r\rEOF\r"},
        {"mixed", "  0\r\nSECTION\n\rEOF"},
        {"byte-order mark", "\xEF\xBB\xBF  0\r\nSECTION\r\n\r\nEOF\r\n"},
        {"no final line end", "  0\r\nSECTION\r\n\r\nEOF"},
    };
    kvtest::RunDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DxfLineReader reader;
        reader.open(writeFile(dir, c.content));
        EXPECT_EQ(readAll(reader), QStringList({"  0", "SECTION", "", "EOF"}));
        EXPECT_EQ(reader.lineNumber(), 4);
        // The position counts raw bytes, line ends and byte-order mark included: 3 + 5 + 9 + 2 + 5
        // = 24 for the marked file.
        EXPECT_EQ(reader.position(), c.content.size());
    }
}

TEST(DxfLineReader, LinesAcrossTheBufferEndAndOverlongLinesStayIntact) {
    kvtest::RunDir dir;
    // A CR LF pair split by the end of the first buffer, then a line that spans
    // two buffers, then a line longer than any DXF line is kept to its limit.
    const qsizetype buffer = 1 << 20;
    QByteArray content(buffer - 1, 'a');
    content += "\r\nshort\r\n";
    // The b's start at byte 8 of the second buffer, so their last four fall into the third.
    content += QByteArray(buffer - 4, 'b') + "\n";
    // The five bytes over the limit are dropped from the line but still count in the position
    // checked at the end.
    content += QByteArray(DxfLineReader::MaxLineLength + 5, 'c') + "\nlast";
    DxfLineReader reader;
    reader.open(writeFile(dir, content));
    EXPECT_EQ(reader.readLine().size(), std::size_t(buffer - 1));
    EXPECT_EQ(reader.readLine(), "short");
    EXPECT_EQ(reader.readLine().size(), std::size_t(buffer - 4));
    EXPECT_EQ(reader.readLine().size(), std::size_t(DxfLineReader::MaxLineLength));
    EXPECT_EQ(reader.readLine(), "last");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.position(), content.size());
}

// These are 1,800,000 bytes; a buffer of 1 << 20 bytes ends between the 1 and the 2 of a line, as
// 1048576 = 3 * 349525 + 1.
TEST(DxfLineReader, AFileOfCarriageReturnsAcrossManyBuffersReadsEveryLine) {
    kvtest::RunDir dir;
    QByteArray content;
    for (int i = 0; i < 600000; ++i)
        content += "12\r";
    DxfLineReader reader;
    reader.open(writeFile(dir, content));
    int lines = 0;
    while (!reader.atEnd()) {
        // ASSERT stops at the first wrong line instead of reporting up to 600000 failures.
        ASSERT_EQ(reader.readLine(), "12");
        ++lines;
    }
    EXPECT_EQ(lines, 600000);
}

TEST(DxfLineReader, ReadingPastTheEndIsErrorSixtyTwoNamingTheLine) {
    kvtest::RunDir dir;
    DxfLineReader reader;
    reader.open(writeFile(dir, "one\ntwo\n"));
    reader.readLine();
    reader.readLine();
    try {
        reader.readLine();
        FAIL() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), vb::Err::InputPastEnd);
        // The error names the last line that was read; the final line end does not start a third,
        // empty line.
        EXPECT_TRUE(e.description().contains("after line 2")) << e.description().toStdString();
    }
}

TEST(DxfLineReader, MissingFilesAndFoldersAreFileErrors) {
    kvtest::RunDir dir;
    DxfLineReader reader;
    try {
        reader.open(dir.root() + "/missing.dxf");
        FAIL() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), vb::Err::FileNotFound);
        EXPECT_EQ(e.description(), "File not found: " + dir.root() + "/missing.dxf") << "names the file";
    }
    try {
        // The folder exists, so it must give an access error and not "not found". The same reader
        // is used again after its failed open.
        reader.open(dir.root());
        FAIL() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), vb::Err::PathFileAccess);
    }
}

TEST(DxfLineReader, AnEmptyFileIsAtItsEndAtOnce) {
    kvtest::RunDir dir;
    DxfLineReader reader;
    reader.open(writeFile(dir, ""));
    // The end must be known before any readLine, or a loop like readAll would run into the
    // past-end error.
    EXPECT_TRUE(reader.atEnd());
}

} // namespace
} // namespace kvdxf
