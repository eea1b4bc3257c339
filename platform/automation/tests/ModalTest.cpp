// A modal method answers when its window closes: the client waits without a timeout
// and its own event loop keeps running meanwhile.
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "platform/automation/tests/Helpers.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

using automation::CreateObject;
using automation::Object;
using namespace automationtest;

namespace {

class Modal : public ::testing::Test {
protected:
    // A second client plays the user who closes the dialog.
    void SetUp() override {
        // A named connection has its own identity on the bus, so the server sees the closer as a
        // client separate from the one that waits in the dialog.
        QDBusConnection user =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("user"));
        closer = CreateObject(kWalker, user);
    }
    void TearDown() override {
        // The closer is released while its connection is still open, since the release has to
        // travel over it.
        closer.release();
        QDBusConnection::disconnectFromBus(QStringLiteral("user"));
    }
    // Created with the fixture, before SetUp runs; each test gets a fresh fixture and so a dialog
    // without a file name.
    Object dialog = CreateObject(kDialog);
    Object closer;
};

} // namespace

TEST_F(Modal, TheAnswerComesWhenTheDialogCloses) {
    dialog.let("FileName", "plan.dxf");
    bool eventLoopRan = false;
    // A zero timer fires only once an event loop runs. None runs before callModal, so the closing
    // request is made while the modal call is waiting, and the flag proves that the loop ran.
    QTimer::singleShot(0, [&] {
        eventLoopRan = true;
        closer.call("CloseDialog", {"~KV1234.tmp"});
    });
    EXPECT_EQ(dialog.callModal("ShowDialog").toString(), "~KV1234.tmp");
    EXPECT_TRUE(eventLoopRan);
}

TEST_F(Modal, WithoutAFileNameTheDialogReturnsAtOnce) {
    EXPECT_FALSE(dialog.callModal("showdialog").isValid());
}

TEST_F(Modal, AnAbandonedDialogIsAnErrorNotAHang) {
    dialog.let("FileName", "plan.dxf");
    // As above, the timer lets the request go out only during the wait.
    QTimer::singleShot(0, [&] { closer.call("AbandonDialog"); });
    EXPECT_EQ(errorOf([&] { dialog.callModal("ShowDialog"); }), vb::Err::Automation);
}

TEST_F(Modal, ErrorsOfAModalMethodReachTheCaller) {
    EXPECT_EQ(errorOf([&] { dialog.callModal("ShowDialog", {1}); }), 450);
    EXPECT_EQ(errorOf([&] { dialog.callModal("NoSuchMember"); }), 438);
}
