// TextAnalysisTest.cpp - lines and commas of a text file, whatever its line ends, and the
// description written for it.
#include "import/TextAnalysis.h"
#include "platform/dao/DaoError.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"
#include "testing/VbErrors.h"

#include <gtest/gtest.h>

namespace kvimport {
namespace {

using kvtest::errorOf;

// Quotes are not looked at, so "x, y",z counts 2. The last case is UTF-8, where no byte of a
// longer character equals a comma, so counting bytes is enough.
TEST(TextAnalysis, CommasCountWhereverTheyStand) {
    struct Case {
        const char *line;
        int commas;
    } cases[] = {{"", 0},     {"a", 0},          {"a,b", 1},
                 {",,,,", 4}, {"\"x, y\",z", 2}, {"caf\xc3\xa9,\xe6\x97\xa5,", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CommasInLine(c.line), c.commas);
    }
}

TEST(TextAnalysis, LinesEndAtCrCrLfOrLf) {
    struct Case {
        const char *name;
        QByteArray bytes;
        // commas is the highest count in one record, not the sum: the LF case has 2, 0 and 1 and
        // expects 2. Lines are records, so a line end between a pair of quotes does not count,
        // while a quote left open must not swallow the rest of the file.
        qsizetype lines, commas;
    } cases[] = {
        {"empty file", "", 0, 0},
        {"CR LF", "a,b\r\nc\r\n", 2, 1},
        {"LF only", "a,b,c\nd\ne,f\n", 3, 2},
        {"CR only", "a\rb,c,d,e\r", 2, 3},
        {"mixed", "a\r\nb,\nc,,\rd", 4, 2},
        {"no end on the last line", "a,b\nc,d,e", 2, 2},
        {"empty lines count", "\n\n\n", 3, 0},
        {"quoted comma", "\"1,2\",3\n4\n", 2, 2},
        {"quoted line ends", "\"a\r\nb\",1\r\n\"c\nd,e,f\"\n", 2, 2},
        {"a quote never closed ends at its line", "x,\"a\nb\n", 2, 1},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a,b\n",
         1, 1},
    };
    kvtest::RunDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path("file.txt");
        kvtest::writeFile(path, c.bytes);
        const TextFileShape shape = measureTextFile(path);
        EXPECT_EQ(shape.lines, c.lines);
        EXPECT_EQ(shape.mostCommas, c.commas);
    }
}

TEST(TextAnalysis, FilesThatAreNoTextFail) {
    kvtest::RunDir dir;
    const QString binary = dir.path("binary.txt");
    // The length keeps the zero bytes in the array. The commas at the end must not make it pass as
    // text.
    kvtest::writeFile(binary, QByteArray("MZ\x90\0\x03\0\0\0,,", 10));
    EXPECT_EQ(errorOf([&] { measureTextFile(binary); }), dao::jetUnrecognizedFormat);
    const QString utf16 = dir.path("utf16.txt");
    // The literal is split because the a would otherwise be read as a further hex digit of \xfe.
    // The bytes are a,b in UTF-16 with its byte-order mark.
    kvtest::writeFile(utf16, QByteArray("\xff\xfe"
                                        "a\0,\0b\0",
                                        8));
    EXPECT_EQ(errorOf([&] { measureTextFile(utf16); }), dao::jetUnrecognizedFormat);
    EXPECT_EQ(errorOf([&] { measureTextFile(dir.path("missing.txt")); }), dao::jetFileNotFound);
    const QString wide = dir.path("wide.txt");
    // 255 commas make 256 columns, one more than the 255 fields a Jet table can have.
    kvtest::writeFile(wide, "a" + QByteArray(255, ',') + "\n");
    EXPECT_EQ(errorOf([&] { measureTextFile(wide); }), dao::jetCorrupt);
    EXPECT_EQ(errorOf([&] { measureTextFile(dir.root()); }), dao::jetCannotOpen); // a folder
}

TEST(TextAnalysis, TheDescriptionNamesEveryColumnAsText) {
    kvtest::RunDir dir;
    const QString schema = dir.path("work/schema.ini");
    kvtest::writeFile(schema, "[old.txt]\nColNameHeader=True\n");
    // The arguments after the file name are the number of lines, then of columns. The section for
    // old.txt must be gone afterwards: the file is replaced, not added to.
    writeSchemaIni(schema, "j456123.txt", 7, 3);
    EXPECT_EQ(kvtest::readFile(schema), QByteArray("[j456123.txt]\n"
                                                   "ColNameHeader=False\n"
                                                   "Format=Delimited(,)\n"
                                                   "MaxScanRows=7\n"
                                                   "CharacterSet=OEM\n"
                                                   "Col1=Column_1 Char\n"
                                                   "Col2=Column_2 Char\n"
                                                   "Col3=Column_3 Char\n"));
    writeSchemaIni(schema, "j456123.txt", 0, 1); // an empty file: no lines, one column
    EXPECT_TRUE(kvtest::readFile(schema).contains("MaxScanRows=0\nCharacterSet=OEM\nCol1=Column_1 Char\n"));
}

} // namespace
} // namespace kvimport
