// SevereErrorReport.cpp - rows and log lines of the severe-error report.
#include "foundation/SevereErrorReport.h"

#include "foundation/modResource.h"
#include "foundation/modTraceRig.h"

namespace kv {

namespace {

// Turns trace-stack entries into tab-separated rows for display and matching lines for the log.
// The constructor locates the origin and trap once, then builds both forms in a single pass, so
// they agree row by row. Errors arriving later go through addCascade, which keeps its own list and
// notifies onCascade. Both paths split an entry into sign and name with the same two helpers.
QString signOf(const QString &entry) {
    return entry.startsWith(u'+') ? QStringLiteral("+") : QStringLiteral(" ");
}

// Drops either sign, although signOf shows only the plus: "+Load" gives "+" and "Load", "-Load"
// gives a blank and "Load".
QString withoutSign(const QString &entry) {
    return entry.startsWith(u'+') || entry.startsWith(u'-') ? entry.mid(1) : entry;
}

} // namespace

SevereErrorReport::SevereErrorReport(int errNumber, const QString &message, const QStringList &entries,
                                     const QStringList &notes, const QString &moduleFile,
                                     const QString &markedName)
    : m_errNumber(errNumber), m_message(message) {
    // Positions count from 1, so one that is left at 0 matches no row and marks nothing.
    short origin = 0, trap = 0;
    FindStackFrames(moduleFile, markedName, entries, origin, trap);
    m_origin = origin;
    m_trap = trap;
    for (int i = 1; i <= entries.size(); ++i) {
        const QString &entry = entries[i - 1];
        const QString originMark = i == m_origin ? QStringLiteral(">>") : QStringLiteral(" ");
        const QString trapMark = i == m_trap ? QStringLiteral(">>") : QStringLiteral(" ");
        // QStringList::value gives an empty text past the end, so notes may be shorter than
        // entries.
        const QString procedure = withoutSign(entry) + notes.value(i - 1);
        m_rows.append({originMark + u'\t' + trapMark + u'\t' + signOf(entry) + u'\t' + procedure,
                       i == m_origin || i == m_trap});
        // The four texts go in with one arg call, so a percent marker inside a procedure's text is
        // not itself replaced.
        m_rowLogLines.append(QStringLiteral("Severe error stack trace %1: %2 %3 %4 PROCEDURE: %5")
                                 .arg(i)
                                 .arg(originMark, trapMark, signOf(entry), procedure));
    }
}

// Cascaded errors are not part of these lines.
QStringList SevereErrorReport::logLines() const {
    return QStringList{
               QStringLiteral("Severe error KV999 has been issued. System error %1, system message %2")
                   .arg(m_errNumber)
                   .arg(m_message)} +
           m_rowLogLines;
}

void SevereErrorReport::addCascade(int errNumber, const QString &moduleFile, const QString &markedName) {
    const QString entry = FormatStackEntry(moduleFile, markedName);
    const QString row = QString::number(errNumber) + u'\t' + signOf(entry) + u'\t' + withoutSign(entry);
    m_cascade.append(row);
    // The row is already stored when the listener runs, so cascadeRows() includes it by then.
    if (onCascade)
        onCascade(row);
}

QString SevereErrorReport::helpText() {
    return ExpandPlaceholders(
        QStringLiteral(
            "This message is issued when an unexpected error occurs in %A. Although the error is "
            "unexpected, it has been caught and there are probably no ill effects to your data. If the "
            "error persists or your work is affected in any way you should save a copy of the file "
            "KVDESIGN.LOG and contact technical support for additional help."),
        {});
}

} // namespace kv
