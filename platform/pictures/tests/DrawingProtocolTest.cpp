// Tests of the reader's answers as the program reads them back: a refusal keeps its reason,
// also one this program has no words for, and the reader's account for the log; an answer
// cut short is neither a picture nor a refusal; a size asked for reads back as sent.
#include "platform/pictures/DrawingProtocol.h"

#include <gtest/gtest.h>

using pictures::RefusalReason;
using namespace pictures::drawing;

TEST(DrawingProtocol, ARefusalKeepsItsReasonAndItsAccount) {
    const struct {
        const char *name;
        Refusal sent;
        QString detailRead;
    } cases[] = {
        {"a drawing that names a file",
         {RefusalReason::RefersToOtherFile, QStringLiteral("it refers to another file")},
         QStringLiteral("it refers to another file")},
        {"no account", {RefusalReason::TookTooLong, QString()}, QString()},
        {"a reason of a newer reader", {RefusalReason(77), QStringLiteral("new")}, QStringLiteral("new")},
        {"an account beyond UTF-8's first plane",
         {RefusalReason::Damaged, QStringLiteral("line 3 (\u00e9\u56f3 \U0001F5BC)")},
         QStringLiteral("line 3 (\u00e9\u56f3 \U0001F5BC)")},
        {"a long account, cut", {RefusalReason::Damaged, QString(500, u'x')}, QString(200, u'x')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = decodeAnswer(encodeRefusal(c.sent));
        EXPECT_TRUE(answer.picture.isNull());
        ASSERT_TRUE(answer.refusal.has_value());
        EXPECT_EQ(answer.refusal->reason, c.sent.reason);
        EXPECT_EQ(answer.refusal->detail, c.detailRead);
    }
}

TEST(DrawingProtocol, AnAnswerCutShortIsNeitherPictureNorRefusal) {
    QImage picture(3, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgb(0, 0, 255));
    const QByteArray refusal = encodeRefusal({RefusalReason::TooLarge, QStringLiteral("x")});
    const QByteArray pixels = encodePicture(picture);
    const struct {
        const char *name;
        QByteArray frame;
    } cases[] = {
        {"a refusal without its reason", refusal.left(1)},
        {"a refusal with part of its reason", refusal.left(3)},
        {"pixels cut short", pixels.left(pixels.size() - 1)},
        {"nothing", QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = decodeAnswer(c.frame);
        EXPECT_TRUE(answer.picture.isNull());
        EXPECT_FALSE(answer.refusal.has_value());
    }
    EXPECT_EQ(decodeAnswer(pixels).picture, picture) << "whole, the pixels read back";
}

// A size, asked of the reader in place of the pixels, reads back as sent, also "none without
// drawing"; one that no picture could have is no answer.
TEST(DrawingProtocol, ASizeAnswerReadsBackAsSent) {
    Request asked;
    asked.asked = Asked::Size;
    Request read;
    QByteArray bytes;
    ASSERT_TRUE(decodeRequest(encodeRequest(asked, "<svg/>"), read, bytes));
    EXPECT_EQ(read.asked, Asked::Size);
    EXPECT_EQ(bytes, QByteArray("<svg/>"));

    QByteArray oneSideEmpty = encodeSize(QSize(70, 20));
    oneSideEmpty.replace(5, 4, QByteArray(4, '\0'));
    const struct {
        const char *name;
        QByteArray frame;
        std::optional<QSize> size;
    } cases[] = {
        {"a size", encodeSize(QSize(70, 20)), QSize(70, 20)},
        {"none without drawing", encodeSize(QSize()), QSize()},
        {"one side empty", oneSideEmpty, std::nullopt},
        {"cut short", encodeSize(QSize(70, 20)).left(6), std::nullopt},
        {"with more after it", encodeSize(QSize(70, 20)) + "x", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = decodeAnswer(c.frame);
        EXPECT_EQ(answer.size, c.size);
        EXPECT_TRUE(answer.picture.isNull());
        EXPECT_FALSE(answer.refusal.has_value());
    }
}
