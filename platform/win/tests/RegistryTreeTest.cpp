/*
 * Tests the registry tree, whose roots are each kept as a text file of sections and values. The
 * first test covers typed values and the ways a key may be spelled, the second covers listing and
 * deletion, and the third covers what the reader makes of a hand-written file and what the writer
 * refuses. Each test works in its own RunDir, so a root starts without keys.
 */
#include "platform/win/RegistryTree.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace win;

namespace {
const QString kMsInfo = QStringLiteral("Software\\Microsoft\\Shared Tools\\MSInfo");
}

TEST(RegistryTree, ValuesByKindRoundTrip) {
    kvtest::RunDir run;
    EXPECT_FALSE(RegQueryValue(RegRoot::LocalMachine, kMsInfo, "Path").has_value());
    RegSetStringValue(RegRoot::LocalMachine, kMsInfo, "Path", "/usr/bin/hardinfo");
    // With all 32 bits set, the value would change if it passed through a signed type on the way.
    RegSetDWordValue(RegRoot::LocalMachine, kMsInfo, "Flags", 0xFFFFFFFFu);
    RegSetStringValue(RegRoot::LocalMachine, kMsInfo, "", "default value");
    // The file marks numbers with this same prefix, as the hand-written one further down shows, so
    // such a text must still come back as a string and not as the number 1.
    RegSetStringValue(RegRoot::LocalMachine, kMsInfo, "Looks Like A Number", "dword:00000001");

    // One look-up mixes other case, both kinds of slash and a trailing separator, and must reach
    // the key written above.
    const auto path =
        RegQueryValue(RegRoot::LocalMachine, "software/MICROSOFT/shared tools\\msinfo\\", "PATH");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->typeId(), QMetaType::QString);
    EXPECT_EQ(path->toString(), "/usr/bin/hardinfo");
    const auto flags = RegQueryValue(RegRoot::LocalMachine, kMsInfo, "Flags");
    ASSERT_TRUE(flags.has_value());
    EXPECT_EQ(flags->typeId(), QMetaType::UInt);
    EXPECT_EQ(flags->toUInt(), 0xFFFFFFFFu);
    EXPECT_EQ(RegQueryValue(RegRoot::LocalMachine, kMsInfo, "")->toString(), "default value");
    EXPECT_EQ(RegQueryValue(RegRoot::LocalMachine, kMsInfo, "Looks Like A Number")->toString(),
              "dword:00000001");
    // Roots are separate.
    EXPECT_FALSE(RegQueryValue(RegRoot::CurrentUser, kMsInfo, "Path").has_value());
    EXPECT_TRUE(QFile::exists(run.winDir() + "/registry/hives/HKEY_LOCAL_MACHINE.ini"));
}

TEST(RegistryTree, KeysEnumerateAndDelete) {
    kvtest::RunDir run;
    RegSetStringValue(RegRoot::CurrentUser, "Software\\Kavolent\\Draftwell\\Helpers", "Count", "2");
    RegSetStringValue(RegRoot::CurrentUser, "Software\\Kavolent\\Draftwell\\Toolbars", "Bands", "x");
    RegSetStringValue(RegRoot::CurrentUser, "Software\\Kavolent\\Tally", "Path", "/opt/tally");
    EXPECT_TRUE(RegKeyExists(RegRoot::CurrentUser, "software\\kavolent"));
    // Key names match by whole parts: Draft is only the beginning of Draftwell and must not count
    // as a key.
    EXPECT_FALSE(RegKeyExists(RegRoot::CurrentUser, "Software\\Kavolent\\Draft"));
    // Software\Kavolent holds no value of its own and exists through its subkeys. Draftwell is
    // listed once although two keys were written below it.
    EXPECT_EQ(RegEnumKeys(RegRoot::CurrentUser, "Software\\Kavolent"), QStringList({"Draftwell", "Tally"}));
    EXPECT_EQ(RegEnumKeys(RegRoot::CurrentUser, ""), QStringList({"Software"}));
    EXPECT_EQ(RegEnumValues(RegRoot::CurrentUser, "Software\\Kavolent\\Tally"), QStringList({"Path"}));

    RegDeleteValue(RegRoot::CurrentUser, "Software\\Kavolent\\Tally", "path");
    EXPECT_FALSE(RegQueryValue(RegRoot::CurrentUser, "Software\\Kavolent\\Tally", "Path").has_value());
    // Deleting a key takes its subkeys along, so the Count value under Helpers must be gone too.
    RegDeleteKey(RegRoot::CurrentUser, "SOFTWARE\\Kavolent\\Draftwell");
    EXPECT_FALSE(RegKeyExists(RegRoot::CurrentUser, "Software\\Kavolent\\Draftwell"));
    EXPECT_FALSE(RegQueryValue(RegRoot::CurrentUser, "Software\\Kavolent\\Draftwell\\Helpers", "Count"));
}

TEST(RegistryTree, DamagedOrRefusedValues) {
    kvtest::RunDir run;
    QDir().mkpath(run.winDir() + "/registry/hives");
    // A number that cannot be parsed reads as no value at all, while text without any marking
    // reads as a plain string.
    kvtest::writeFile(registryHiveFile(RegRoot::LocalMachine),
                      "[Software\\Broken]\nNumber=dword:zz\nPlain=hand written\n");
    EXPECT_FALSE(RegQueryValue(RegRoot::LocalMachine, "Software\\Broken", "Number").has_value());
    EXPECT_EQ(RegQueryValue(RegRoot::LocalMachine, "Software\\Broken", "Plain")->toString(), "hand written");
    // A value needs a key below the root. Line breaks in a key or value are refused because the
    // file is read by lines, where they could begin a new section or entry.
    EXPECT_THROW(RegSetStringValue(RegRoot::LocalMachine, "", "v", "x"), vb::VbError);
    EXPECT_THROW(RegSetStringValue(RegRoot::LocalMachine, "Software\\A]\n[B", "v", "x"), vb::VbError);
    EXPECT_THROW(RegSetStringValue(RegRoot::LocalMachine, "Software", "v", "two\nlines"), vb::VbError);
}
