/*
 * Fixes the rules by which texts, numbers and variants turn into numbers, Booleans and texts, and
 * the error raised when they cannot. Most tests walk a table or list, with SCOPED_TRACE naming the
 * failing entry. Where the error number matters, a try block fails if the call returns and the
 * handler checks the number; elsewhere EXPECT_THROW only asks for a VbError.
 */
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QDate>
#include <cmath>
#include <gtest/gtest.h>

using namespace vb;

// Val reads as far as the text still makes a number and ignores the rest: "1.5.6" gives 1.5, "12e"
// gives 12, and "abc" gives 0 without an error. Blanks between digits are skipped, and D marks an
// exponent as E does. "&HFFFF" is -1 because 65535 is taken as a signed 16-bit value.
TEST(Val, LeadingNumberRule) {
    struct Case {
        const char *text;
        double expected;
    } cases[] = {
        {"", 0},        {"abc", 0},      {"12abc", 12}, {"  -12.5kg", -12.5}, {"1 2 3", 123},
        {"1.5.6", 1.5}, {"2e3", 2000},   {"2D2", 200},  {"12e", 12},          {"&H10", 16},
        {"&HFFFF", -1}, {"&O17", 15},    {".5", 0.5},   {"-.25x", -0.25},     {"+7", 7},
        {"1,000", 1},   {"\t\n 42", 42}, {"--5", 0},    {"1e-2", 0.01},       {"&H", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected);
    }
}

// WholeNumber accepts an optional sign and 1 to 15 ASCII digits, nothing else. An empty result
// does not mean the text is no number, as "12.5" shows, only that it must be read another way.
// Fifteen digits stay below 2^53, so each such value is exact in a double.
TEST(Conversions, AWholeNumberAloneReadsAsEveryConversionReadsIt) {
    struct Case {
        const char *text;
        std::optional<double> whole;
    } cases[] = {
        {"0", 0},
        {"11520", 11520},
        {"-360", -360},
        {"+7", 7},
        {"007", 7},
        {"-0", -0.0},
        {"999999999999999", 999999999999999.0},
        {"-999999999999999", -999999999999999.0},
        {"1000000000000000", std::nullopt}, // 16 digits: read the general way
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {" 42", std::nullopt},
        {"42 ", std::nullopt},
        {"12.5", std::nullopt},
        {"1e3", std::nullopt},
        {"&H10", std::nullopt},
        {"1,000", std::nullopt},
        {"\u0661", std::nullopt}, // a digit of another script
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const std::optional<double> whole = WholeNumber(text);
        // ASSERT ends the test here, since a result where none was expected would lead to reading
        // the empty c.whole below.
        ASSERT_EQ(whole.has_value(), c.whole.has_value());
        if (!whole)
            continue;
        EXPECT_EQ(*whole, *c.whole);
        // 0.0 and -0.0 compare equal, so the sign of "-0" needs a check of its own.
        EXPECT_EQ(std::signbit(*whole), std::signbit(*c.whole));
        bool ok = false;
        EXPECT_EQ(text.toDouble(&ok), *whole);
        EXPECT_TRUE(ok);
        // Val and CDbl must agree with WholeNumber down to the sign of zero, so that it makes no
        // difference which of them reads the text.
        const double val = Val(text), converted = CDbl(QVariant(text));
        EXPECT_EQ(val, *whole);
        EXPECT_EQ(std::signbit(val), std::signbit(*whole));
        EXPECT_EQ(converted, *whole);
        EXPECT_EQ(std::signbit(converted), std::signbit(*whole));
    }
}

TEST(Val, HugeNumberIsOverflow) {
    // 400 nines lie far beyond the largest double, about 1.8E308.
    EXPECT_THROW(Val(QString(400, '9')), VbError);
}

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 2.4999 and 2.5001 show that only
// an exact half is treated so; the halves here are exact in binary.
TEST(Conversions, RoundHalfToEven) {
    struct Case {
        double in;
        int out;
    } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},   {-0.5, 0},
                 {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(CInt(c.in), c.out);
        EXPECT_EQ(CLng(c.in), c.out);
    }
}

// The range applies to the rounded value: 32767.4 becomes 32767 and passes, while 32767.5 goes to
// the even 32768 and overflows.
TEST(Conversions, RangeChecksRaiseOverflow) {
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(-32768.5), -32768); // half to even stays in range
    // NaN belongs in the list because it compares false with both limits, so a plain "below or
    // above" test would let it through.
    for (double bad : {32767.5, -32769.0, 1e10, double(NAN), double(INFINITY)}) {
        SCOPED_TRACE(bad);
        try {
            CInt(bad);
            FAIL() << "no overflow";
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), Err::Overflow);
            EXPECT_EQ(e.description(), "Overflow");
        }
    }
    // The tie lies between an odd and an even number and goes up to 2147483648, one more than a
    // 32-bit integer holds.
    EXPECT_THROW(CLng(2147483647.5), VbError);
    EXPECT_EQ(CLng(-2147483648.0), INT32_MIN);
    EXPECT_THROW(CSng(1e300), VbError);
}

// True converts to -1 and an empty variant to 0. Unlike Val, these conversions want the whole text
// to be a number, apart from blanks around it: " 12 " is 12, but "12abc" is a type mismatch.
TEST(Conversions, VariantRules) {
    EXPECT_EQ(CInt(QVariant(true)), -1);
    EXPECT_EQ(CInt(QVariant()), 0);
    EXPECT_EQ(CLng(QVariant(" 12 ")), 12);
    EXPECT_EQ(CLng(QVariant("12.5")), 12);
    try {
        CLng(QVariant("12abc"));
        FAIL();
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), Err::TypeMismatch);
    }
    try {
        // A variant holding nullptr plays the part of Null and raises an error, where the
        // default-made QVariant above counts as 0.
        CDbl(QVariant::fromValue(nullptr));
        FAIL();
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), Err::InvalidUseOfNull);
    }
    EXPECT_TRUE(CBool(QVariant("True")));
    EXPECT_FALSE(CBool(QVariant("0")));
    EXPECT_EQ(CStr(QVariant(2.5)), "2.5");
    EXPECT_EQ(CStr(QVariant(true)), "True");
    EXPECT_TRUE(IsNumeric(QVariant(" 3.5 ")));
    EXPECT_FALSE(IsNumeric(QVariant("3x")));
    // Texts that name no finite number are no numbers.
    for (const char *text : {"nan", "NaN", "inf", "-inf", " inf "}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IsNumeric(QVariant(text)));
        try {
            CDbl(QVariant(text));
            // ADD_FAILURE records the failure and lets the loop try the remaining texts; FAIL
            // would leave the test.
            ADD_FAILURE() << "no error";
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), Err::TypeMismatch);
        }
        EXPECT_THROW(CLng(QVariant(text)), VbError);
    }
}

// Numbers and Booleans of every width count by their type; texts and dates do not,
// whatever they read as. A long, which Qt keeps apart from qlonglong, is a number too.
TEST(Conversions, HoldsNumberGoesByTheVariantsType) {
    struct Case {
        const char *name;
        QVariant value;
        bool number;
    } cases[] = {
        {"bool", QVariant(false), true},
        {"short", QVariant::fromValue(short(-3)), true},
        {"ushort", QVariant::fromValue(ushort(3)), true},
        {"int", QVariant(7), true},
        {"uint", QVariant(7u), true},
        {"long", QVariant::fromValue(long(-9)), true},
        {"ulong", QVariant::fromValue(ulong(9)), true},
        {"qlonglong", QVariant(qlonglong(1) << 40), true},
        {"qulonglong", QVariant(qulonglong(1) << 40), true},
        {"float", QVariant(1.5f), true},
        {"double", QVariant(2.5), true},
        {"text of a number", QVariant("12"), false},
        {"date", QVariant(QDate(2001, 2, 3)), false},
        {"bytes", QVariant(QByteArray("1")), false},
        {"empty", QVariant(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HoldsNumber(c.value), c.number);
        // Checked in one direction only: a text can be numeric for IsNumeric and still not hold a
        // number.
        if (c.number) {
            EXPECT_TRUE(IsNumeric(c.value));
        }
    }
}

// Operands are rounded half to even before the division, and the quotient is cut toward zero: -7
// by 2 is -3. Mod takes the sign of the dividend, as -7 is 3 times -2 with -1 left over.
TEST(Conversions, IntegerDivisionAndMod) {
    EXPECT_EQ(IntDiv(7, 2), 3);
    EXPECT_EQ(IntDiv(-7, 2), -3);
    EXPECT_EQ(IntDiv(7.5, 2), 4); // 7.5 rounds to 8 first
    EXPECT_EQ(IntDiv(6.5, 2), 3); // 6.5 rounds to 6 first
    EXPECT_EQ(Mod(7, 3), 1);
    EXPECT_EQ(Mod(-7, 3), -1);
    for (auto f : {IntDiv, Mod}) {
        try {
            f(1, 0.4); // 0.4 rounds to 0
            FAIL();
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), Err::DivisionByZero);
        }
    }
}

// Str keeps a blank where a minus sign would stand, NumberText does not. Int goes down to the next
// whole number and Fix cuts toward zero, so they differ for negative fractions: -3 against -2 for
// -2.5.
TEST(Conversions, NumberTexts) {
    EXPECT_EQ(NumberText(2.5), "2.5");
    EXPECT_EQ(NumberText(-3), "-3");
    EXPECT_EQ(NumberText(0.1), "0.1");
    EXPECT_EQ(NumberText(1e20), "1E+20");
    EXPECT_EQ(Str(5), " 5");
    EXPECT_EQ(Str(-5), "-5");
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
}
