// Tests of the checks typed values pass in the framework's editors, and of applying an
// editor's writes in one step.
#include "design/dialogs/FieldText.h"
#include "design/dialogs/ChangeSet.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

namespace kvdesign {
namespace {

// A maxLength of 0 sets no limit, as the text of 100000 characters shows, while 3 accepts abc and
// refuses abcd.
TEST(FieldTextTest, TypedTextsAreAcceptedOrRefusedByKind) {
    const struct {
        FieldKind kind;
        QString text;
        int maxLength;
        QVariant value; // invalid when refused
    } cases[] = {
        {FieldKind::Number, "12.5", 0, 12.5},
        {FieldKind::Number, " -3 ", 0, -3.0},
        {FieldKind::Number, "", 0, 0.0},
        {FieldKind::Number, "abc", 0, {}},
        {FieldKind::Number, "1e999", 0, {}},
        {FieldKind::Number, "12abc", 0, {}},
        {FieldKind::Number, "nan", 0, {}},
        {FieldKind::NonNegative, "0", 0, 0.0},
        {FieldKind::NonNegative, "-0.1", 0, {}},
        {FieldKind::Whole, "36", 0, qint32(36)},
        {FieldKind::Whole, "2.5", 0, {}},
        {FieldKind::Whole, "-1", 0, {}},
        {FieldKind::Whole, "2147483648", 0, {}},
        {FieldKind::Text, "abc", 3, QStringLiteral("abc")},
        {FieldKind::Text, "abcd", 3, {}},
        {FieldKind::Text, QString(100000, QLatin1Char('x')), 0, QString(100000, QLatin1Char('x'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        // Blanks round a number are dropped, so " -3 " gives -3, but the rest must be a number as
        // a whole: 12abc is refused, and so is nan.
        const FieldCheck checked = checkField(c.kind, QStringLiteral("Field"), c.text, c.maxLength);
        EXPECT_EQ(checked.ok(), c.value.isValid()) << checked.error.toStdString();
        if (c.value.isValid()) {
            EXPECT_EQ(checked.value, c.value);
        } else {
            // The title passed in must turn up in the message, so that the user can tell which
            // field was refused.
            EXPECT_TRUE(checked.error.contains("Field"));
        }
    }
}

TEST(FieldTextTest, DatesNeedARealDayWithItsYear) {
    const struct {
        const char *text;
        QDate day; // invalid when refused
    } cases[] = {
        {"2026-03-01", QDate(2026, 3, 1)},
        {"2026/3/1", QDate(2026, 3, 1)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"31/02", {}},
        {"2026-02-31", {}},
        {"2025-02-29", {}},
        {"yesterday", {}},
        {"13/13/13", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const FieldCheck checked = checkField(FieldKind::Date, QStringLiteral("Day"), QLatin1String(c.text));
        EXPECT_EQ(checked.ok(), c.day.isValid()) << checked.error.toStdString();
        if (c.day.isValid()) {
            // The accepted value is a date-time; the day alone is compared.
            EXPECT_EQ(checked.value.toDateTime().date(), c.day);
        }
    }
    // A blank date is accepted with an invalid value. Here an invalid value does not mean refusal,
    // so a caller has to ask ok() first.
    const FieldCheck cleared = checkField(FieldKind::Date, QStringLiteral("Day"), QStringLiteral("  "));
    EXPECT_TRUE(cleared.ok());
    EXPECT_FALSE(cleared.value.isValid());
}

TEST(ChangeSetTest, AFailedWriteUndoesThoseBeforeItInReverse) {
    QStringList trail;
    ChangeSet changes;
    changes.add([&] { trail << "a"; }, [&] { trail << "undo a"; });
    changes.add([&] { trail << "b"; }, [&] { trail << "undo b"; });
    // This write raises an error, whose text applyAll() hands back. Its own undo does not run, as
    // the write did not take place.
    changes.add([] { vb::raise(vb::Err::InvalidPropertyValue, QStringLiteral("not that")); },
                [&] { trail << "undo c"; });
    changes.add([&] { trail << "d"; }, [&] { trail << "undo d"; });
    QString error;
    EXPECT_FALSE(changes.applyAll(error));
    EXPECT_EQ(error, "not that");
    // a and b ran, c failed, so b is undone before a, and d is not reached.
    EXPECT_EQ(trail, (QStringList{"a", "b", "undo b", "undo a"}));
}

} // namespace
} // namespace kvdesign
