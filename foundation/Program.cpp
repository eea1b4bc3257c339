// Program.cpp - the running program's identity and the behaviours that follow from it.
#include "foundation/Program.h"

#include "foundation/modResource.h"
#include "platform/common/Identity.h"
#include "platform/common/SuiteVersion.h"
#include "platform/win/Profile.h"

namespace kv {

namespace {
ProgramId g_program = ProgramId::Design;
// The suite's version until the program sets its own.
int g_major = kvcomm::kVersionMajor, g_minor = kvcomm::kVersionMinor, g_revision = kvcomm::kVersionRevision;
} // namespace

void setProgram(ProgramId id) {
    g_program = id;
}
ProgramId program() {
    return g_program;
}

QString programFileName(ProgramId id) {
    switch (id) {
    case ProgramId::Design:
        return QStringLiteral("kvdesign");
    case ProgramId::Dxf:
        return QStringLiteral("kvdxf");
    case ProgramId::Import:
        return QStringLiteral("kvimport");
    case ProgramId::Merge:
        return QStringLiteral("devmerge");
    case ProgramId::Static:
        return QStringLiteral("kvstatic");
    case ProgramId::Splash:
        return QStringLiteral("kvsplash");
    }
    return {};
}

// One title for the whole program: the common library's log lines carry the same one.
void setApplicationTitle(const QString &title) {
    kvcomm::KVSetApplicationName(title);
}
QString applicationTitle() {
    return kvcomm::KVGetApplicationName();
}

QString designApplicationTitle() {
    return win::GetProfileString(QStringLiteral("Kavolent::Design32"), QStringLiteral("Fullname"),
                                 GetResString(1));
}

void setProgramVersion(int major, int minor, int revision) {
    g_major = major;
    g_minor = minor;
    g_revision = revision;
}

QString programVersion() {
    return QStringLiteral("%1.%2.%3").arg(g_major).arg(g_minor).arg(g_revision);
}

LogStyle programLogStyle() {
    return g_program == ProgramId::Dxf ? LogStyle::TitledEveryLine : LogStyle::SkipRepeats;
}

bool programHasDatePlaceholder() {
    return g_program == ProgramId::Dxf;
}

} // namespace kv
