// MergeUtility.h - the start-up procedure of the merge utility: refuses to run beside a
// second copy, the design application or the Tally product, finds the run mode and the
// merge file, and runs the identifier update or the merge with its result lines.
#pragma once

#include "merge/MergeContext.h"
#include "platform/win/Instances.h"

#include <optional>

namespace kvmerge {

class MergeUtility {
public:
    explicit MergeUtility(MergeContext &ctx) : m_ctx(ctx) {}

    // DoMerge. Returns the exit code when the program ends ("End"), or nothing when the
    // window stays open for the user (an interactive merge that has ended).
    std::optional<int> DoMerge(const QString &commandLine, const QString &executablePath);

private:
    std::optional<int> run(const QString &commandLine, const QString &executablePath);
    MergeContext &m_ctx;
    win::ProgramLock m_lock; // held while the program runs: the second copy's refusal
};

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

} // namespace kvmerge
