// LogCatcher.h - the lines of the suite's log caught by a test instead of written.
#pragma once

#include "foundation/Log.h"

#include <QString>
#include <ostream>
#include <vector>

namespace kvtest {

struct LogLine {
    int level;
    QString text;
    bool operator==(const LogLine &) const = default;
};

inline void PrintTo(const LogLine &line, std::ostream *os) {
    *os << line.level << ":" << line.text.toStdString();
}

// Catches the lines of LogTrace and LogMessage for the life of the object, starting
// from the state of a fresh program (no previous texts).
class LogCatcher {
public:
    LogCatcher() {
        kv::resetLogMemory();
        m_previous = kv::setLogWriter([this](int level, const QString &line) {
            lines.push_back({level, line});
        });
    }
    ~LogCatcher() {
        kv::setLogWriter(std::move(m_previous));
        kv::resetLogMemory();
    }
    std::vector<LogLine> lines;

    // True when a caught line holds `text`.
    bool holds(const QString &text) const {
        for (const LogLine &line : lines)
            if (line.text.contains(text))
                return true;
        return false;
    }

private:
    kv::LogWriter m_previous;
};

} // namespace kvtest
