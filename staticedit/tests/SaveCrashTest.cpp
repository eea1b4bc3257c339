// SaveCrashTest.cpp - an editor killed in the middle of its save leaves the target whole,
// and the next save sweeps away what the killed one left beside it.
#include "staticedit/EditorSession.h"

#include "staticedit/tests/Fixtures.h"
#include "staticedit/tests/MessageRecorder.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace kvstatic {

TEST(SaveCrash, AnEditorKilledInTheMiddleOfASaveLeavesTheTargetWhole) {
    kvtest::RunDir run;
    MessageRecorder messages;
    const QString target = run.path("install/template.kdt");
    fixtures::writeDeviceDatabase(target, 3000, 3); // enough for the copy back to take several writes
    const QByteArray before = kvtest::readFile(target);
    const auto leftovers = [&] {
        return QDir(run.path("install"))
            .entryList({QStringLiteral(".template.kdt.*")}, QDir::Files | QDir::Hidden);
    };

    QProcess child;
    child.start(kvtest::buildDir() + QStringLiteral("/staticedit/kv_staticedit_savehelper"), {target});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForReadyRead(60000)) << child.readAllStandardError().toStdString();
    EXPECT_TRUE(child.readLine().startsWith("saving"));
    EXPECT_EQ(leftovers().size(), 1); // the half-written copy lies beside the target, not in its place
    child.kill();                     // SIGKILL: no handler, no clean-up
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(kvtest::readFile(target), before);
    EXPECT_EQ(fixtures::readValue(target, QStringLiteral("SELECT count(*) FROM chassisObjects")).toInt(),
              3000);
    // The next save goes through and clears away what the killed one left.
    ProgramState program = startedState();
    EditorSession session(TargetKind::DatabaseDevices, target, Text(53), program);
    ASSERT_TRUE(session.load());
    ASSERT_TRUE(session.model()->setData(session.model()->index(0, 3), QStringLiteral("7")));
    EXPECT_TRUE(session.SaveChanges());
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_NE(kvtest::readFile(target), before);
}

} // namespace kvstatic
