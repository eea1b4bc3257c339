// Gets and lets sent without waiting: they reach the server in the order they were made,
// their answers are collected afterwards, and every refusal is seen by its own answer.
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "platform/automation/tests/Helpers.h"
#include "platform/vb/Conversions.h"

#include <QList>
#include <QSize>
#include <csignal>
#include <gtest/gtest.h>

using automation::CreateObject;
using automation::Object;
using automation::PendingCall;
using automation::toObject;
using namespace automationtest;

namespace {

class PendingCalls : public ::testing::Test {
protected:
    // The walker already exists here, as members are initialised before SetUp. The intermediate
    // objects are dropped at the end, and each test works on one new device whose list of writes
    // is still empty.
    void SetUp() override {
        const Object design = toObject(walker.call("OpenNewDesign"));
        const Object window = toObject(design.get("SheetWindows", {1}));
        device = toObject(toObject(window.call("AddNewDeviceByRowID", {7, 0.0f, 0.0f})).get("objActual"));
    }
    // Both handles must go before the wait, because either one would keep the activated server and
    // its name alive.
    void TearDown() override {
        device.release();
        walker.release();
        EXPECT_TRUE(automation::test::waitUntilNameGone(kWalker));
    }
    Object walker = CreateObject(kWalker);
    Object device;
};

} // namespace

TEST_F(PendingCalls, LetsGoOutTogetherAndArriveInOrder) {
    QList<PendingCall> writes;
    for (int i = 0; i < 10; ++i)
        writes << device.asyncLet("UData", QStringLiteral("field %1").arg(i), {vb::Integer(i)});
    // Two lets of the same member with no wait between them: only the order of arrival decides
    // which value stays.
    writes << device.asyncLet("SerialNumber", "SN-1") << device.asyncLet("SerialNumber", "SN-2");
    // Answers are collected only after all twelve lets were sent. result() raises the server's
    // error if there was one, so this loop also shows that none was refused.
    for (const PendingCall &w : writes) {
        SCOPED_TRACE(w.member().toStdString());
        EXPECT_FALSE(w.result().isValid()) << "a let answers with nothing";
    }
    // Writes lists the members in the order the server carried them out, indexes included, which
    // makes a swapped or lost let visible.
    EXPECT_EQ(device.get("Writes").toString(),
              "UData(0),UData(1),UData(2),UData(3),UData(4),UData(5),"
              "UData(6),UData(7),UData(8),UData(9),SerialNumber,SerialNumber");
    EXPECT_EQ(device.get("SerialNumber").toString(), "SN-2") << "the later let came later";
    EXPECT_EQ(device.get("UData", {vb::Integer(9)}).toString(), "field 9");
}

TEST_F(PendingCalls, GetsAnswerWithValuesAndObjects) {
    device.let("SerialNumber", "SN-9");
    const PendingCall serial = device.asyncGet("SerialNumber");
    const PendingCall field = device.asyncGet("UData", {vb::Integer(2)});
    // The third call goes to a different object, so pending calls to several objects are open at
    // once.
    const PendingCall design = walker.asyncGet("DesignSheets", {1});
    EXPECT_EQ(serial.result().toString(), "SN-9");
    EXPECT_EQ(field.result().toString(), "");
    const Object first = toObject(design.result());
    EXPECT_EQ(first.get("Title").toString(), "Untitled: 1");
    // result() does not use up the answer; asking again gives an object with the same path.
    EXPECT_EQ(toObject(design.result()).path(), first.path()) << "a second look gives the same answer";
    EXPECT_TRUE(serial.isFinished());
}

TEST_F(PendingCalls, EveryRefusalIsSeenAndTheOtherLetsStillTakeEffect) {
    const QList<PendingCall> writes = {
        device.asyncLet("Price", -1.0),     device.asyncLet("SerialNumber", "after the refusal"),
        device.asyncLet("NoSuchMember", 1), device.asyncLet("UData", "x", {vb::Integer(12)}),
        device.asyncLet("Price", 12.5),
    };
    // The entries match the lets above by position, and 0 means that no error was raised.
    const int expected[] = {vb::Err::InvalidPropertyValue, 0, 438, vb::Err::Subscript, 0};
    for (int i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(writes[i].member().toStdString());
        // The refusal is raised by result() and not when the let is sent, and it is raised again
        // on each request, so an error cannot be lost by looking at it once.
        EXPECT_EQ(errorOf([&] { writes[i].result(); }), expected[i]);
        EXPECT_EQ(errorOf([&] { writes[i].result(); }), expected[i]) << "the same answer again";
    }
    EXPECT_EQ(device.get("SerialNumber").toString(), "after the refusal");
    // 12.5 comes from the fifth let; the refused -1.0 at the start did not stop the ones behind
    // it.
    EXPECT_DOUBLE_EQ(device.get("Price").toDouble(), 12.5);
}

TEST_F(PendingCalls, BadCallsFailBeforeAnythingIsSent) {
    // No result() is called here, so the error has to come from asyncLet itself.
    EXPECT_EQ(errorOf([] { Object().asyncLet("SerialNumber", "x"); }), vb::Err::ObjectNotSet);
    EXPECT_EQ(errorOf([] { Object().asyncGet("SerialNumber"); }), vb::Err::ObjectNotSet);
    // QSize has no counterpart among the automation types, so the value is refused on the client's
    // side.
    EXPECT_EQ(errorOf([&] { device.asyncLet("SerialNumber", QVariant(QSize(1, 2))); }),
              vb::Err::TypeMismatch);
    EXPECT_EQ(device.get("Writes").toString(), "");
}

TEST_F(PendingCalls, AServerThatHasGoneAnswersWithError462) {
    const qint64 pid = automation::test::PrivateBus::ownerPid(kWalker);
    // kill() with 0 or a negative number signals a whole process group, possibly the test's own,
    // so the test must stop here without a real process id.
    ASSERT_GT(pid, 0);
    const PendingCall before = device.asyncLet("SerialNumber", "SN-1");
    // Waiting for this answer makes sure the let was served before the process is killed.
    EXPECT_EQ(errorOf([&] { before.result(); }), 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    // The bus notices the death a little later; the next calls are made only when it has given up
    // the name.
    ASSERT_TRUE(automation::test::waitUntilNameGone(kWalker));
    // Sending raises nothing even now. The error waits in the pending call until result() asks for
    // it.
    const PendingCall after = device.asyncLet("SerialNumber", "SN-2");
    const PendingCall read = device.asyncGet("SerialNumber");
    EXPECT_EQ(errorOf([&] { after.result(); }), vb::Err::ServerUnavailable);
    EXPECT_EQ(errorOf([&] { read.result(); }), vb::Err::ServerUnavailable);
}
