// A test process for TestProcessTest: it leaves a file in each of its run-time folders
// and a server running on its private bus, and prints that server's process id.
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "platform/automation/tests/Helpers.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
const bool privateBus = (automation::test::usePrivateBusForAllTests(), true);
}

TEST(Probe, LeavesFilesAndAServerBehind) {
    for (const char *folder : {"KV_WINDIR", "KV_RUNDIR", "TMPDIR"}) {
        QFile file(qEnvironmentVariable(folder) + QStringLiteral("/left behind"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << folder;
    }
    // Never released: the server still holds the object when the tests are over.
    auto *walker = new automation::Object(automation::CreateObject(automationtest::kWalker));
    ASSERT_TRUE(walker->get("ID").isValid());
    std::printf("server %lld\n", automation::test::PrivateBus::ownerPid(automationtest::kWalker));
}
