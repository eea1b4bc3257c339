// LogCommands.h - opening the record file at the start of a merge, and the window's
// commands on the status log afterwards: save it to a file, print it.
#pragma once

#include "merge/MergeContext.h"

#include <functional>
#include <memory>

#include <QPrinter>

namespace kvmerge {

// The record file of this run: none in silent mode, update.txt beside the program in an
// installation update (a status line when it cannot be made), else the user's choice
// after the question. A cancelled dialog or an uncreatable file only turns recording off.
void openRecordFile(MergeContext &ctx);

// WriteUpdateRecord.
inline void writeUpdateRecord(MergeContext &ctx, const QString &line) {
    ctx.record.write(line);
}

// The saved log: the text, CR LF, and Ctrl-Z with CR LF unless the text ends with Ctrl-Z.
QByteArray savedLogBytes(const QString &text);

// Save button: the save dialog, then the file. Cancel or a failure leaves quietly.
void saveStatusLog(MergeContext &ctx);

// Print button: the log in the table's font at 10 points. The printer comes from the
// factory (the system's default printer in the program); without one a status line
// says so. False when nothing was printed.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
bool printStatusLog(MergeContext &ctx, const PrinterFactory &printer);
std::unique_ptr<QPrinter> defaultPrinter();

} // namespace kvmerge
