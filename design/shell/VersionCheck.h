// VersionCheck.h - whether this build may run against the installed version text of the
// common library: "major.minor.revision[.anything]".
#pragma once

#include <QString>

namespace kvdesign {

enum class VersionVerdict {
    Runs,            // all three fields equal
    PrivateBuild,    // only the revision differs and ours is 1
    BadInstallation, // blank, or fewer than three dots: reported, and the program runs
    Refused,         // any other difference
};

struct ProgramVersion {
    int major = 0, minor = 0, revision = 0;
};

// Compares the installed text with ours. Fields are compared as numbers (Val), so a
// field that is not a number counts as 0.
VersionVerdict CompareVersion(const QString &installed, const ProgramVersion &ours);

} // namespace kvdesign
