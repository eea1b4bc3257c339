/*
 * Runs isValidUtf8 over a table of well-formed and broken byte strings and compares its answer
 * with the expected one.
 */
#include "platform/dao/sources/Utf8Check.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

TEST(Utf8Check, WellFormedTextOnly) {
    // The broken cases follow the bounds of UTF-8: C0 AF would spell the one-byte character 2F in
    // two bytes, ED A0 80 is the surrogate U+D800, and F4 90 80 80 is U+110000, one past the last
    // code point.
    struct Case {
        const char *name;
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"empty", "", true},
        {"ASCII", "Hub 24", true},
        {"two bytes", "Z\xc3\xbcrich", true},
        {"three bytes", "\xe6\x97\xa5\xe6\x9c\xac", true},
        {"four bytes", "\xf0\x9f\x98\x80", true},
        {"a CP850 byte", "Z\x81rich", false},
        {"a lone continuation byte", "\x93\xfa", false},
        {"cut at the end", "Z\xc3", false},
        {"overlong", "\xc0\xaf", false},
        {"overlong three bytes", "\xe0\x80\xaf", false},
        {"a surrogate", "\xed\xa0\x80", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"a NUL counts as text", QByteArray("a\0b", 3), true},
        // Runs of ASCII are passed eight bytes at a time: what follows them is still read.
        {"a long ASCII run", QByteArray(64, 'a') + "\xc3\xbc" + QByteArray(7, 'b'), true},
        {"a bad byte on an eight-byte step", QByteArray(8, 'a') + "\x81" + QByteArray(8, 'b'), false},
        {"a bad byte within eight", QByteArray(13, 'a') + "\xff" + QByteArray(9, 'b'), false},
        {"cut after a long run", QByteArray(16, 'a') + "\xe6\x97", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The length is passed along, so the case with a NUL is checked over all three bytes and
        // not just up to the NUL.
        EXPECT_EQ(dao::isValidUtf8(c.bytes.constData(), c.bytes.size()), c.valid);
    }
}

} // namespace
