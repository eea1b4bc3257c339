#include "platform/dao/sources/Utf8Check.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Check, WellFormedTextOnly) {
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dao::isValidUtf8(c.bytes.constData(), c.bytes.size()), c.valid);
    }
}

} // namespace
