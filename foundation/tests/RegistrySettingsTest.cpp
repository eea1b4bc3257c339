// RegistrySettingsTest.cpp - the per-user settings store and the default label strings.
#include "foundation/RegistrySettings.h"
#include "SettingsFixture.h"
#include "platform/win/Paths.h"
#include "platform/win/Registry.h"

using kvtest::SettingsTest;

// Saves values through the kv functions and reads them back, both with the same functions and
// directly from the win store, to show what is stored and under which application name. Section
// and key names match without regard to case.
TEST_F(SettingsTest, SettingsStoreReadsAndWrites) {
    EXPECT_EQ(kv::ReadSetting("Helpers", "Count", "0"), "0");
    EXPECT_TRUE(kv::SaveSettingValue("Helpers", "Count", 3));
    EXPECT_EQ(kv::ReadSetting("helpers", "COUNT", "0"), "3");
    // The store keeps text, so the saved 3 returns as the string "3". A default is handed back
    // with its own type, here the int 7.
    EXPECT_EQ(kv::ReadSettingVariant("Helpers", "Count", 0), QVariant(QString("3")));
    EXPECT_EQ(kv::ReadSettingVariant("Helpers", "Missing", 7), QVariant(7));
    EXPECT_EQ(win::GetSetting("Kavolent Draftwell", "Helpers", "Count"), "3");

    // The DXF server's flag lives under its own application name.
    EXPECT_TRUE(
        kv::SaveSettingValue("Initialization", "Conversion Complete", true, kv::kKeystoneRegistryApp));
    EXPECT_TRUE(
        kv::ReadSettingBool("Initialization", "Conversion Complete", false, kv::kKeystoneRegistryApp));
    // The same section and key under the default application name are still unset, so the default
    // comes back.
    EXPECT_FALSE(kv::ReadSettingBool("Initialization", "Conversion Complete", false));
}

TEST_F(SettingsTest, BooleansOfTheStore) {
    struct Case {
        const char *stored;
        bool defaultValue;
        bool expected;
    };
    // Case and outer blanks do not matter, and -1 and 0 count as true and false. Text of another
    // kind, or none, gives the default, so "abc" appears with both defaults.
    const Case cases[] = {{"True", false, true}, {"false", true, false},  {"-1", false, true},
                          {"0", true, false},    {" TRUE ", false, true}, {"abc", true, true},
                          {"abc", false, false}, {"", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // Written past kv::SaveSettingValue, to store the raw text as it stands.
        win::SaveSetting(kv::kRegistryApp, "Miscellaneous", "Startup Splash", c.stored);
        EXPECT_EQ(kv::ReadSettingBool("Miscellaneous", "Startup Splash", c.defaultValue), c.expected);
    }
    EXPECT_TRUE(logged("registry value Miscellaneous\\Startup Splash is not a boolean: abc"));
}

TEST_F(SettingsTest, FailedSaveIsReportedByTheResult) {
    // A file where the store's folder should be.
    writeFile(win::windowsDir() + "/registry", "blocked");
    // The failure shows as a false result and a log line, not as an exception.
    EXPECT_FALSE(kv::SaveSettingValue("Screen Position", "frmAbout", "1,2,3,4"));
    EXPECT_TRUE(logged("could not save registry value Screen Position\\frmAbout"));
}

TEST_F(SettingsTest, DefaultLabelStrings) {
    EXPECT_EQ(kv::BuiltInDeviceLabelString(),
              "2:<0>[Arial; S=8 CENTER D=0 B=16777215 F=0]~6:<54>[Arial; S=8 CENTER D=0 B=16777215 F=0]~");
    EXPECT_EQ(kv::BuiltInCollectionLabelString(),
              "2:<56>[Arial; S=8 CENTER D=0 B=16777215 F=0]~6:<57>[Arial; S=8 CENTER D=0 B=16777215 F=0]~");

    kv::RestoreDefaultLabelStrings();
    EXPECT_EQ(kv::settings().defaultDeviceLabel, kv::BuiltInDeviceLabelString());
    EXPECT_TRUE(logged("default device label string is <" + kv::BuiltInDeviceLabelString() + ">"));
    EXPECT_TRUE(logged("default collection label string is <" + kv::BuiltInCollectionLabelString() + ">"));

    // A stored label wins over the built-in one, which the first restore used because nothing was
    // stored.
    kv::SaveSettingValue("Default Labels", "Device", "2:<1>[Arial; S=9 CENTER D=0 B=0 F=0]~");
    kv::RestoreDefaultLabelStrings();
    EXPECT_EQ(kv::settings().defaultDeviceLabel, "2:<1>[Arial; S=9 CENTER D=0 B=0 F=0]~");
}
