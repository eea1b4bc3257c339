// MergeRulesTest.cpp - day numbers of record dates, the change rule of fields, and the
// pieces in which picture bytes are appended.
#include "merge/MergeRules.h"
#include "MergeFixture.h"
#include "merge/DeviceMerge.h"

#include <QBuffer>

using namespace mergetest;
using kvmerge::DayNumber;
using kvmerge::FieldValuesEqual;

// Pins down the merge's small rules with direct calls, without a database or a merge file: turning
// a date into a day number, comparing two field values, cutting a file into pieces and building a
// key condition. The first three run through tables of inputs and expected results, so a new edge
// case is one more row. Comparing values respects case while the key condition ignores it, and the
// two must stay different.
TEST(MergeRules, DayNumbers) {
    struct Case {
        QVariant date;
        qint64 day;
    } cases[] = {
        {at(1999, 3, 1), 36220},        {at(1999, 3, 1, 12, 0), 36220}, // noon of an even day stays
        {at(1999, 3, 1, 12, 1), 36221}, {at(1999, 3, 2, 12, 0), 36222}, // noon of an odd day goes up
        {at(1999, 3, 3, 9, 0), 36222},  {at(1999, 3, 1, 11, 59), 36220}, {QVariant(), 0},
        {at(1899, 12, 30), 0},          {at(1899, 12, 30, 13, 0), 1},    {at(1899, 12, 29), -1},
        {at(1800, 1, 1), -36522},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        // Days count from 30 December 1899 and the time of day is a fraction, rounded to the
        // nearest day with halves going to the even one: noon on 1 March 1999 is 36220.5 and gives
        // 36220, noon on 2 March is 36221.5 and gives 36222. Null gives 0, just as the first day
        // does.
        EXPECT_EQ(DayNumber(c.date), c.day);
    }
}

TEST(MergeRules, FieldValuesEqual) {
    struct Case {
        const char *what;
        QVariant a, b;
        bool equal;
    } cases[] = {
        {"both Null", QVariant(), QVariant(), true},
        {"Null and empty text", QVariant(), QString(""), false},
        {"empty text and Null", QString(""), QVariant(), false},
        {"Null and zero", QVariant(), 0, false},
        {"same text", QString("Router"), QString("Router"), true},
        {"text differing in case", QString("Router"), QString("router"), false},
        {"text with trailing blank", QString("a "), QString("a"), false},
        {"numbers by value", 2, 2.0, true},
        {"different numbers", 2, 3, false},
        {"dates", at(1999, 3, 1), at(1999, 3, 1), true},
        {"dates a minute apart", at(1999, 3, 1), at(1999, 3, 1, 0, 1), false},
        {"yes/no", true, true, true},
        {"yes and no", true, false, false},
        {"number kept as text", QString("5"), 5, true},
        {"bytes", QByteArray("ab"), QByteArray("ab"), true},
        {"other bytes", QByteArray("ab"), QByteArray("ac"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FieldValuesEqual(c.a, c.b), c.equal);
        // Swapping the arguments must not change the answer, so Null or a number kept as text is
        // tried on either side.
        EXPECT_EQ(FieldValuesEqual(c.b, c.a), c.equal);
    }
}

TEST(MergeRules, AppendFileToFieldPieces) {
    struct Case {
        int size, start, pieces, last;
    } cases[] = {
        {0, 0, 0, 0},         {1, 0, 1, 1},     {32000, 0, 1, 32000}, {32001, 0, 2, 1},
        {64000, 0, 2, 32000}, {64001, 0, 3, 1}, {64001, 1, 2, 32000}, {100, 100, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        QByteArray bytes(c.size, '\0');
        // The values repeat only after 256 bytes, so a piece read a few bytes off would differ
        // from the source.
        for (int i = 0; i < c.size; ++i)
            bytes[i] = char(i * 7);
        QBuffer file(&bytes);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        file.seek(c.start);
        QByteArray field;
        QList<int> sizes;
        // Reading starts at the file's current position and hands on pieces of at most 32000
        // bytes: 64001 bytes from position 1 leave 64000, which makes two full pieces and no empty
        // third.
        const int pieces = kvmerge::AppendFileToField(file, [&](const QByteArray &piece) {
            field += piece;
            sizes << int(piece.size());
        });
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(field, bytes.mid(c.start));
        EXPECT_EQ(sizes.isEmpty() ? 0 : sizes.last(), c.last);
    }
}

TEST(MergeRules, KeyConditionIgnoresCaseWhateverTheColumns) {
    // There is one placeholder for each column, in the order given, so the key values must be
    // bound in that order.
    EXPECT_EQ(kvmerge::keyCondition({"A", "B"}), "A = ? COLLATE NOCASE AND B = ? COLLATE NOCASE");
}
