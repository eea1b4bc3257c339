/*
 * Checks the rule engine on plain values, without a sheet or devices. Tables of cases run port
 * facts through judgeJoin and compare the message number and remedy, then compare message texts
 * and what the parsers below read back from them. The last test reads the rule data itself, first
 * the built-in resource and then a text with damaged lines.
 */
#include "platform/rules/RuleEngine.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kvrule;

namespace {

PortFacts port(const char *physical, const char *logical, const char *connector) {
    return {QLatin1String(physical), QLatin1String(logical), QLatin1String(connector), false};
}

const PortFacts tp = port("10BASET", "Ethernet", "RJ-45");
const PortFacts aui = port("10BASE5", "Ethernet", "AUI");
const PortFacts bnc = port("10BASE2", "Ethernet", "BNC");
const PortFacts tx = port("100BASETX", "Ethernet", "RJ-45");
const PortFacts ring = port("STP", "Token Ring", "IBM Data Connector");
const PortFacts parallel = port("IEEE 1284", "Parallel", "Centronics");
const PortFacts console = port("RS-232", "Serial", "DB-9");
// No physical, logical or connector kind, only the flag set: the port that takes whatever the
// other end allows.
const PortFacts grey{{}, {}, {}, true};

// The parsers the design application reads messages with: the message number, the
// remedy code and the description.
QString errorContext(const QString &m) {
    // The letter before the number is skipped: in "W502 - 502 - 2 - ..." the separator is at 4, so
    // three characters from 1 give "502".
    const qsizetype sep = m.indexOf(QLatin1String(" - "));
    return sep < 0 ? QStringLiteral("0") : m.mid(1, sep - 1);
}
QString remedyCode(const QString &m) {
    const QStringList f = m.mid(1).split(QStringLiteral(" - "));
    if (f.size() < 3)
        return {};
    // Only the leading digits of the third field count. A field without any gives "0", while a
    // message of fewer than three fields gives an empty string.
    QString digits;
    for (QChar c : f[2].trimmed())
        if (c.isDigit())
            digits += c;
        else
            break;
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}
// Cuts after the third hyphen, not after the third separator, so the blank behind it stays and the
// expected descriptions start with one. Later hyphens, as in "10BASE-T", are kept; with fewer than
// three the whole message is returned.
QString description(const QString &m) {
    qsizetype at = -1;
    for (int i = 0; i < 3; ++i) {
        const qsizetype found = m.indexOf(QLatin1Char('-'), at + 1);
        if (found < 0)
            return m;
        at = found;
    }
    return m.mid(at + 1);
}

} // namespace

TEST(Rules, JudgeConnectionCases) {
    const RuleBook &book = RuleBook::standard();
    // An end b without a value is a media just started from one port. The limits are inclusive, as
    // the neighbouring values show: thick coax passes at 500 m and fails at 501, thin coax passes
    // at 185 and fails at 186, and 10BASE-T passes with four repeaters and fails with five.
    const struct {
        const char *name;
        PortFacts a;
        std::optional<PortFacts> b;
        int type, subtype;
        double metres;
        int repeaters;
        int number, remedy;
    } cases[] = {
        {"10BASE-T on Cat 5", tp, tp, 2, 2, 90, 4, msgValid, 0},
        {"Fast Ethernet on Cat 5", tx, tx, 3, 0, 0, 0, msgValid, 0},
        {"a port alone starts its media", tp, std::nullopt, 2, 0, 0, 0, msgValid, 0},
        {"AUI to twisted pair needs a transceiver", aui, tp, 2, 2, 0, 0, msgNeedsAdaptor, 1},
        {"thick coax as the program starts it (subtype 4)", aui, aui, 0, 4, 500, 4, msgValid, 0},
        {"that thick coax too long", aui, aui, 0, 4, 501, 0, msgTooLong, 0},
        {"thin coax into a 10BASE-T port", tp, bnc, 1, 0, 0, 0, msgNeedsAdaptor, 2},
        {"TX port on fibre", tx, std::nullopt, 4, 3, 0, 0, msgNeedsAdaptor, 3},
        {"Token Ring STP on UTP", ring, std::nullopt, 6, 0, 0, 0, msgNeedsAdaptor, 6},
        {"twisted pair on FDDI fibre", tp, tp, 8, 0, 0, 0, msgNotCarried, 0},
        {"Ethernet port on Token Ring cable", tp, ring, 5, 0, 0, 0, msgNotCarried, 0},
        {"parallel to serial", parallel, console, 26, 0, 0, 0, msgFamiliesDiffer, 0},
        {"thin coax at its limit", bnc, bnc, 1, 0, 185, 0, msgValid, 0},
        {"thin coax too long", bnc, bnc, 1, 0, 186, 0, msgTooLong, 0},
        {"10BASE-T over 100 m", tp, tp, 2, 0, 101, 0, msgTooLong, 0},
        {"five repeaters on 10BASE-T", tp, tp, 2, 0, 10, 5, msgTooManyRepeaters, 0},
        {"three repeaters on 100BASE-TX", tx, tx, 3, 0, 10, 3, msgTooManyRepeaters, 0},
        {"Token Ring has no repeater limit", ring, ring, 5, 0, 10, 9, msgValid, 0},
        {"a grey port takes anything", grey, tp, 2, 0, 0, 0, msgValid, 0},
        {"but the other end still decides", grey, tp, 8, 0, 0, 0, msgNotCarried, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RuleMessage m = judgeJoin(book, {c.a, c.b, c.type, c.subtype, c.metres, c.repeaters});
        EXPECT_EQ(m.number, c.number);
        EXPECT_EQ(m.remedy, c.remedy);
    }
}

TEST(Rules, MessagesReadAsTheDesignApplicationParsesThem) {
    const RuleBook &book = RuleBook::standard();
    // The number appears twice, first behind its letter, then the remedy and the text. A segment
    // name adds " @ name@" and an object adds "^", its letter and its ID; the E511 case has no
    // name, so "^D7" follows the text directly.
    const struct {
        RuleMessage message;
        const char *text, *context, *remedy, *description;
    } cases[] = {
        {{msgValid}, "E0 - 0 - 0 - The connection is valid.", "0", "0", " The connection is valid."},
        {{msgNeedsAdaptor, 2},
         "W502 - 502 - 2 - The connection needs an adaptor device.",
         "502",
         "2",
         " The connection needs an adaptor device."},
        {{msgTooLong, 0, QStringLiteral("thin coax 1"), QLatin1Char('M'), 12},
         "E510 - 510 - 0 - The media is longer than its segment allows. @ thin coax 1@^M12",
         "510",
         "0",
         " The media is longer than its segment allows. @ thin coax 1@^M12"},
        {{msgTooManyRepeaters, 0, {}, QLatin1Char('D'), 7},
         "E511 - 511 - 0 - More repeaters lie in series than the network allows.^D7",
         "511",
         "0",
         " More repeaters lie in series than the network allows.^D7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = c.message.text(book);
        EXPECT_EQ(text, QLatin1String(c.text));
        EXPECT_EQ(errorContext(text), QLatin1String(c.context));
        EXPECT_EQ(remedyCode(text), QLatin1String(c.remedy));
        EXPECT_EQ(description(text), QLatin1String(c.description));
    }
    // Marks in a segment name cannot break the object escape or the name.
    RuleMessage odd{msgTooLong, 0, QStringLiteral("a@b^c"), QLatin1Char('M'), 3};
    const QString text = odd.text(book);
    // The two @ and the one ^ left are those the message adds itself, so none from the name
    // remains to mislead a reader that splits at them.
    EXPECT_EQ(text.count(QLatin1Char('@')), 2);
    EXPECT_EQ(text.count(QLatin1Char('^')), 1);
    EXPECT_TRUE(text.endsWith(QLatin1String("^M3")));
}

TEST(Rules, DataIsReadWholeAndDamagedLinesAreNamed) {
    QStringList problems;
    QFile file(QStringLiteral(":/rules/connection-rules.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    RuleBook::parse(file.readAll(), &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    // Four lines are damaged: a media type that is no number, a line with too few fields, the
    // segment line and the message line. Each is reported once, and the good first line is still
    // used.
    const RuleBook damaged = RuleBook::parse("[carry]\n10BASET\t*\t2\t*\t0\n10BASET\t*\tx\t*\t0\nshort\n"
                                             "[segment]\n2\t*\t1\t-5\t2\t4\tbad\n[message]\n501\tEE\ttext\n",
                                             &problems);
    EXPECT_EQ(problems.size(), 4);
    EXPECT_EQ(damaged.carries(tp, 2, 0).carriage, Carriage::Direct);
    // The damaged segment line is left out whole, not kept with the fields that could be read.
    EXPECT_EQ(damaged.segment(2, 0), nullptr);
    // A number without a usable message line falls back to a text made from the number.
    EXPECT_EQ(damaged.text(501), QStringLiteral("Connection rule 501."));
}
