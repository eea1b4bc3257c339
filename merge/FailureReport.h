// FailureReport.h - how a merge that stops on an error tells the user: the failing
// phase's context, a message box with the error, a status line, and the merge marked
// as not completed.
#pragma once

#include "merge/MergeContext.h"

namespace vb {
class VbError;
}

namespace kvmerge {

// Sets strErrorContext to the context, Label1 to "Error with database " when errorLabel,
// shows the box (the read-only wording for 3050) and writes the status line; a file
// refused as it was opened is reported as reportRefusedFile does.
void reportMergeFailure(MergeContext &ctx, int number, const QString &description, const QString &context,
                        bool errorLabel = false);
void reportMergeFailure(MergeContext &ctx, const vb::VbError &error, const QString &context,
                        bool errorLabel = false);

// When number is the refusal of a device database or merge file as it was opened (321:
// it carries SQL of its own, or values of another type), before any record was read:
// shows and writes one line, what was refused and why, and true. False for any other.
bool reportRefusedFile(MergeContext &ctx, int number, const QString &description);

// The end of a vendor, card-bus or card merge on an error: the box and the same text as a
// status line, then the program ends.
[[noreturn]] void endOnMergeError(MergeContext &ctx, const vb::VbError &error, const QString &context);

} // namespace kvmerge
