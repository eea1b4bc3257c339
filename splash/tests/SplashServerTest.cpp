// A client process drives kvsplash, started by D-Bus activation on the test's own bus.
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "platform/vb/VbError.h"
#include "testing/VbErrors.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

using automation::CreateObject;
using automation::Object;
using automation::test::PrivateBus;
using automation::test::waitUntilNameGone;
using kvtest::errorOf;

namespace {

const QString kSplash = QStringLiteral("KVSplash.Splash");

class SplashServer : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_TRUE(waitUntilNameGone(kSplash)) << "the server ends with its last object";
    }
};

} // namespace

TEST_F(SplashServer, AClientShowsTheSplashAndReleasingItClosesTheWindow) {
    Object splash = CreateObject(kSplash);
    const qint64 pid = PrivateBus::ownerPid(kSplash);
    EXPECT_GT(pid, 0);
    EXPECT_NE(pid, QCoreApplication::applicationPid());
    splash.let("StatusMsg", "Loading the device database");
    splash.let("Phrase", "Every port has its medium.");
    splash.let("Ident", "Draftwell 3.2 for Network Planners");
    splash.let("CallingApp", QVariant::fromValue(Object()));
    EXPECT_TRUE(splash.call("ShowSplash").toBool());
    splash.let("StatusMsg", "Ready"); // the window is loaded now
    EXPECT_TRUE(splash.call("showsplash").toBool());
    // The process ends only when no object is left and the window is not loaded.
    splash.release();
}

TEST_F(SplashServer, TwoClientsShareTheWindowAndEitherReleaseClosesIt) {
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "second client");
    Object mine = CreateObject(kSplash);
    Object theirs = CreateObject(kSplash, other);
    const qint64 pid = PrivateBus::ownerPid(kSplash);
    EXPECT_TRUE(mine.call("ShowSplash").toBool());
    EXPECT_TRUE(theirs.call("ShowSplash").toBool());
    mine.release();                            // closes the window for both
    theirs.let("Phrase", QString(20000, 'x')); // a very long phrase
    theirs.let("Ident", QString());            // an empty identification
    EXPECT_TRUE(theirs.call("ShowSplash").toBool()) << "loads the window again";
    EXPECT_EQ(PrivateBus::ownerPid(kSplash), pid) << "one server";
    // The second client leaves without releasing: its object ends, and with it the server.
    QDBusConnection::disconnectFromBus("second client");
}

TEST_F(SplashServer, BadCallsGetErrorsAndTheServerCarriesOn) {
    Object splash = CreateObject(kSplash);
    const qint64 pid = PrivateBus::ownerPid(kSplash);
    EXPECT_EQ(errorOf([&] { splash.get("Phrase"); }), 438) << "no member can be read back";
    EXPECT_EQ(errorOf([&] { splash.call("Vanish"); }), 438);
    EXPECT_EQ(errorOf([&] { splash.call("ShowSplash", {1, 2}); }), 450);
    EXPECT_EQ(errorOf([&] { splash.let("Phrase", QVariant::fromValue(splash)); }), 13);
    EXPECT_EQ(errorOf([&] { splash.let("CallingApp", "not an object"); }), 424);
    EXPECT_TRUE(splash.call("ShowSplash").toBool());
    EXPECT_EQ(PrivateBus::ownerPid(kSplash), pid);
}

// A server that the bus starts and that no client asks for an object ends on its own
// once its idle time is over (shortened here), instead of running for ever.
TEST_F(SplashServer, AServerStartedForNoObjectEndsAfterItsIdleTime) {
    qputenv("KV_AUTOMATION_IDLE_MS", "100");
    PrivateBus::passEnvironmentToActivatedServers();
    const auto started = QDBusConnection::sessionBus().interface()->startService(kSplash);
    qputenv("KV_AUTOMATION_IDLE_MS", ""); // the default again for the servers after this one
    PrivateBus::passEnvironmentToActivatedServers();
    ASSERT_TRUE(started.isValid()) << started.error().message().toStdString();
    // The bus answered once the server owned its name; TearDown waits for the name to go.
}
