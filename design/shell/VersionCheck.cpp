// VersionCheck.cpp - the comparison behind the start-up's version check.
#include "design/shell/VersionCheck.h"

#include "platform/vb/Conversions.h"

#include <QStringList>

namespace kvdesign {

// Splits the installed text at its dots and lets the first differing field decide, major and minor
// before revision.
VersionVerdict CompareVersion(const QString &installed, const ProgramVersion &ours) {
    const QString text = installed.trimmed();
    const QStringList fields = text.split(u'.');
    if (text.isEmpty() || fields.size() < 4)
        return VersionVerdict::BadInstallation;
    const double major = vb::Val(fields[0]);
    const double minor = vb::Val(fields[1]);
    const double revision = vb::Val(fields[2]);
    if (major != ours.major || minor != ours.minor)
        return VersionVerdict::Refused;
    if (revision == ours.revision)
        return VersionVerdict::Runs;
    return ours.revision == 1 ? VersionVerdict::PrivateBuild : VersionVerdict::Refused;
}

} // namespace kvdesign
