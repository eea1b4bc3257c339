/*
 * Checks the media catalogue from two sides. The compiled-in data file is parsed directly, with
 * its problems listed, and then queried through the public functions for completeness, known names
 * and behaviour outside its range. The reader is also fed small texts with one kind of damage
 * each, which shows what it keeps and what it reports. The public functions drop the problems
 * silently, so the first test is where a mistake in the data file gets named.
 */
#include "platform/common/Media.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace kvcomm;

TEST(Media, CatalogueFileIsWellFormed) {
    QFile file(":/common/media.tsv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList problems;
    const QList<MediaType> types = parseMediaCatalogue(file.readAll(), &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    // The public count comes from the same file, parsed separately, so both readings must agree.
    EXPECT_EQ(types.size(), KVMediaTypeCount());
}

TEST(Media, EveryConnectCursorHasAType) {
    // The design application has connect cursors for types 0 to 21.
    ASSERT_GE(KVMediaTypeCount(), 22);
    // Kept outside the loop: a long name must be unique across all types, not just within its own.
    QSet<QString> longNames;
    for (int type = 0; type < KVMediaTypeCount(); ++type) {
        SCOPED_TRACE(type);
        // A type needs at least one subtype besides its own name, which is not counted here.
        EXPECT_GT(KVMediaSubtypeCount(type), 0);
        EXPECT_FALSE(KVGetMediaName(type, -1).isEmpty());
        EXPECT_FALSE(KVGetMediaShortName(type, -1).isEmpty());
        for (int subtype = 0; subtype < KVMediaSubtypeCount(type); ++subtype) {
            const QString name = KVGetMediaName(type, subtype);
            EXPECT_FALSE(name.isEmpty());
            EXPECT_FALSE(longNames.contains(name)) << name.toStdString();
            longNames.insert(name);
            // Short names stand in the status bar and in work-order lines.
            EXPECT_LE(KVGetMediaShortName(type, subtype).size(), 15);
        }
    }
}

// Pins some entries to their numbers, so that a line inserted or renumbered in the data file shows
// up here. Subtype -1 rows check the name of the type itself, and 3/2 checks an entry that is not
// offered to the user.
TEST(Media, KnownNames) {
    struct Case {
        int type, subtype;
        const char *shortName, *longName;
        bool displayable;
    } cases[] = {
        {0, -1, "Thick Coax", "Ethernet Thick Coax", true},
        {0, 0, "10BASE5", "10BASE5 Thick Coax (RG-8, 50 ohm)", true},
        {1, 0, "10BASE2", "10BASE2 Thin Coax (RG-58, 50 ohm)", true},
        {2, 2, "Cat 5", "10BASE-T Category 5 UTP", true},
        {3, 0, "100BASE-TX", "100BASE-TX Category 5 UTP", true},
        {3, 2, "100BASE-T2", "100BASE-T2 Category 3 UTP (2 pair)", false},
        {5, 0, "Type 1", "Token Ring IBM Type 1 STP", true},
        {8, -1, "FDDI", "FDDI Fiber Optic", true},
        {9, 0, "TP-PMD", "TP-PMD Category 5 UTP", true},
        {11, 0, "V.35", "V.35 Synchronous Serial (M/34)", true},
        {17, 0, "OC-3c MMF", "ATM 155 Mbps OC-3c Multimode Fiber", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.subtype);
        EXPECT_EQ(KVGetMediaShortName(c.type, c.subtype), c.shortName);
        EXPECT_EQ(KVGetMediaName(c.type, c.subtype), c.longName);
        EXPECT_EQ(KVMediaStringDisplayable(c.type, c.subtype), c.displayable);
    }
}

TEST(Media, OutsideTheCatalogueIsEmpty) {
    const int types = KVMediaTypeCount();
    // Covers the first number past each end. {types, -1} shows that subtype -1 does not get round
    // the check of the type, and {0, -2} that no other negative subtype is accepted.
    const std::pair<int, int> outside[] = {
        {-1, 0}, {types, 0}, {types, -1}, {0, -2}, {0, KVMediaSubtypeCount(0)}, {9999, 9999}};
    for (auto [type, subtype] : outside) {
        SCOPED_TRACE(testing::Message() << type << "/" << subtype);
        EXPECT_EQ(KVGetMediaName(type, subtype), "");
        EXPECT_EQ(KVGetMediaShortName(type, subtype), "");
        EXPECT_FALSE(KVMediaStringDisplayable(type, subtype));
    }
    EXPECT_EQ(KVMediaSubtypeCount(-1), 0);
    EXPECT_EQ(KVMediaSubtypeCount(types), 0);
}

TEST(Media, ReaderNamesBadLines) {
    // types is the number of types that survive, and problem is a piece of the expected message,
    // or nullptr when there must be none. In "too few fields" the second line is good, yet no type
    // is left, because the dropped first line held the type's name. In "huge number" 99999999 fits
    // an int but exceeds the limit of 999, and type 0 stays.
    struct Case {
        const char *name;
        QByteArray tsv;
        int types;
        const char *problem;
    } cases[] = {
        {"good with CRLF and comments", "# c\r\n0\t-1\tA\tAlpha\t1\r\n0\t0\ta\talpha\t0\r\n", 1, nullptr},
        {"too few fields", "0\t-1\tA\tAlpha\n0\t0\ta\talpha\t1\n", 0, "line 1"},
        {"not a number", "x\t-1\tA\tAlpha\t1\n", 0, "line 1"},
        {"bad flag", "0\t-1\tA\tAlpha\tyes\n", 0, "displayable"},
        {"twice", "0\t-1\tA\tAlpha\t1\n0\t-1\tB\tBeta\t1\n", 1, "given twice"},
        {"gap in types", "0\t-1\tA\tAlpha\t1\n2\t-1\tC\tGamma\t1\n", 1, "gap"},
        {"gap in subtypes", "0\t-1\tA\tAlpha\t1\n0\t0\ta\ta\t1\n0\t2\tc\tc\t1\n", 1, "gap"},
        {"no type name", "0\t0\ta\talpha\t1\n", 0, "no name of its own"},
        {"huge number", "0\t-1\tA\tAlpha\t1\n99999999\t-1\tZ\tZ\t1\n", 1, "out of range"},
        {"empty name", "0\t-1\t\tAlpha\t1\n", 0, "empty name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList problems;
        // One bad line can cause several messages: a bad flag on a type's only line also leaves
        // that type without a name. The messages are therefore joined and searched for the
        // expected piece.
        EXPECT_EQ(parseMediaCatalogue(c.tsv, &problems).size(), c.types);
        if (c.problem)
            EXPECT_TRUE(problems.join('\n').contains(c.problem)) << problems.join('\n').toStdString();
        else
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    }
}
