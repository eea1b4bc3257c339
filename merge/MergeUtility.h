// MergeUtility.h - the start-up procedure of the merge utility: refuses to run beside a
// second copy, the design application or the Tally product, finds the run mode and the
// merge file, and runs the identifier update or the merge with its result lines.
#pragma once

#include "merge/MergeContext.h"
#include "platform/win/Instances.h"

#include <optional>

namespace kvmerge {

// The program's lock name and the names of the programs it may not run beside.
inline QString mergeProgramName() {
    return QStringLiteral("devmerge");
}
inline QString designProgramName() {
    return QStringLiteral("kvdesign");
}
inline QString tallyProcessName() {
    return QStringLiteral("KVTALLY");
}

class MergeUtility {
public:
    // tallyProcess: the process name the Tally product runs under. Any process of the
    // machine may carry it, so tests give a name of their own.
    explicit MergeUtility(MergeContext &ctx, QString tallyProcess = tallyProcessName())
        : m_ctx(ctx), m_tallyProcess(std::move(tallyProcess)) {}

    // DoMerge. Returns the exit code when the program ends ("End"), or nothing when the
    // window stays open for the user (an interactive merge that has ended).
    std::optional<int> DoMerge(const QString &commandLine, const QString &executablePath);

private:
    std::optional<int> run(const QString &commandLine, const QString &executablePath);
    MergeContext &m_ctx;
    QString m_tallyProcess;
    win::ProgramLock m_lock; // held while the program runs: the second copy's refusal
};

} // namespace kvmerge
