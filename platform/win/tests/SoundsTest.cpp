/*
 * Checks which sound an event name leads to by putting the test helper in the place of the sound
 * player. The helper writes its arguments to a file, and the tests wait for that file and compare
 * the first argument. The fixture sets the output path and the player before each test and resets
 * both afterwards.
 */
#include "platform/win/Sounds.h"
#include "testing/WaitForFile.h"
#include "platform/win/RegistryTree.h"
#include "platform/win/tests/HelperProcess.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace win;

namespace {
// The record is the working folder and then each argument, all ended by NUL, so piece 1 is the
// first argument; a record without arguments gives an empty result.
QByteArray playedArgument(const QString &path) {
    EXPECT_TRUE(kvtest::waitForFile(path));
    return kvtest::readFile(path).split('\0').value(1);
}

class SoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_out = m_run.root() + "/played";
        qputenv("KV_TESTHELPER_OUT", QFile::encodeName(m_out));
        setSoundPlayer(helperProgram());
    }
    void TearDown() override {
        qunsetenv("KV_TESTHELPER_OUT");
        setSoundPlayer({});
    }
    kvtest::RunDir m_run;
    QString m_out;
};
} // namespace

TEST_F(SoundsTest, MenuEventsPlayTheDesktopSounds) {
    EXPECT_TRUE(PlaySystemSound("MenuCommand"));
    EXPECT_EQ(playedArgument(m_out), "--id=menu-click");
    // With the first record left in place, the next wait would end at once and read the old sound.
    QFile::remove(m_out);
    EXPECT_TRUE(PlaySystemSound("menupopup"));
    EXPECT_EQ(playedArgument(m_out), "--id=menu-popup");
}

TEST_F(SoundsTest, ChosenFileTakesPrecedence) {
    const QString wave = m_run.root() + "/click.wav";
    kvtest::writeFile(wave);
    // The empty name addresses the key's default value, where the chosen file is looked up.
    RegSetStringValue(RegRoot::CurrentUser, "AppEvents\\Schemes\\Apps\\.Default\\MenuCommand\\.Current", "",
                      wave);
    EXPECT_TRUE(PlaySystemSound("MenuCommand"));
    EXPECT_EQ(playedArgument(m_out), "--file=" + QFile::encodeName(wave));
}

TEST_F(SoundsTest, NoDefaultSound) {
    EXPECT_FALSE(PlaySystemSound("NoSuchEvent"));
    EXPECT_FALSE(PlaySystemSound(""));
    EXPECT_FALSE(PlaySystemSound("..\\MenuCommand"));
    setSoundPlayer(m_run.root() + "/no-player");
    EXPECT_FALSE(PlaySystemSound("MenuCommand"));
    EXPECT_FALSE(QFile::exists(m_out));
}
