// ToolNames.h - how the command handlers read a tool's name: compared without regard to
// case, and the number of the numbered tools (recent files, custom entries).
#pragma once

#include <QString>

namespace kvdesign {

inline bool isTool(const QString &tool, const char *name) {
    return tool.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The n of "<stem>n" for n from 1 to 5; 0 for another name.
inline int numberedTool(const QString &tool, const char *stem) {
    const QLatin1String prefix(stem);
    if (tool.size() != prefix.size() + 1 || !tool.startsWith(prefix, Qt::CaseInsensitive))
        return 0;
    const int n = tool.back().digitValue();
    return n >= 1 && n <= 5 ? n : 0;
}

} // namespace kvdesign
