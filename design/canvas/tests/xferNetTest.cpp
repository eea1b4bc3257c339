// xferNetTest.cpp - the network transfer record written and read back, records from
// other programs in other orders or protocols, and malformed records refused untouched.
#include "design/canvas/xferNet.h"
#include "foundation/AnswerProvider.h"
#include "platform/vb/VbError.h"

#include <QMimeData>
#include <gtest/gtest.h>

namespace {

using kvdesign::xferNet;

// Checks the transfer record byte by byte against hand-written text, in both directions. A record
// is its own length in two digits, a two-digit protocol and parts in brackets, carried as UTF-16
// with the low byte first. This helper builds those bytes without using the class under test, so
// an error in its encoding cannot cancel itself out. The refusal tests turn the thrown error into
// a number and then look at the fields, or at the data, to see that nothing was changed.
QByteArray utf16le(const QString &text) {
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Returns 0 when the action raises nothing; an exception of another type passes through and fails
// the test.
int errorOf(const std::function<void()> &action) {
    try {
        action();
    } catch (const vb::VbError &e) {
        return e.number();
    }
    return 0;
}

TEST(xferNetTest, WritesTheRecordAndTheRangeAsText) {
    struct Case {
        const char *lo, *hi, *mask;
        const char *record;
        const char *text;
    } cases[] = {
        {"10.0.0.1", "10.0.0.9", "", "3001[IL=10.0.0.1][IH=10.0.0.9]", "10.0.0.1 - 10.0.0.9"},
        {"", "", "", "0401", " - "},
        {"", "10.0.0.9", "255.0.0.0", "3101[IH=10.0.0.9][SM=255.0.0.0]", " - 10.0.0.9"},
    };
    // The first length is 4 digits and two parts of 13 characters, 30 in all. An empty field
    // writes no part, so the second record is just "0401".
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        xferNet net;
        EXPECT_EQ(net.xferNetProtID(), 1);
        EXPECT_EQ(net.xfNetSubtype(), 0);
        net.setXfNetLoBound(c.lo);
        net.setXfNetHiBound(c.hi);
        net.setXfNetAddrConstraint(c.mask);
        QMimeData data;
        net.AssignToDataObject(data);
        EXPECT_EQ(data.data(xferNet::mimeType()), utf16le(c.record));
        EXPECT_EQ(data.text(), c.text);

        xferNet back;
        // A part missing from the record has to empty its field, so the old bound must not survive
        // the cases without IL.
        back.setXfNetLoBound("stale");
        back.AssignFromDataObject(data);
        EXPECT_EQ(back.xferNetProtID(), 1);
        EXPECT_EQ(back.xfNetLoBound(), c.lo);
        EXPECT_EQ(back.xfNetHiBound(), c.hi);
        EXPECT_EQ(back.xfNetAddrConstraint(), c.mask);
    }
}

TEST(xferNetTest, ReadsRecordsOfOtherProgramsAsTheFormatAllows) {
    struct Case {
        const char *record;
        int protocol;
        const char *lo, *hi, *mask;
    } cases[] = {
        {"4201[SM=255.0.0.0][IH=9.9.9.9][IL=1.1.1.1]", 1, "1.1.1.1", "9.9.9.9", "255.0.0.0"},
        {"3001[XX=what][IL=1.1.1.1][YY=]", 1, "1.1.1.1", "", ""},
        {"3002[IL=10.0.0.1][IH=10.0.0.9]", 2, "", "", ""},
        {"0401", 1, "", "", ""},
        // Text beyond the record's length, or after its parts, is passed over.
        {"1601[IL=1.1.1.1]garbage", 1, "1.1.1.1", "", ""},
        {"0601xy", 1, "", "", ""},
        {"1201[IL=a=b]", 1, "a=b", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        QMimeData data;
        data.setData(xferNet::mimeType(), utf16le(c.record));
        xferNet net;
        // For protocol 2 the parts are read over but not kept, and this bound ends up empty there
        // too.
        net.setXfNetLoBound("before");
        net.AssignFromDataObject(data);
        EXPECT_EQ(net.xferNetProtID(), c.protocol);
        EXPECT_EQ(net.xfNetLoBound(), c.lo);
        EXPECT_EQ(net.xfNetHiBound(), c.hi);
        EXPECT_EQ(net.xfNetAddrConstraint(), c.mask);
    }
}

TEST(xferNetTest, RefusesMalformedRecordsAndChangesNothing) {
    // Each case breaks one rule. The 100-character one announces 99 and has a numeric protocol, so
    // only the size limit can refuse it. In the last, length 8 cuts the text after "[IL=", and the
    // bracket beyond the cut does not count as closing the part.
    const QByteArray good = utf16le("3001[IL=10.0.0.1][IH=10.0.0.9]");
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"odd byte count", good.left(good.size() - 1)},
        {"empty", QByteArray()},
        {"length not digits", utf16le("x001")},
        {"length below four", utf16le("0301")},
        {"length past the text", utf16le("3001[IL=10.0.0.1]")},
        {"protocol not digits", utf16le("04ab")},
        {"more than 99 characters", utf16le("99" + QString(98, u'0'))},
        {"part without =", utf16le("1301[IL1.1.1]")},
        {"part without ]", utf16le("1001[IL=1.1")},
        {"] before =", utf16le("1401[IL]=1.1.1")},
        {"part cut by the length", utf16le("0801[IL=1.1.1.1]")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        data.setData(xferNet::mimeType(), c.bytes);
        xferNet net;
        net.setXfNetLoBound("lo");
        net.setXfNetHiBound("hi");
        net.setXfNetAddrConstraint("mask");
        EXPECT_EQ(errorOf([&] { net.AssignFromDataObject(data); }), xferNet::errNoRecord);
        EXPECT_EQ(net.xferNetProtID(), 1);
        EXPECT_EQ(net.xfNetLoBound(), "lo");
        EXPECT_EQ(net.xfNetHiBound(), "hi");
        EXPECT_EQ(net.xfNetAddrConstraint(), "mask");
    }
    QMimeData plain;
    // A correct record offered only as plain text is not accepted; the registered format must be
    // present.
    plain.setText("3001[IL=10.0.0.1][IH=10.0.0.9]");
    xferNet net;
    EXPECT_EQ(errorOf([&] { net.AssignFromDataObject(plain); }), xferNet::errNoRecord);
}

TEST(xferNetTest, RefusesToWriteARecordPastNinetyNineCharacters) {
    xferNet net;
    // The parts take 45, 45 and 25 characters, which with the 4 leading digits makes 119.
    net.setXfNetLoBound(QString(40, u'1'));
    net.setXfNetHiBound(QString(40, u'2'));
    net.setXfNetAddrConstraint(QString(20, u'3'));
    QMimeData data;
    EXPECT_EQ(errorOf([&] { net.AssignToDataObject(data); }), vb::Err::InvalidPropertyValue);
    EXPECT_TRUE(data.formats().isEmpty());
}

TEST(xferNetTest, FooShowsTheNumberWithTheSignsBlank) {
    // The scripted answers take the message boxes, so no dialog waits for a user.
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider scope(&answers);
    QMimeData data;
    xferNet net;
    net.foo(7, data);
    net.foo(-7, data);
    ASSERT_EQ(answers.asked().size(), 2);
    // A number that is not negative gets a blank where the minus would stand, hence two spaces
    // before 7.
    EXPECT_EQ(answers.asked()[0].prompt, "Foo called with  7");
    EXPECT_EQ(answers.asked()[1].prompt, "Foo called with -7");
}

} // namespace
