// Log.cpp - repeat suppression and the per-program form of log lines.
#include "foundation/Log.h"

#include "foundation/Program.h"
#include "platform/common/Log.h"

namespace kv {

namespace {

enum Level { TraceLevel = 1, MessageLevel = 3 };

QString g_lastTrace;
QString g_lastMessage;
LogWriter g_writer;

void writeLogLine(int level, const QString &line) {
    if (g_writer)
        g_writer(level, line);
    else
        kvcomm::KVLogAppError(level, 0, line);
}

// The suite's form: the prefix, and a line identical (without regard to case) to the
// previous one of its level skipped. The DXF server's older form titles every
// non-empty line and repeats freely.
void logInSuiteForm(int level, const QString &text, QString &last, const char *prefix, const char *dxfWord) {
    if (programLogStyle() == LogStyle::TitledEveryLine) {
        if (!text.isEmpty())
            writeLogLine(level, applicationTitle() + QLatin1String(dxfWord) + text);
        return;
    }
    if (text.compare(last, Qt::CaseInsensitive) == 0)
        return;
    writeLogLine(level, QLatin1String(prefix) + text);
    last = text;
}

} // namespace

void LogTrace(const QString &text) {
    logInSuiteForm(TraceLevel, text, g_lastTrace, "Trace: ", " debugging msg: ");
}

bool TraceWanted() {
    return g_writer || kvcomm::KVGetVerbosityLevel() <= TraceLevel;
}

void LogMessage(const QString &text) {
    logInSuiteForm(MessageLevel, text, g_lastMessage, "Message: ", " critical condition: ");
}

void LogUnprefixed(int level, const QString &line) {
    writeLogLine(level, line);
}

LogWriter setLogWriter(LogWriter writer) {
    LogWriter previous = std::move(g_writer);
    g_writer = std::move(writer);
    return previous;
}

void resetLogMemory() {
    g_lastTrace.clear();
    g_lastMessage.clear();
}

} // namespace kv
