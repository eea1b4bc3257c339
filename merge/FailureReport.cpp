// FailureReport.cpp - the failure reports of the merge.
#include "merge/FailureReport.h"

#include "platform/dao/DaoError.h"
#include "platform/vb/VbError.h"

namespace kvmerge {

// Tells the user why a merge stopped and marks it as not completed. Both forms of
// reportMergeFailure return, leaving the caller to stop; they first offer the error to
// reportRefusedFile, which handles only InvalidFileFormat, and otherwise word the message by
// whether a lock failed. endOnMergeError throws instead.
void reportMergeFailure(MergeContext &ctx, int number, const QString &description, const QString &context,
                        bool errorLabel) {
    ctx.state.strErrorContext = context;
    if (errorLabel)
        ctx.view.setPhase(res(1028));
    if (!reportRefusedFile(ctx, number, description)) {
        // Context "Devices: ", number 5 and description "text" give "Devices: 5 -- text".
        const QString detail = QStringLiteral("%1%2 -- %3").arg(context).arg(number).arg(description);
        if (number == dao::jetCouldNotLock) {
            ctx.message(res(1034) + '\n' + detail);
            ctx.status(res(1035, {number}));
        } else {
            ctx.message(res(1036) + '\n' + detail);
            ctx.status(res(1037, {number}));
        }
    }
    // Done on both paths, also when reportRefusedFile has already shown its own text.
    ctx.state.booMergeCompleted = false;
    ctx.view.setBusy(false);
}

void reportMergeFailure(MergeContext &ctx, const vb::VbError &error, const QString &context,
                        bool errorLabel) {
    reportMergeFailure(ctx, error.number(), error.description(), context, errorLabel);
}

bool reportRefusedFile(MergeContext &ctx, int number, const QString &description) {
    // The schema checks of the opening raise 321, and nothing else in the merge does.
    if (number != vb::Err::InvalidFileFormat)
        return false;
    const QString text = resWith(1103, {number, description});
    ctx.message(text);
    ctx.status(text);
    return true;
}

// Never returns to its caller: the state and messages are set first, because nothing after the
// throw runs here.
void endOnMergeError(MergeContext &ctx, const vb::VbError &error, const QString &context) {
    ctx.state.strErrorContext = context;
    ctx.view.setPhase(res(1028));
    const QString text = res(1043, {context, error.number(), error.description()});
    ctx.message(text);
    ctx.status(text);
    ctx.state.booMergeCompleted = false;
    throw ProgramEnd{1};
}

} // namespace kvmerge
