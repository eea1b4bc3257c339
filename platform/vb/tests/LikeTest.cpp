/*
 * Checks the pattern operator Like against tables of text, pattern and expected answer. One test
 * covers ordinary matching, one covers lists that are never closed and must raise an error, and
 * one covers patterns with very many stars. The cases run in loops, and a trace names the failing
 * text and pattern.
 */
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

using namespace vb;

// Matching ignores case, and a star may have to grow after a partial match. For "abcabcabd" with
// "*abd", the literal fits "ab" at the start and fails on "c", so the star has to take "abcabc"
// before "abd" fits.
TEST(Like, MatchesAsTheOperatorDoes) {
    struct Case {
        const char *text, *pattern;
        bool expected;
    } cases[] = {
        {"Router", "r*", true},
        {"router", "R?UTER", true},
        {"a1", "a#", true},
        {"ab", "a#", false},
        {"b", "[a-c]", true},
        {"d", "[!a-c]", true},
        {"B", "[a-c]", true},
        {"", "*", true},
        {"abc", "a*c", true},
        {"abd", "a*c", false},
        {"a*", "a[*]", true},
        {"abc", "ab", false},
        {"xyz", "*y*", true},
        {"-", "[-]", true},
        // a "*" that must give back what it took
        {"abcabcabd", "*abd", true},
        {"aXbXc", "a*b*c", true},
        {"abcbc", "a*bc", true},
        {"abcb", "a*bc", false},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*ppx", false},
        // empties, runs of stars, anchors at both ends
        {"", "", true},
        {"a", "", false},
        {"", "?", false},
        {"", "**", true},
        {"abc", "***c", true},
        {"abc", "a**", true},
        {"abc", "*b", false},
        {"abc", "b*", false},
        // lists: ranges, negation, "]" as first member, "-" at the end, wildcards inside
        {"]", "[]]", true},
        {"x", "[!]]", true},
        {"]", "[!]]", false},
        {"b", "[ac-]", false},
        {"-", "[ac-]", true},
        {"?", "[?]", true},
        {"a", "[?]", false},
        {"#", "[#]", true},
        {"Q", "[a-z0-9]", true},
        {"5", "[a-z0-9]", true},
        {"_", "[a-z0-9]", false},
        {"Hub 12", "[!H]*", false},
        {"Switch 3", "[!H]*", true},
        {"ROUTER 42", "r*##", true},
        {"Ünïcode", "üNÏ*", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " Like " + c.pattern);
        // The last row needs both sides decoded as UTF-8 and case ignored beyond ASCII.
        EXPECT_EQ(Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.expected);
    }
}

// The error may not depend on how far matching gets: "b" already differs from "a[" at the first
// character, and an empty text has nothing to compare, yet both must raise.
TEST(Like, AListWithoutItsEndIsAnInvalidPatternWhateverTheText) {
    for (const char *text : {"a", "", "b", "abc"})
        for (const char *pattern : {"[a", "a[", "*[a-", "[!", "x*["}) {
            SCOPED_TRACE(std::string(text) + " Like " + pattern);
            try {
                Like(text, pattern);
                ADD_FAILURE() << "no error";
            } catch (const VbError &e) {
                // The number is compared too, so a VbError for another reason does not pass.
                EXPECT_EQ(e.number(), Err::InvalidPattern);
            }
        }
}

// Filter texts are outside input: many "*" groups neither exhaust the stack nor take
// time that grows with the number of ways to split the text.
TEST(Like, ManyStarsStayCheap) {
    // This pattern has 120,000 characters, so a matcher that recursed once per star would go
    // 60,000 calls deep.
    const QString sixtyThousandGroups = QString("*a").repeated(60000);
    const QString as = QString(60000, 'a');
    struct Case {
        const char *what;
        QString text, pattern;
        bool expected;
    } cases[] = {
        {"60,000 groups, each found", as, sixtyThousandGroups, true},
        {"60,000 groups, text one short", as.left(59999), sixtyThousandGroups, false},
        {"60,000 groups, text ends wrong", as + "b", sixtyThousandGroups, false},
        {"60,000 groups, last one differs", as, sixtyThousandGroups + "b", false},
        {"8 stars against 40 characters", QString(40, 'a'), QString("*a").repeated(8) + "*b", false},
        {"8 stars against 40 characters, found", QString(39, 'a') + "b", QString("*a").repeated(8) + "*b",
         true},
        {"a long literal after a star", QString(5000, 'a'), "*" + QString(100, 'a') + "b", false},
    };
    // Eight "a" can be placed among 40 in 76,904,685 ways, and a matcher that tried each before
    // reporting the missing "b" would show it here as run time.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Like(c.text, c.pattern), c.expected);
    }
}
