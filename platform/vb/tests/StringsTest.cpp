/*
 * Pins down the edge cases of the text functions: positions, trimming, replacing, splitting and
 * comparing.
 */
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

using namespace vb;

// Positions count from 1 and 0 means not found. A length past the end is cut, while a start of 0
// or a negative length raises.
TEST(Strings, OneBasedPositions) {
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abcdef", 4), "def");
    EXPECT_EQ(Mid("abc", 10), "");
    EXPECT_THROW(Mid("abc", 0), VbError);
    EXPECT_EQ(Left("abc", 10), "abc");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_THROW(Left("abc", -1), VbError);
    EXPECT_EQ(InStr("a\\b\\c", "\\"), 2);
    EXPECT_EQ(InStr(3, "a\\b\\c", "\\"), 4);
    EXPECT_EQ(InStr("abc", "x"), 0);
    EXPECT_EQ(InStr("abc", ""), 1);
    EXPECT_EQ(InStr(5, "abc", ""), 0);
    EXPECT_EQ(InStr("ABC", "b", Qt::CaseInsensitive), 2);
    EXPECT_EQ(InStrRev("a\\b\\c", "\\"), 4);
    EXPECT_EQ(InStrRev("a\\b\\c", "\\", 3), 2);
    EXPECT_EQ(InStrRev("", "x"), 0);
}

// The tab is no blank, so it also keeps the blank before it.
TEST(Strings, TrimOnlyBlanks) {
    EXPECT_EQ(Trim("  a b \t"), "a b \t");
    EXPECT_EQ(LTrim("  x "), "x ");
    EXPECT_EQ(RTrim("  x "), "  x");
}

// Searching inserted text again would never end for "a" replaced by "aa".
TEST(Strings, ReplaceContinuesBehindInsertedText) {
    EXPECT_EQ(Replace("%A and %A", "%A", "<%A>"), "<%A> and <%A>");
    EXPECT_EQ(Replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(Replace("AbA", "a", "x", Qt::CaseInsensitive), "xbx");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
}

// Neighbouring commas enclose an empty part, which counts.
TEST(Strings, SplitOfEmptyTextIsEmpty) {
    EXPECT_TRUE(Split("", ",").isEmpty());
    EXPECT_EQ(Split("a,,b", ",").size(), 3);
    EXPECT_EQ(StrComp("a", "B", Qt::CaseInsensitive), -1);
}
