// The settings restore of a user start: the registry store once the settings were
// converted there, the settings file otherwise or when asked for.
#include "dxf/server/StandaloneSettings.h"
#include "foundation/Program.h"
#include "foundation/RegistrySettings.h"
#include "foundation/Settings.h"
#include "platform/win/Paths.h"
#include "platform/win/Profile.h"
#include "testing/RunDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kvdxf;

namespace {

// A run-time folder with an installation: the device database, WIN.INI's section of
// the DXF server, KVDESIGN.INI and registry values that differ from it.
class Installation {
public:
    // Sets the program and resets the settings before anything else, so the values written below
    // meet no leftovers of an earlier installation. The bitmap folder and the user name go into
    // KVDESIGN.INI and into the registry with different values, so a restored value tells which
    // store it came from.
    Installation() {
        kv::setProgram(kv::ProgramId::Dxf);
        kv::resetSettings();
        // Both callbacks write to members of this object, and the second only sets a flag: a
        // restore that ends the program still returns to the test, which can then look at the
        // flag.
        kv::setSettingsUi(
            {[this](const QString &text, bool) { messages << text; }, [this] { ended = true; }});
        QDir().mkpath(install);
        // Opening for writing creates the file, and it stays empty. KVCOMM.INI, written next,
        // names it as the device database.
        QFile database(install + QStringLiteral("template.kdt"));
        EXPECT_TRUE(database.open(QIODevice::WriteOnly));
        win::WritePrivateProfileString(QStringLiteral("Installation"), QStringLiteral("Device Database"),
                                       database.fileName(),
                                       win::windowsDir() + QStringLiteral("/KVCOMM.INI"));
        // WIN.INI holds the installation folder, and KVDESIGN.INI is written into that same
        // folder.
        win::WritePrivateProfileString(QStringLiteral("Kavolent::Design"), QStringLiteral("Path"), install,
                                       win::winIniPath());
        win::WritePrivateProfileString(QStringLiteral("Paths"), QStringLiteral("Bitmap Directory"),
                                       QStringLiteral("/from/ini/bitmaps"),
                                       install + QStringLiteral("KVDESIGN.INI"));
        win::WritePrivateProfileString(QStringLiteral("License Info"), QStringLiteral("User Name"),
                                       QStringLiteral("Ini User"), install + QStringLiteral("KVDESIGN.INI"));
        kv::SaveSettingValue(QStringLiteral("Paths"), QStringLiteral("Bitmap Directory"),
                             QStringLiteral("/from/registry/bitmaps"));
        kv::SaveSettingValue(QStringLiteral("License Info"), QStringLiteral("User Name"),
                             QStringLiteral("Registry User"));
    }
    // The callbacks captured this object, so they have to be replaced before it goes away.
    ~Installation() { kv::setSettingsUi({}); }

    // The flag lies under a registry application of its own, unlike the settings stored by the
    // constructor, which pass no application name.
    void setConversionFlag(const QString &value) {
        kv::SaveSettingValue(QStringLiteral("Initialization"), QStringLiteral("Conversion Complete"), value,
                             kv::kKeystoneRegistryApp);
    }

    // Members are built in the order of declaration, and install calls dir.path, so dir has to
    // stay above it.
    kvtest::RunDir dir;
    // The closing slash is part of the value, since file names are appended to it directly.
    QString install = dir.path(QStringLiteral("install")) + QLatin1Char('/');
    QStringList messages;
    bool ended = false;
};

} // namespace

TEST(StandaloneSettings, TheConversionFlagChoosesWhereTheSettingsComeFrom) {
    struct Case {
        const char *flag; // nullptr: none stored
        bool force;
        // The expected return value of RestoreAllSettings, which also picks the expected folder
        // and settings file below. Both "True" and "-1" count as converted, while force leads to
        // the settings file even when the flag is set.
        bool fromRegistry;
    } cases[] = {{nullptr, false, false},
                 {"False", false, false},
                 {"True", false, true},
                 {"-1", false, true},
                 {"True", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.flag ? c.flag : "(none)") << (c.force ? " forced" : ""));
        // Built anew for each case, so the messages and the ended flag checked at the end belong
        // to this case alone.
        Installation installation;
        if (c.flag)
            installation.setConversionFlag(QString::fromLatin1(c.flag));
        EXPECT_EQ(RestoreAllSettings(c.force), c.fromRegistry);
        // Both stores hold the folder without a closing slash; the restore adds it, as in
        // /from/ini/bitmaps becoming /from/ini/bitmaps/.
        EXPECT_EQ(kv::settings().bitmapFolder, c.fromRegistry ? QStringLiteral("/from/registry/bitmaps/")
                                                              : QStringLiteral("/from/ini/bitmaps/"));
        // Without a user in WIN.INI the registry restore takes nothing from the settings file.
        EXPECT_EQ(kv::settings().settingsFile, c.fromRegistry
                                                   ? QStringLiteral("not used")
                                                   : installation.install + QStringLiteral("KVDESIGN.INI"));
        EXPECT_TRUE(installation.messages.isEmpty());
        EXPECT_FALSE(installation.ended);
    }
}

TEST(StandaloneSettings, TheRegistryRestoreTakesTheUserFromWinIniOrFromTheRegistry) {
    Installation installation;
    installation.setConversionFlag(QStringLiteral("True"));
    // With a user in WIN.INI, the registry restore takes that user and names KVDESIGN.INI as the
    // settings file, instead of "not used".
    win::WritePrivateProfileString(QStringLiteral("Kavolent::Design"), QStringLiteral("User"),
                                   QStringLiteral("Win User"), win::winIniPath());
    RestoreAllSettings(false);
    EXPECT_EQ(kv::settings().userName, QStringLiteral("Win User"));
    EXPECT_EQ(kv::settings().settingsFile, installation.install + QStringLiteral("KVDESIGN.INI"));

    // Called directly with false, the registry restore takes the registry's user although WIN.INI
    // still names Win User.
    const RegistryRestore r = RestoreFromRegistry(false);
    EXPECT_EQ(kv::settings().userName, QStringLiteral("Registry User"));
    EXPECT_EQ(kv::settings().settingsFile, QStringLiteral("not used"));
    // This test stores no palettes, help folder, browser or splash setting, so the checks from
    // here on show the defaults: two palettes, and the installation folder for help.
    EXPECT_EQ(r.paletteCount, 2);
    ASSERT_EQ(r.paletteFiles.size(), 2);
    EXPECT_TRUE(r.paletteFiles[1].endsWith(QStringLiteral("PALETTES/default2.kdp")));
    EXPECT_EQ(kv::settings().helpFolder, kv::settings().installFolder);
    EXPECT_EQ(r.webBrowser, QStringLiteral("none"));
    EXPECT_TRUE(r.startupSplash);
}

TEST(StandaloneSettings, APaletteCountThatIsNoNumberGivesNoPalettes) {
    Installation installation;
    // One installation serves all counts, as each stored count replaces the one before.
    for (const char *count : {"none", "0", "-3", "99999999"}) {
        SCOPED_TRACE(count);
        kv::SaveSettingValue(QStringLiteral("Palettes"), QStringLiteral("Palette Count"),
                             QString::fromLatin1(count));
        const RegistryRestore r = RestoreFromRegistry(true);
        // The list has to agree with the count that is reported back, and a count below zero has
        // to give an empty list. Together with the next check this means that 99999999 may not
        // come back as the count either, because at most 1000 files are allowed.
        EXPECT_EQ(r.paletteFiles.size(), qMax(0, r.paletteCount));
        EXPECT_LE(r.paletteFiles.size(), 1000);
    }
}

TEST(StandaloneSettings, WithoutADeviceDatabaseTheProgramEnds) {
    Installation installation;
    // The database file itself still exists; what goes is the entry that leads to it.
    QFile::remove(win::windowsDir() + QStringLiteral("/KVCOMM.INI"));
    RestoreAllSettings(false);
    EXPECT_TRUE(installation.ended);
    // Stops the test here when no message came, since first() needs a list that is not empty.
    ASSERT_FALSE(installation.messages.isEmpty());
    EXPECT_EQ(installation.messages.first(), QStringLiteral("Unable to locate Device Database."));
}
