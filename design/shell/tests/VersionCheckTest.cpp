// VersionCheckTest.cpp - which installed version texts let this build run.
#include "design/shell/VersionCheck.h"

#include <gtest/gtest.h>

using namespace kvdesign;

TEST(VersionCheck, InstalledTextsAgainstTheBuild) {
    struct Case {
        const char *installed;
        ProgramVersion ours;
        VersionVerdict verdict;
    } const cases[] = {
        {"3.0.0.0", {3, 0, 0}, VersionVerdict::Runs},
        {" 3.0.0.17 ", {3, 0, 0}, VersionVerdict::Runs},
        {"3.0.2.0", {3, 0, 0}, VersionVerdict::Refused},
        {"3.0.2.0", {3, 0, 1}, VersionVerdict::PrivateBuild},
        {"3.1.0.0", {3, 0, 1}, VersionVerdict::Refused},
        {"4.0.0.0", {3, 0, 0}, VersionVerdict::Refused},
        {"", {3, 0, 0}, VersionVerdict::BadInstallation},
        {"   ", {3, 0, 0}, VersionVerdict::BadInstallation},
        {"1.2", {3, 0, 0}, VersionVerdict::BadInstallation},
        {"3.0.0", {3, 0, 0}, VersionVerdict::BadInstallation}, // only two dots
        {"a.b.c.d", {3, 0, 0}, VersionVerdict::Refused},
        {"a.b.c.d", {0, 0, 0}, VersionVerdict::Runs}, // fields that are no numbers count as 0
        {"1.2.3.4.5", {1, 2, 3}, VersionVerdict::Runs},
        {"1.2.3.4.5", {3, 0, 0}, VersionVerdict::Refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.installed);
        EXPECT_EQ(CompareVersion(QString::fromLatin1(c.installed), c.ours), c.verdict);
    }
}
