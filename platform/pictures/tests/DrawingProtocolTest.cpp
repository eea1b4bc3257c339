// Tests of the reader's answers as the program reads them back: a refusal keeps its reason,
// also one this program has no words for, and the reader's account for the log; an answer
// cut short is neither a picture nor a refusal.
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
