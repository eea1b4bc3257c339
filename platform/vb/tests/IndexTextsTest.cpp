// IndexTextsTest.cpp - shared index texts read as the texts they stand for.
#include "platform/vb/IndexTexts.h"

#include <gtest/gtest.h>

namespace {

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so a text made by way of a double
// would end in 2 instead of 3. 32767 and 32768 are the two sides of the 16-bit limit.
const qint64 kNumbers[] = {0, 7, 42, 1500, 32767, 32768, -1, -250, 9007199254740993};

TEST(IndexTextsTest, ReadsAsTheNumber) {
    for (const qint64 n : kNumbers) {
        SCOPED_TRACE(n);
        EXPECT_EQ(vb::indexText(n), QString::number(n));
        EXPECT_EQ(vb::indexText(n), QString::number(n)); // asked again
    }
}

TEST(IndexTextsTest, NamesReadAsPrefixAndNumber) {
    // With the empty prefix the expected name is the number alone.
    for (const QString &prefix : {QStringLiteral("Image"), QStringLiteral("Label"), QString()})
        for (const qint64 n : kNumbers) {
            SCOPED_TRACE(prefix.toStdString() + std::to_string(n));
            EXPECT_EQ(vb::indexedName(prefix, n), prefix + QString::number(n));
            EXPECT_EQ(vb::indexedName(prefix, n), prefix + QString::number(n));
        }
}

// Comparing constData() compares addresses, not characters, so equality means one shared buffer.
// For 40000 both temporaries live until the comparison ends, so the addresses cannot match through
// reused memory.
TEST(IndexTextsTest, SharesOneTextPerIndex) {
    EXPECT_EQ(vb::indexText(123).constData(), vb::indexText(123).constData());
    EXPECT_EQ(vb::indexedName(QStringLiteral("Line"), 9).constData(),
              vb::indexedName(QStringLiteral("Line"), 9).constData());
    EXPECT_NE(vb::indexText(40000).constData(), vb::indexText(40000).constData());
}

} // namespace
