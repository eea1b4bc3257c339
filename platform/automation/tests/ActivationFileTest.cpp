// Activation files: their text, their installation for the user, and the files the
// build writes for the test bus and for tools/run.
#include "platform/automation/ActivationFile.h"
#include "platform/automation/BusName.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

using namespace automation;

namespace {
QString readText(const QString &path) {
    return QString::fromUtf8(kvtest::readFile(path));
}
} // namespace

// The outer quotes take care of the space in the second path, while the quote and the dollar sign
// inside it each need a backslash.
TEST(ActivationFile, NamesTheProgramByItsQuotedAbsolutePath) {
    EXPECT_EQ(activationFileText("KVSplash.Splash", "/opt/draftwell/bin/kvsplash"),
              "[D-BUS Service]\nName=KVSplash.Splash\nExec=\"/opt/draftwell/bin/kvsplash\" --automation\n");
    EXPECT_EQ(activationFileText("A.B", "/home/my user/a\"b$c"),
              "[D-BUS Service]\nName=A.B\nExec=\"/home/my user/a\\\"b\\$c\" --automation\n");
}

// The switch may stand anywhere in the list but must match whole: a longer word that begins with
// it, or the word without its dashes, does not count.
TEST(ActivationFile, TheAutomationSwitchIsFoundAmongTheArguments) {
    EXPECT_TRUE(isAutomationStart({"--automation"}));
    EXPECT_TRUE(isAutomationStart({"file.kds", "--automation"}));
    EXPECT_FALSE(isAutomationStart({}));
    EXPECT_FALSE(isAutomationStart({"--automationx", "automation"}));
}

// An empty result means success; otherwise the text gives the reason. The test's own executable
// serves as the program because a path that does not exist is refused, as the failure test below
// shows.
TEST(ActivationFile, InstallsOneFilePerClass) {
    kvtest::RunDir dir;
    const QString folder = dir.path("data/dbus-1/services");
    const QString program = QCoreApplication::applicationFilePath();
    EXPECT_EQ(installActivationFiles({"KVDesign.design3", "Other.Class"}, program, folder), QString());
    EXPECT_EQ(readText(folder + "/KVDesign.design3.service"),
              activationFileText("KVDesign.design3", program));
    EXPECT_TRUE(QFileInfo::exists(folder + "/Other.Class.service"));
    // Installing again replaces the file whole.
    EXPECT_EQ(installActivationFiles({"KVDesign.design3"}, program, folder), QString());
    // Still two files: the second installation neither added one beside KVDesign.design3.service
    // nor removed Other.Class.service.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

TEST(ActivationFile, FailuresAreReportedNotHidden) {
    kvtest::RunDir dir;
    const QString program = QCoreApplication::applicationFilePath();
    // A file where the folder should be.
    kvtest::writeFile(dir.path("data/dbus-1"));
    const QString error =
        installActivationFiles({"KVSplash.Splash"}, program, dir.path("data/dbus-1/services"));
    EXPECT_TRUE(error.contains("cannot be created")) << error.toStdString();
    // Each remaining failure uses a folder of its own, so the file blocking data/dbus-1 cannot be
    // what makes it fail.
    EXPECT_FALSE(
        installActivationFiles({"KVSplash.Splash"}, dir.path("no-such-program"), dir.path("x")).isEmpty());
    EXPECT_FALSE(installActivationFiles({""}, program, dir.path("y")).isEmpty());
}

// The folder must follow the variable's value at the time of the call, as it is changed here while
// the process runs.
TEST(ActivationFile, UserFolderFollowsXdgDataHome) {
    kvtest::RunDir dir;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path("share").toLocal8Bit());
    EXPECT_EQ(userServiceFolder(), dir.path("share") + "/dbus-1/services");
    // The environment belongs to the whole process, so the earlier value goes back for the tests
    // that follow.
    qputenv("XDG_DATA_HOME", old);
}

TEST(ActivationFile, TheBuildWritesAFileForEachServedClass) {
    // Every file the build wrote names itself and starts a built program in automation mode.
    for (const QString &folder :
         {kvtest::buildDir() + "/testbus/services", kvtest::buildDir() + "/dbus-services"}) {
        // A folder without service files gives this loop nothing to check, which is why the Walker
        // file is asked for by name after it.
        for (const QFileInfo &file : QDir(folder).entryInfoList({"*.service"}, QDir::Files)) {
            SCOPED_TRACE(file.fileName().toStdString());
            QSettings service(file.filePath(), QSettings::IniFormat);
            const QString name = service.value("D-BUS Service/Name").toString();
            EXPECT_EQ(name + ".service", file.fileName());
            EXPECT_TRUE(isValidBusName(name));
            // Exec is taken from the raw text because QSettings would interpret the quotes.
            // Everything after "Exec=" is kept, so the check below also requires Exec to be the
            // last entry.
            const QString exec = readText(file.filePath()).section("Exec=", 1).trimmed();
            ASSERT_TRUE(exec.startsWith('"') && exec.endsWith("\" --automation")) << exec.toStdString();
            // Takes the path between the first two quotes: in "/a/b" --automation the second quote
            // is at index 5, so mid(1, 4) gives /a/b. The ASSERT above ends the test first if the
            // opening quote is absent.
            EXPECT_TRUE(QFileInfo(exec.mid(1, exec.indexOf('"', 1) - 1)).isAbsolute());
        }
    }
    EXPECT_TRUE(QFileInfo::exists(kvtest::buildDir() + "/testbus/services/KVAutomationTest.Walker.service"));
    EXPECT_TRUE(readText(kvtest::buildDir() + "/testbus/session.conf").contains("<servicedir>"));
}
