// Tests of group values: the fast leading-number rule against the runtime's Val,
// text decoding, and the conversions into Single, Integer and Long.
#include "dxf/GroupValues.h"
#include "dxf/tests/DxfTestSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace kvdxf {
namespace {

using test::errorOf;

// Results are compared with exact equality, so a fast path that is off by the last bit fails.
// 9007199254740993 is one above 2^53 and has no double of its own, so both sides must round it the
// same way.
TEST(LeadingNumber, AgreesWithVal) {
    const char *texts[] = {"  12.5", "-3", "1.0E+20", "1.0e-5", "12abc", "abc", "", "   ", "1 2", "- 5",
                           "&H10", "&O17", "1D3", "1e", "1e+", ".5", "-.5e-2", "+7", "1,5", "1.5.3", "inf",
                           "nan", "0x10", "-", ".", "\t42", "0000123", "-0", "7e38",
                           // plain decimals at the edges of the whole-number-and-power-of-ten path
                           "5.", "12345.678901", "-0.000001", "9007199254740992", "9007199254740993",
                           "0.1234567890123456789", "1234567890123456789.5", "0.0000000000000000000000001",
                           "3.4028235677973366e38", "340282356779733661637539395458142568448.0"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(leadingNumber(text), vb::Val(QString::fromLatin1(text)));
    }
}

// The fixed seed gives the same 20000 numbers on each run, and i % 10 prints them with zero to
// nine decimals.
TEST(LeadingNumber, AgreesWithValOnDrawingCoordinates) {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> coordinate(-1e7, 1e7);
    for (int i = 0; i < 20000; ++i) {
        const QByteArray text = QByteArray::number(coordinate(random), 'f', i % 10);
        // ASSERT stops at the first mismatch, which would otherwise be repeated thousands of
        // times.
        ASSERT_EQ(leadingNumber(text.toStdString()), vb::Val(QString::fromLatin1(text))) << text.constData();
    }
}

TEST(LeadingNumber, OverflowIsErrorSixAsWithVal) {
    EXPECT_EQ(errorOf([] { leadingNumber("1e400"); }), vb::Err::Overflow);
}

TEST(DecodeDxfText, Utf8ElseWindows1252) {
    EXPECT_EQ(decodeDxfText("plain"), QString("plain"));
    // C3 98 is a valid UTF-8 pair. The lone B0 and 80 below are not, so they fall back to
    // Windows-1252, where 80 is the euro sign; in Latin-1 it would be a control character.
    EXPECT_EQ(decodeDxfText("\xC3\x98 25"), QString::fromUtf8("Ø 25"));
    EXPECT_EQ(decodeDxfText("90\xB0"), QString::fromUtf8("90°"));
    EXPECT_EQ(decodeDxfText("\x80 5"), QString::fromUtf8("€ 5"));
}

TEST(GroupValues, AbsentGroupsAreEmptyAndZero) {
    GroupValues values;
    values.set(10, "2.5");
    values.set(1, "text");
    EXPECT_EQ(values.number(10), 2.5);
    EXPECT_EQ(values.text(1), QString("text"));
    values.clear();
    EXPECT_FALSE(values.has(10));
    EXPECT_EQ(values.number(10), 0.0);
    EXPECT_EQ(values.text(1), QString());
    EXPECT_EQ(values.raw(1), std::string_view());
}

// The ties 2.5 and 3.5 go to the even neighbours 2 and 4. 40000 fits a Long but not an Integer,
// which ends at 32767. A Single ends near 3.4e38, so 3e38 passes and 1e39 overflows.
TEST(GroupValues, ConversionsRoundHalfToEvenAndCheckTheirRange) {
    GroupValues values;
    values.set(62, "2.5");
    values.set(63, "3.5");
    values.set(70, "40000");
    values.set(10, "1e39");
    values.set(11, "3e38");
    EXPECT_EQ(values.integer(62), 2);
    EXPECT_EQ(values.integer(63), 4);
    EXPECT_EQ(values.longValue(70), 40000);
    EXPECT_EQ(errorOf([&] { values.integer(70); }), vb::Err::Overflow);
    EXPECT_EQ(errorOf([&] { values.single(10); }), vb::Err::Overflow);
    EXPECT_EQ(values.single(11), 3e38f);
}

} // namespace
} // namespace kvdxf
