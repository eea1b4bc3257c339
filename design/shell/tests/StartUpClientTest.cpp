// StartUpClientTest.cpp - kvdesign started by the user, still waiting on a question of its
// start (the recovery of autosaved designs, the first design's Start Workorder dialog),
// while a client process comes: the client gets Design3, and each call is answered at
// once or refused at once.
#include "design/shell/tests/DesignInstallation.h"
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"
#include "testing/VbErrors.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using automation::CreateObject;
using automation::Object;
using automation::test::PrivateBus;
using kvtest::errorOf;

namespace {

const QString kDesign3 = QStringLiteral("KVDesign.design3");

class StartUpClient : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(kvshelltest::configureDesignInstallation()); }
    void TearDown() override {
        if (kvdesign.state() != QProcess::NotRunning) {
            kvdesign.kill();
            kvdesign.waitForFinished();
        }
        automation::test::waitUntilNameGone(kDesign3);
    }

    // kvdesign as the user starts it: no test hook answers its questions.
    void startByHand() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KVDESIGN_TEST_ANSWERS"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        kvdesign.setProcessEnvironment(env);
        kvdesign.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kvdesign.start(kvtest::buildDir() + QStringLiteral("/bin/kvdesign"), {});
        ASSERT_TRUE(kvdesign.waitForStarted());
    }

    QProcess kvdesign;
};

} // namespace

TEST_F(StartUpClient, AClientIsAnsweredAtOnceWhileAStartUpQuestionWaits) {
    const struct Case {
        const char *question;
        bool autosaveFileLeft; // an earlier run's autosave file makes the start ask first
    } cases[] = {
        {"the Start Workorder dialog of the first design", false},
        {"whether to recover the autosaved designs", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.question);
        if (c.autosaveFileLeft)
            kvtest::writeFile(qEnvironmentVariable("TMPDIR") + QStringLiteral("/~KV4711.aus"),
                              QByteArray("left by a run that crashed"));
        startByHand();
        // The question waits for a user who never answers; the program serves anyway.
        ASSERT_TRUE(automation::test::waitUntilNameOwned(kDesign3, 60000)) << "kvdesign is not served";
        EXPECT_EQ(PrivateBus::ownerPid(kDesign3), kvdesign.processId());
        {
            Object design3 = CreateObject(kDesign3);
            design3.let("CallerName", "Start-up test");
            EXPECT_FALSE(design3.get("Locked").toBool());
            EXPECT_EQ(design3.get("DesignSheets").value<Object>().get("Count").toInt(), 0);
            EXPECT_TRUE(design3.get("ActiveDesignSheet").value<Object>().isNothing());
            EXPECT_TRUE(design3.get("ActiveSheetWindow").value<Object>().isNothing());
            EXPECT_FALSE(design3.get("FrameWork").value<Object>().isNothing());
            // What would open a design or change the program under the open question is
            // refused.
            EXPECT_EQ(errorOf([&] { design3.call("OpenNewDesign"); }), 440);
            EXPECT_EQ(errorOf([&] { design3.call("OpenDesign", {QStringLiteral("plan.kds")}); }), 440);
            EXPECT_EQ(errorOf([&] { design3.let("Locked", true); }), 440);
            EXPECT_EQ(errorOf([&] { design3.call("WaitIcon", {true}); }), 440);
            EXPECT_FALSE(design3.get("Locked").toBool());
        }
        EXPECT_EQ(kvdesign.state(), QProcess::Running) << "the question is still open";
        TearDown();
    }
}
