// MergeSteps.cpp - the changes of a merge (not built yet: the merge stops after its checks).
#include "merge/MergeSteps.h"

namespace kvmerge {

void applyMergeFile(MergeContext &ctx, const QString &) {
    ctx.state.booMergeCompleted = false;
}

} // namespace kvmerge
