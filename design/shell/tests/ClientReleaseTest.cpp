// ClientReleaseTest.cpp - Design3 served from the test process on a private bus and held
// by clients in processes of their own (kv_design_testclient), so that the questions the
// releases ask reach this process's answers: a client leaving while another stays only
// unlocks; the last one's leaving asks 2263, whose Yes ends the program (through its
// server when the bus started it) and whose No leaves it released (2265).
#include "design/shell/tests/ShellFixture.h"

#include "foundation/modResource.h"
#include "platform/automation/Server.h"
#include "platform/automation/tests/Helpers.h"
#include "testing/EnvScope.h"
#include "testing/RunDir.h"

#include <QDBusConnectionInterface>
#include <QLabel>
#include <QProcess>

using namespace kvshelltest;
using automationtest::eventually;

namespace {

// A client process: started with its arguments, ready once it holds its Design3 object,
// and gone once told to leave.
class ClientProcess {
public:
    explicit ClientProcess(const QStringList &arguments) {
        m_process.setProgram(kvtest::buildDir() + QStringLiteral("/testbin/kv_design_testclient"));
        m_process.setArguments(arguments);
        m_process.start();
    }
    ~ClientProcess() {
        leave();
        m_process.waitForFinished(10000);
    }
    bool ready() {
        m_output += m_process.readAllStandardOutput();
        return m_output.contains("ready");
    }
    void leave() { m_process.closeWriteChannel(); }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    QByteArray m_output;
};

class ClientRelease : public ShellTest {
protected:
    ClientRelease() {
        kv::settings().startupWorkorders = false;
        form().show();
        program->automationStart = true; // as under --automation: the last release asks
    }
    void SetUp() override { ASSERT_TRUE(program->designAutomation.serve(server, false)); }

    int clients() const { return program->clients->intClientCount(); }
    QString statusText() { return control<QLabel>(QStringLiteral("Panel1"))->text(); }

    automation::Server server;
};

} // namespace

TEST_F(ClientRelease, AClientLeavingWhileAnotherStaysUnlocksAndAsksNothing) {
    ClientProcess importer({QStringLiteral("Import Wizard"), QStringLiteral("lock")});
    ASSERT_TRUE(eventually([&] { return importer.ready(); })) << importer.errors().toStdString();
    EXPECT_TRUE(form().GetLocked());
    ClientProcess other({QStringLiteral("-"), QStringLiteral("vanish")});
    ASSERT_TRUE(eventually([&] { return other.ready(); })) << other.errors().toStdString();
    EXPECT_EQ(clients(), 2);

    other.leave(); // without releasing: the bus tells the server
    ASSERT_TRUE(eventually([&] { return clients() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(form().GetLocked()) << "any release unlocks";
    EXPECT_TRUE(answers.asked().isEmpty());

    answers.then(kv::UserAnswer::click(1)); // No: the program stays
    importer.leave();
    ASSERT_TRUE(eventually([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.last().prompt, kv::GetResString(2263, {QStringLiteral("Import Wizard")}));
    EXPECT_EQ(clients(), 0);
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(statusText(), kv::GetResString(2265, {QStringLiteral("Import Wizard")}));
}

TEST_F(ClientRelease, YesToTheLastClientsQuestionEndsTheProgram) {
    answers.then(kv::UserAnswer::click(0)); // Yes
    {
        ClientProcess client({QStringLiteral("-")});
        ASSERT_TRUE(eventually([&] { return client.ready(); })) << client.errors().toStdString();
        client.leave();
        ASSERT_TRUE(eventually([&] { return !answers.asked().isEmpty(); }));
    }
    EXPECT_EQ(answers.last().prompt, kv::GetResString(2263, {kv::GetResString(2262)}))
        << "a client without a name is the client application";
    EXPECT_TRUE(logged(QStringLiteral("Automation client exiting, KVDesign will terminate.")));
    EXPECT_FALSE(form().isVisible()) << "the main window has closed, which ends the program";
}

TEST_F(ClientRelease, YesEndsAProgramTheBusStartedThroughItsServer) {
    // Only the main window's unloading may end it here, not a wait for a first client.
    kvtest::EnvScope patient("KV_AUTOMATION_IDLE_MS", QByteArray("600000"));
    program->designAutomation.endThroughServer(server);
    answers.then(kv::UserAnswer::click(0)); // Yes
    {
        ClientProcess client({QStringLiteral("-")});
        ASSERT_TRUE(eventually([&] { return client.ready(); })) << client.errors().toStdString();
        client.leave();
        ASSERT_TRUE(eventually([&] { return !answers.asked().isEmpty(); }));
    }
    ASSERT_FALSE(form().isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(QDBusConnection::sessionBus()
                     .interface()
                     ->isServiceRegistered(QStringLiteral("KVDesign.design3"))
                     .value())
        << "the server gave its name up before the program ends, so a new client starts a new one";
}
