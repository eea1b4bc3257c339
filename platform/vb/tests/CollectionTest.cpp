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
