// The fields of rules messages as the connection tests and the port-choice dialog read them.
#include "design/model/KVXMDPub.h"
#include "testing/LogCatcher.h"

#include <gtest/gtest.h>

using namespace kvdesign;

// The parsers split at different places: the remedy is the third field between " - " separators,
// while the description runs from the third minus sign to the end with its leading space kept. The
// upper-case form is trimmed and stays empty when there are fewer than four fields.
TEST(RuleMessageFields, EachParserOnTheMessagesItMeets) {
    struct Case {
        const char *message;
        const char *context, *remedy, *description, *upper;
    } cases[] = {
        {"E12 - 7 - 3 - Port speed mismatch", "12", "3", " Port speed mismatch", "PORT SPEED MISMATCH"},
        {"W5 - 1", "5", "", " 1", ""},
        {"E0 - 0 - 0 - The connection is valid.", "0", "0", " The connection is valid.",
         "THE CONNECTION IS VALID."},
        {"W502 - 502 - 17 - Needs an adaptor - see the list", "502", "17", " Needs an adaptor - see the list",
         "NEEDS AN ADAPTOR"},                                // the fourth field alone
        {"E7 - x - none - text", "7", "0", " text", "TEXT"}, // no number in the remedy field
        {"E9 - 1 - 2", "9", "2", "E9 - 1 - 2", ""},          // two minus signs: the whole message
        {"no separators", "0", "", "no separators", ""},
        {"one-minus", "0", "", "minus", ""},
        {"", "0", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const QString message = QString::fromUtf8(c.message);
        // A new catcher for each case keeps a line logged by an earlier message from counting for
        // this one.
        kvtest::LogCatcher log;
        EXPECT_EQ(KVXMDPub::parse_errorContext(message), QString::fromUtf8(c.context));
        EXPECT_EQ(KVXMDPub::ParseRemedyCode(message), QString::fromUtf8(c.remedy));
        EXPECT_EQ(KVXMDPub::ParseErrorDescription(message), QString::fromUtf8(c.description));
        EXPECT_EQ(KVXMDPub::ParseErrorDescriptionUpper(message), QString::fromUtf8(c.upper));
        // The comparison holds in two directions: the error must be logged without a " - " and
        // must be absent with one. "one-minus" is logged, since a bare minus sign is no separator
        // there.
        EXPECT_EQ(
            log.holds(
                QStringLiteral("Error in parse_errorContext with string <%1> -- Error 5: ").arg(message)),
            !message.contains(QLatin1String(" - ")));
    }
}
