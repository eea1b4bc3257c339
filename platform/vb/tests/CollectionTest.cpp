#include "platform/vb/Collection.h"

#include <gtest/gtest.h>

using namespace vb;

TEST(Collection, KeysAreCaseBlindAndUnique) {
    Collection<int> c;
    c.Add(10, "One");
    c.Add(20);
    c.Add(30, "three");
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Item("ONE"), 10);
    EXPECT_EQ(c.Item(2), 20);
    try {
        c.Add(40, "one");
        FAIL();
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), Err::DuplicateKey);
    }
    EXPECT_FALSE(c.Find("missing").has_value());
    EXPECT_THROW(c.Item("missing"), VbError);
    EXPECT_THROW(c.Item(0), VbError);
    EXPECT_THROW(c.Item(4), VbError);
}

TEST(Collection, PositionsShiftAfterInsertAndRemove) {
    Collection<QString> c;
    c.Add("b", "kb");
    c.AddBefore("a", 1, "ka");
    c.AddAfter("c", 2, "kc");
    QStringList order;
    for (const QString &s : c)
        order << s;
    EXPECT_EQ(order, QStringList({"a", "b", "c"}));
    c.Remove("KA");
    EXPECT_EQ(c.Item(1), "b");
    EXPECT_EQ(c.Item("kc"), "c");
    c.Remove(1);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_FALSE(c.Contains("kb"));
    c.Add("b again", "kb"); // a removed key may be used again
    EXPECT_EQ(c.Item("kb"), "b again");
    EXPECT_EQ(c.KeyAt(2), "kb");
}

// A small collection looks through its elements, a larger one through its hash indexes:
// keys and positions behave the same on both sides of the change and across it.
TEST(Collection, KeysAndPositionsHoldAtEverySize) {
    constexpr qsizetype kIndexed = qsizetype(Collection<int>::kIndexedFrom);
    for (const qsizetype count : {qsizetype(1), kIndexed - 1, kIndexed, kIndexed + 1, 3 * kIndexed}) {
        SCOPED_TRACE(count);
        Collection<int> c;
        for (int i = 1; i <= count; ++i)
            c.Add(i, i % 3 == 0 ? QString() : QStringLiteral("Key%1").arg(i));
        EXPECT_EQ(c.Item(QStringLiteral("KEY1")), 1);
        EXPECT_EQ(c.Find(QStringLiteral("key%1").arg(count)).has_value(), count % 3 != 0);
        EXPECT_FALSE(c.Contains(QString()));
        EXPECT_THROW(c.Add(0, QStringLiteral("kEy1")), VbError);
        EXPECT_EQ(c.Count(), count);

        // An element put in front shifts every position; keys still find their values.
        c.AddBefore(100, 1, QStringLiteral("Front"));
        EXPECT_EQ(c.Item(1), 100);
        EXPECT_EQ(c.Item(QStringLiteral("key1")), 1);
        EXPECT_EQ(c.KeyAt(2), QStringLiteral("Key1"));
        c.Remove(QStringLiteral("FRONT"));
        EXPECT_FALSE(c.Contains(QStringLiteral("front")));
        EXPECT_EQ(c.Item(1), 1);
        if (count > 1) {
            c.Remove(QStringLiteral("key2"));
            EXPECT_EQ(c.Item(2), 3);
            c.Add(2, QStringLiteral("Key2")); // a removed key may be used again
            EXPECT_EQ(c.Item(QStringLiteral("key2")), 2);
            EXPECT_EQ(c.Item(c.Count()), 2);
        }

        c.Clear();
        EXPECT_EQ(c.Count(), 0);
        EXPECT_FALSE(c.Contains(QStringLiteral("key1")));
        c.Add(7, QStringLiteral("key1"));
        EXPECT_EQ(c.Item(QStringLiteral("KEY1")), 7);
    }
}

// Looked through or indexed, keys outside ASCII match under the same folding, and in
// ASCII only letters fold (not the signs beside them in the table, @ [ ` {).
TEST(Collection, KeysFoldAlikeOnBothSidesOfTheIndex) {
    constexpr qsizetype kIndexed = qsizetype(Collection<int>::kIndexedFrom);
    for (const qsizetype fillers : {qsizetype(0), kIndexed}) {
        SCOPED_TRACE(fillers);
        Collection<int> c;
        for (int i = 1; i <= fillers; ++i)
            c.Add(0, QStringLiteral("filler%1").arg(i));
        c.Add(1, QStringLiteral("Ärger"));
        c.Add(2, QStringLiteral("ΣΟΦΊΑ"));
        c.Add(3, QStringLiteral("Straße"));
        EXPECT_EQ(c.Item(QStringLiteral("äRGER")), 1);
        EXPECT_EQ(c.Item(QStringLiteral("σοφία")), 2);
        EXPECT_EQ(c.Item(QStringLiteral("STRAßE")), 3);
        EXPECT_FALSE(c.Contains(QStringLiteral("STRASSE")));
        EXPECT_THROW(c.Add(4, QStringLiteral("ärger")), VbError);
        c.Remove(QStringLiteral("ÄRGER"));
        EXPECT_FALSE(c.Contains(QStringLiteral("ärger")));
        EXPECT_EQ(c.Item(c.Count()), 3);
        c.Add(5, QStringLiteral("Zoë@[Z]"));
        c.Add(6, QStringLiteral("AZ@[9]"));
        c.Add(7, QStringLiteral("1234"));
        EXPECT_EQ(c.Item(QStringLiteral("ZOË@[z]")), 5);
        EXPECT_EQ(c.Item(QStringLiteral("az@[9]")), 6);
        EXPECT_FALSE(c.Contains(QStringLiteral("az`{9]")));
        EXPECT_FALSE(c.Contains(QStringLiteral("AZ`[9]")));
        EXPECT_EQ(c.Item(QStringLiteral("1234")), 7);
        EXPECT_THROW(c.Add(8, QStringLiteral("aZ@[9]")), VbError);
    }
}

// A key folded as a collection folds it is the key as Unicode folds it, whatever it holds.
TEST(Collection, AFoldedKeyIsTheKeyAsUnicodeFoldsIt) {
    const QString keys[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("image12"),
        QStringLiteral("Image12"),
        QStringLiteral("AZ@[`{az]"),
        QStringLiteral("1234"),
        QStringLiteral("Ärger"),
        QStringLiteral("ΣΟΦΊΑ"),
        QStringLiteral("Straße"),
        QStringLiteral("CRV\u212A"), // Kelvin sign, which Unicode folds to a 'k'
    };
    for (const QString &key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(foldedKey(key), key.toCaseFolded());
    }
}

// A copy, or a collection assigned another, answers as the one it was made from and goes
// its own way afterwards, with or without hash indexes.
TEST(Collection, CopiesAnswerAsTheOriginalAndChangeApart) {
    constexpr qsizetype kIndexed = qsizetype(Collection<int>::kIndexedFrom);
    for (const qsizetype count : {qsizetype(1), kIndexed - 1, kIndexed + 1, 3 * kIndexed}) {
        SCOPED_TRACE(count);
        Collection<int> original;
        for (int i = 1; i <= count; ++i)
            original.Add(i, QStringLiteral("Key%1").arg(i));
        original.AddBefore(0, 1, QStringLiteral("Front")); // positions shift under the keys
        Collection<int> copy(original);
        Collection<int> assigned;
        assigned.Add(-1, QStringLiteral("key1"));
        assigned = original;
        for (Collection<int> *c : {&copy, &assigned}) {
            EXPECT_EQ(c->Count(), original.Count());
            EXPECT_EQ(c->Item(QStringLiteral("front")), 0);
            for (qsizetype i = 1; i <= original.Count(); ++i) {
                EXPECT_EQ(c->KeyAt(i), original.KeyAt(i));
                EXPECT_EQ(c->Item(original.KeyAt(i)), original.Item(i));
            }
            c->Remove(QStringLiteral("FRONT"));
            c->Add(99, QStringLiteral("Back"));
            EXPECT_EQ(c->Item(c->Count()), 99);
            EXPECT_EQ(c->Item(QStringLiteral("key1")), 1);
        }
        EXPECT_EQ(original.Item(1), 0);
        EXPECT_TRUE(original.Contains(QStringLiteral("front")));
        EXPECT_FALSE(original.Contains(QStringLiteral("back")));
        EXPECT_EQ(original.Count(), count + 1);
        Collection<int> moved(std::move(copy));
        EXPECT_EQ(moved.Item(QStringLiteral("BACK")), 99);
    }
}
