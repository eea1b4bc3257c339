/*
 * Exercises the per-application settings functions against the store kept below the run's Windows
 * folder. Each test creates its RunDir before the first call and takes the expected file paths
 * from it. Within a test the steps build on each other: values saved at the top are later read,
 * listed, overwritten and deleted, so reordering them changes what the later checks mean.
 */
#include "platform/win/Registry.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace win;

namespace {
const QString kApp = QStringLiteral("Kavolent Draftwell");
}

TEST(Registry, RoundTrips) {
    kvtest::RunDir run;
    EXPECT_EQ(GetSetting(kApp, "Screen Position", "MDIForm1", "none"), "none");
    SaveSetting(kApp, "Screen Position", "MDIForm1", "1200,900,9600,7200");
    SaveSetting(kApp, "Screen Position", "frmPreferences", "-1");
    SaveSetting(kApp, "Default Labels", "Device",
                "2:<0>[Arial; S=8 CENTER D=0 B=16777215 F=0]~6:<54>[Arial; S=8 CENTER D=0 B=16777215 F=0]~");
    SaveSetting(kApp, "Helpers", "Helper 1", "  padded layout ");
    // Section and key are found whatever their case. The value itself must come back exactly as
    // saved, outer blanks included.
    EXPECT_EQ(GetSetting(kApp, "screen position", "mdiform1"), "1200,900,9600,7200");
    EXPECT_EQ(GetSetting(kApp, "Helpers", "Helper 1"), "  padded layout ");
    EXPECT_TRUE(GetSetting(kApp, "Default Labels", "Device").endsWith("F=0]~"));
    EXPECT_TRUE(QFile::exists(run.winDir() + "/registry/Kavolent Draftwell.ini"));

    const QList<QPair<QString, QString>> positions = {{"MDIForm1", "1200,900,9600,7200"},
                                                      {"frmPreferences", "-1"}};
    EXPECT_EQ(GetAllSettings(kApp, "Screen Position"), positions);

    // A third spelling of the same key has to replace the value, not add a second entry beside it.
    SaveSetting(kApp, "Screen Position", "MDIFORM1", "0");
    EXPECT_EQ(GetSetting(kApp, "Screen Position", "MDIForm1"), "0");
    DeleteSetting(kApp, "Screen Position", "frmPreferences");
    EXPECT_EQ(GetSetting(kApp, "Screen Position", "frmPreferences", "gone"), "gone");
    // Without a key the call drops the whole section, while Helpers must survive.
    DeleteSetting(kApp, "Screen Position");
    EXPECT_TRUE(GetAllSettings(kApp, "Screen Position").isEmpty());
    EXPECT_EQ(GetSetting(kApp, "Helpers", "Helper 1"), "  padded layout ");
    DeleteSetting(kApp, "No Such Section", "k"); // no error
}

TEST(Registry, ApplicationsAreSeparateAndStayInTheStore) {
    kvtest::RunDir run;
    SaveSetting("App One", "S", "k", "1");
    SaveSetting("App Two", "S", "k", "2");
    EXPECT_EQ(GetSetting("App One", "S", "k"), "1");
    EXPECT_EQ(GetSetting("App Two", "S", "k"), "2");
    // An application name with path parts must still map to a file inside the registry folder, and
    // reading has to reach that same file.
    SaveSetting("../../escape", "S", "k", "3");
    EXPECT_TRUE(registryFile("../../escape").startsWith(run.winDir() + "/registry/"));
    EXPECT_FALSE(registryFile("../../escape").contains("/../"));
    EXPECT_EQ(GetSetting("../../escape", "S", "k"), "3");
    EXPECT_THROW(SaveSetting("", "S", "k", "v"), vb::VbError);
    EXPECT_EQ(GetSetting("", "S", "k", "d"), "d");
}
