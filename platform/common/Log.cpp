// Log.cpp - appending filtered lines to the shared log file.
#include "platform/common/Log.h"

#include "platform/common/Identity.h"
#include "platform/win/Paths.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvcomm {

namespace {

// Atomic, so that one thread may change the level while another is logging.
std::atomic<int> g_verbosity{3};
constexpr qint64 kRotateBytes = 4 * 1024 * 1024;

QString oldLogPath() {
    return win::windowsDir() + QStringLiteral("/KVDESIGN.OLD");
}

// O_CLOEXEC keeps the descriptor out of programs started meanwhile. Gives a negative value on
// failure, which the caller must test.
int openLog(const QByteArray &path) {
    return ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

} // namespace

void KVSetVerbosityLevel(int level) {
    g_verbosity = std::clamp(level, 1, 3);
}
int KVGetVerbosityLevel() {
    return g_verbosity;
}

QString KVLogFilePath() {
    return win::windowsDir() + QStringLiteral("/KVDESIGN.LOG");
}

void KVLogAppError(int level, int reserved, const QString &text) {
    Q_UNUSED(reserved);
    level = std::clamp(level, 1, 3);
    if (level < g_verbosity)
        return;
    QString body = text;
    // CR LF has to go first; otherwise its CR would become a second line break and leave an empty
    // indented line.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    const QString title = KVGetApplicationName().isEmpty() ? QStringLiteral("?") : KVGetApplicationName();
    // The body is filled in last, so a %1 inside the text is not taken for a place marker.
    const QByteArray line =
        QStringLiteral("%1 %2 [%3] %4 L%5 %6\n")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")), title)
            .arg(KVGetAppIdentifier())
            .arg(qint64(::getpid()))
            .arg(level)
            .arg(body)
            .toUtf8();

    const QByteArray path = QFile::encodeName(KVLogFilePath());
    int fd = openLog(path);
    if (fd < 0)
        return;
    struct stat st {};
    // The size is tested before the write, so the line that carries the log past the limit stays
    // in it and the next call moves the file. The rename replaces an earlier KVDESIGN.OLD.
    if (::fstat(fd, &st) == 0 && st.st_size > kRotateBytes) {
        ::close(fd);
        ::rename(path.constData(), QFile::encodeName(oldLogPath()).constData());
        // The old descriptor would follow the renamed file, so the path is opened again, which
        // creates a new log. If the rename failed, this appends to the same file.
        fd = openLog(path);
        if (fd < 0)
            return;
    }
    // One write per line: O_APPEND keeps lines of several programs whole.
    if (::write(fd, line.constData(), size_t(line.size())) < 0) {
        // Nothing to do: a log that cannot be written must not stop the program.
    }
    ::close(fd);
}

} // namespace kvcomm
