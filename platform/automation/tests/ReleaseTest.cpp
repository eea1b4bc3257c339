// When objects end: released by their client, their client gone from the bus, or held
// on by the server itself; and a server that the user started by hand.
#include "platform/automation/Errors.h"
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "platform/automation/tests/Helpers.h"
#include "testing/RunDir.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <gtest/gtest.h>

using automation::CreateObject;
using automation::Object;
using automation::toObject;
using namespace automationtest;

namespace {

// The server reports the ended objects as one comma-separated text. Skipping empty parts turns ""
// into an empty list instead of a list with one empty entry, so that size() counts correctly.
QStringList terminated(const Object &observer) {
    return observer.get("Terminated").toString().split(',', Qt::SkipEmptyParts);
}

// Gives the form used in the Terminated list, such as "Walker 3". It asks the object for its ID,
// so it has to be called before the object is released.
QString walkerName(const Object &walker) {
    return QStringLiteral("Walker %1").arg(walker.get("ID").toInt());
}

} // namespace

TEST(Release, ReleasingTheLastReferenceRunsClassTerminate) {
    // The observer is never the object under test: it keeps the server running, so the list can
    // still be read after the walker has ended.
    Object observer = CreateObject(kWalker);
    Object walker = CreateObject(kWalker);
    const QString name = walkerName(walker);
    // Both handles share one server object, so the first release must not end it.
    Object copy = walker;
    walker.release();
    EXPECT_TRUE(copy.get("ID").isValid()) << "a copy keeps the object";
    EXPECT_FALSE(terminated(observer).contains(name));
    copy.release();
    // No polling is needed: the release and this get leave on the same connection, and the bus
    // keeps the order of messages from one sender.
    EXPECT_TRUE(terminated(observer).contains(name)) << "the release came before this call";
    observer.release();
    EXPECT_TRUE(automation::test::waitUntilNameGone(kWalker))
        << "the activated server ends with its last object";
}

TEST(Release, ObjectsTheServerKeepsOutliveTheirClass) {
    Object observer = CreateObject(kWalker);
    Object walker = CreateObject(kWalker);
    Object design = toObject(walker.call("OpenNewDesign"));
    Object scratch = toObject(walker.call("NewScratch"));
    // Read now, because the object cannot be asked for its ID once it has been released.
    const int scratchId = scratch.get("ID").toInt();
    walker.release();
    EXPECT_EQ(design.get("Title").toString(), "Untitled: 1") << "the design is the server's own";
    design.release();
    // Both of this client's handles to the design and its walker are gone by now, so the design is
    // reached through the observer.
    EXPECT_EQ(toObject(observer.get("DesignSheets", {1})).get("Title").toString(), "Untitled: 1");
    // The walker that made the scratch object has ended, but the client's own handle still holds
    // the object.
    EXPECT_FALSE(terminated(observer).contains(QStringLiteral("Scratch %1").arg(scratchId)));
    scratch.release();
    EXPECT_TRUE(terminated(observer).contains(QStringLiteral("Scratch %1").arg(scratchId)))
        << "nobody else held the scratch object";
}

TEST(Release, AClientLeavingTheBusReleasesItsObjects) {
    Object observer = CreateObject(kWalker);
    // The other client's object has an ID this test does not learn, so the test counts endings
    // instead of looking for a name.
    const int before = terminated(observer).size();
    // dbus-send is a client of its own that creates an object and leaves without releasing it.
    QProcess client;
    // With --print-reply dbus-send waits for the answer, so exit code 0 means the object was
    // created before the client left.
    client.start(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                               QStringLiteral("--dest=") + kWalker, QStringLiteral("/"),
                                               QStringLiteral("org.kavolent.Automation.Factory.CreateObject"),
                                               QStringLiteral("string:") + kWalker});
    ASSERT_TRUE(client.waitForFinished(10000));
    ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    EXPECT_TRUE(client.readAllStandardOutput().contains("/objects/"));
    // Word of the departure comes from the bus and not from this client, so its order relative to
    // the observer's calls is open and the test has to poll.
    EXPECT_TRUE(eventually([&] { return terminated(observer).size() == before + 1; }));
}

TEST(Release, TwoClientsHoldTheirOwnObjects) {
    QDBusConnection other =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second client"));
    ASSERT_TRUE(other.isConnected());
    Object mine = CreateObject(kWalker);
    Object theirs = CreateObject(kWalker, other);
    EXPECT_EQ(mine.get("ProcessId"), theirs.get("ProcessId"));
    // Taken while the second connection still works, as reading the ID is a call to the server.
    const QString theirName = walkerName(theirs);

    // The other client cannot drive or release an object it does not hold.
    Object stolen = Object::owned(other, mine.busName(), mine.path(), kWalker);
    EXPECT_EQ(errorOf([&] { stolen.get("ID"); }), vb::Err::Automation);
    stolen.release();
    // The release just sent came from a client that does not hold the object, so mine must still
    // answer.
    EXPECT_TRUE(mine.get("ID").isValid());
    // Nor hand one of them back to the server as an argument.
    const Object design = toObject(mine.call("OpenNewDesign"));
    const Object guessed = Object::borrowed(other, design.busName(), design.path());
    EXPECT_EQ(errorOf([&] { theirs.call("TitleOf", {QVariant::fromValue(guessed)}); }), vb::Err::Automation);

    QDBusConnection::disconnectFromBus(QStringLiteral("second client"));
    theirs = Object(); // its connection is gone: no Release is sent
    EXPECT_TRUE(eventually([&] { return terminated(mine).contains(theirName); }));
    EXPECT_TRUE(mine.get("ID").isValid()) << "the first client is not affected";
}

TEST(Release, AServerStartedByHandOwnsItsNameAndServes) {
    // A leftover activated server would own the name and keep the one started below from taking
    // it.
    ASSERT_TRUE(automation::test::waitUntilNameGone(kWalker)) << "no activated server left from before";
    QProcess server;
    server.setProgram(kvtest::buildDir() + QStringLiteral("/testbin/kv_automation_testserver"));
    server.start();
    ASSERT_TRUE(server.waitForStarted());
    // A started process does not own its name at once, so the test waits until the bus knows an
    // owner.
    ASSERT_TRUE(eventually([] { return automation::test::PrivateBus::ownerPid(kWalker) > 0; }));
    EXPECT_EQ(automation::test::PrivateBus::ownerPid(kWalker), server.processId());

    Object walker = CreateObject(kWalker);
    EXPECT_EQ(walker.get("ProcessId").toLongLong(), server.processId()) << "reached, not started again";
    walker.release();
    // The walker was the last object, so the server had none for a moment; an activated one would
    // have ended then. The same process id shows that this one stayed. The temporary object is
    // gone at the end of the statement.
    EXPECT_EQ(CreateObject(kWalker).get("ProcessId").toLongLong(), server.processId())
        << "a server started by hand keeps running without objects";

    // A second copy started by hand finds the name taken and says so.
    QProcess second;
    second.start(server.program(), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("already served"));

    // Created while the server still lives, so that the error comes from a call on an existing
    // object and not from CreateObject.
    Object orphan = CreateObject(kWalker);
    server.kill();
    // Waits for the process to end, so the call below cannot still be answered.
    server.waitForFinished();
    QString text;
    EXPECT_EQ(errorOf([&] { orphan.get("ID"); }, &text), vb::Err::ServerUnavailable);
    EXPECT_TRUE(text.contains("unavailable")) << text.toStdString();
}
