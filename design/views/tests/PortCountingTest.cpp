// PortCountingTest.cpp - chassis and card ports of one protocol, counted over a small
// device database of cards written by the test.
#include "design/views/PortCounting.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kvdesign {
namespace {

// Checks how PortCounter adds up the ports of one protocol, from single link entries up to whole
// slot texts. The fixture gives each test its own database in a temporary directory; a test fills
// the card table through addCard and then asks a counter built on that database. The count comes
// back as the return value, while the names of the chosen cards are left in strSlotCards after
// EvaluateSlot and in strCardList after CalculateCardPorts, so they are read only after the call.
// Text outside the format throws, while text that merely offers no fitting port yields 0.
class PortCountingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp and keeps the test body from running, so no test works
        // on a database without a directory.
        ASSERT_TRUE(dir.isValid());
        db = dao::CreateDeviceDatabase(dir.filePath("cards.kdt"));
    }
    // The values are bound to placeholders, so a name with a quote needs no escaping here. The
    // order of the calls matters, as a tie between cards goes to the one added first.
    void addCard(const QString &name, const QVariant &linkModules) {
        db.Execute(QStringLiteral("INSERT INTO card_template (CardName, LinkModules) VALUES (?, ?)"),
                   {name, linkModules});
    }
    PortCounter counter(const QString &protocol, int minPorts, int maxPorts) {
        return PortCounter(db, protocol, minPorts, maxPorts);
    }

    // Members are destroyed in reverse order, so the database object goes before the directory
    // removes its file.
    QTemporaryDir dir;
    dao::Database db;
};

// In the first case "10BASET-hub" contains "10BASET", so 8 + 4 = 12. In lower case "10baset" does
// not match, which leaves 4, and a count such as "x" that is no number adds 0 without an error.
TEST_F(PortCountingTest, AnEntryCountsWhenTheProtocolOccursAnywhereInItWithItsLetterCase) {
    const QString links = QStringLiteral("a,8,10BASET;b,4,10BASET-hub;c,2,FDDI");
    struct Case {
        const char *protocol;
        const char *links;
        int ports;
    } cases[] = {
        {"10BASET", "a,8,10BASET;b,4,10BASET-hub;c,2,FDDI", 12},
        {"FDDI", "a,8,10BASET;b,4,10BASET-hub;c,2,FDDI", 2},
        {"10BASET", "a,8,10baset;b,4,10BASET", 4},
        {"10BASET", "a,x,10BASET;b,4,10BASET", 4},
        {"10BASET", "a,8,10BASET;", 8},
        {"10BASET", "a,8,10BASET;;", 8},
        {"T1 (DS-1)", "WAN 1-2,2,T1 (DS-1),Frame Relay,RJ-48C;", 2},
        {"10BASET", "", 0},
        {"ATM", "a,8,10BASET;b,2,FDDI", 0},
        {"10BASET", "Console,1,RS-232;Ports,abc,10BASET", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.protocol) + " in " + c.links);
        EXPECT_EQ(counter(QLatin1String(c.protocol), 1, 512).CalculateEmbeddedPorts(QLatin1String(c.links)),
                  c.ports);
    }
    EXPECT_EQ(PortCounter::GetNumOfPorts(links.section(u';', 0, 0)), 8);
    EXPECT_EQ(PortCounter::GetNumOfPorts(QStringLiteral("a,abc,10BASET")), 0);
}

TEST_F(PortCountingTest, AnEntryOfTheProtocolWithoutACountFieldIsOutsideTheFormat) {
    PortCounter ports = counter(QStringLiteral("10BASET"), 1, 512);
    EXPECT_THROW(ports.CalculateEmbeddedPorts(QStringLiteral("a,8,10BASET;b 10BASET")),
                 PortTextOutsideFormat);
    // Two fields are not enough either: a count with nothing after it throws as well.
    EXPECT_THROW(PortCounter::GetNumOfPorts(QStringLiteral("a,8")), PortTextOutsideFormat);
    // An entry of another protocol is never read.
    EXPECT_EQ(ports.CalculateEmbeddedPorts(QStringLiteral("a,8,10BASET;odd FDDI")), 8);
}

// With 4 chassis ports one Quad gives 4 + 4 = 8, below the minimum of 10, and two give 12, within
// the range. The result of 8 is the cards' share alone, without the chassis.
TEST_F(PortCountingTest, SeveralSlotsTakeTheFewestCopiesOfTheFirstCardThatReachesTheRange) {
    addCard(QStringLiteral("Quad"), QStringLiteral("Ports 1-4,4,10BASET,Ethernet,RJ-45;"));
    PortCounter ports = counter(QStringLiteral("10BASET"), 10, 12);
    EXPECT_EQ(ports.CalculateCardPorts(QStringLiteral("2 Slots(Bus=X,CardName=[Quad]);"), 4), 8);
    EXPECT_EQ(ports.strCardList, QStringLiteral("Quad,Quad"));
}

// On top of 4 chassis ports, Six gives 10 and fits, then Eight gives 12, which is better and is
// the maximum. Two would give only 6 and Ten 14.
TEST_F(PortCountingTest, OneSlotTakesTheCardWithMostPortsWithinTheRangeAndStopsAtTheMaximum) {
    addCard(QStringLiteral("Six"), QStringLiteral("p,6,10BASET"));
    addCard(QStringLiteral("Eight"), QStringLiteral("p,8,10BASET"));
    addCard(QStringLiteral("Two"), QStringLiteral("p,2,10BASET"));
    addCard(QStringLiteral("Ten"), QStringLiteral("p,10,10BASET")); // after the maximum was reached
    PortCounter ports = counter(QStringLiteral("10BASET"), 8, 12);
    EXPECT_EQ(ports.EvaluateSlot(QStringLiteral("1 Slot(Bus=X,CardName=[Six;Two;Ten;Eight"), 4), 8);
    EXPECT_EQ(ports.strSlotCards, QStringLiteral("Eight"));
}

// Both cards have 6 ports, so the later one does not displace the first. Beta was added first and
// wins, although the slot text names Alpha first.
TEST_F(PortCountingTest, CardsAreTakenInTheTablesOrderNotTheSlotTexts) {
    addCard(QStringLiteral("Beta"), QStringLiteral("p,6,10BASET"));
    addCard(QStringLiteral("Alpha"), QStringLiteral("p,6,10BASET"));
    PortCounter ports = counter(QStringLiteral("10BASET"), 1, 20);
    EXPECT_EQ(ports.EvaluateSlot(QStringLiteral("1 Slot(Bus=X,CardName=[Alpha;Beta"), 0), 6);
    EXPECT_EQ(ports.strSlotCards, QStringLiteral("Beta"));
}

TEST_F(PortCountingTest, TheWalkOverSlotGroupsStopsOnceTheMinimumIsReached) {
    addCard(QStringLiteral("Twelve"), QStringLiteral("p,12,10BASET"));
    addCard(QStringLiteral("Four"), QStringLiteral("p,4,10BASET"));
    PortCounter ports = counter(QStringLiteral("10BASET"), 12, 20);
    const QString slotText =
        QStringLiteral("1 Slot(Bus=X,CardName=[Twelve]);2 Slots(Bus=X,CardName=[Four]);");
    // The first group brings 2 + 12 = 14, past the minimum of 12, so the Fours are not tried.
    // Below, Twelve exceeds the maximum of 10 and two Fours reach 8.
    EXPECT_EQ(ports.CalculateCardPorts(slotText, 2), 12);
    EXPECT_EQ(ports.strCardList, QStringLiteral("Twelve"));
    // A group whose cards all overshoot adds nothing, and the walk goes on to the next.
    PortCounter next = counter(QStringLiteral("10BASET"), 8, 10);
    EXPECT_EQ(next.CalculateCardPorts(slotText, 0), 8);
    EXPECT_EQ(next.strCardList, QStringLiteral("Four,Four"));
}

TEST_F(PortCountingTest, NoCardThatFitsAddsNothing) {
    addCard(QStringLiteral("Twelve"), QStringLiteral("p,12,10BASET"));
    struct Case {
        const char *slotText;
        int chassis;
    } cases[] = {
        {"2 Slots(Bus=X)", 0},                     // no CardName: no card slots
        {"", 0},                                   //
        {"1 Slot(Bus=X,CardName=[Missing]);", 0},  // no card of that name
        {"1 Slot(Bus=X,CardName=[Twelve]);", 9},   // 9 + 12 beyond the maximum
        {"3 Slots(Bus=X,CardName=[Twelve]);", 20}, // a chassis alone beyond it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slotText);
        // A new counter for each case, so that the empty card list below cannot depend on the case
        // before.
        PortCounter ports = counter(QStringLiteral("10BASET"), 4, 16);
        EXPECT_EQ(ports.CalculateCardPorts(QLatin1String(c.slotText), c.chassis), 0);
        EXPECT_TRUE(ports.strCardList.isEmpty());
    }
}

TEST_F(PortCountingTest, ANameWithAQuoteIsLookedUpAsWritten) {
    addCard(QStringLiteral("O'Brien 8"), QStringLiteral("p,8,10BASET"));
    // Minimum and maximum are both 8, so the card fits only because both bounds belong to the
    // range.
    PortCounter ports = counter(QStringLiteral("10BASET"), 8, 8);
    EXPECT_EQ(ports.CalculateCardPorts(QStringLiteral("1 Slot(Bus=X,CardName=[O'Brien 8]);"), 0), 8);
    EXPECT_EQ(ports.strCardList, QStringLiteral("O'Brien 8"));
}

// Three places where the format breaks: a slot count in words, an empty CardName list, and a card
// whose own links lack a count field. In the second text the missing card of the first group is no
// error, so the walk gets as far as the empty list.
TEST_F(PortCountingTest, SlotTextsOutsideTheFormatAreReported) {
    addCard(QStringLiteral("Four"), QStringLiteral("p,4,10BASET"));
    addCard(QStringLiteral("Odd"), QStringLiteral("p 10BASET"));
    for (const char *slotText :
         {"Two Slots(Bus=X,CardName=[Four]);", "1 Slot(Bus=X,CardName=[Missing]);2 Slots(Bus=X,CardName=[]);",
          "1 Slot(Bus=X,CardName=[Odd]);"}) {
        SCOPED_TRACE(slotText);
        PortCounter ports = counter(QStringLiteral("10BASET"), 4, 8);
        EXPECT_THROW(ports.CalculateCardPorts(QLatin1String(slotText), 0), PortTextOutsideFormat);
    }
}

} // namespace
} // namespace kvdesign
