// Instances.cpp - program locks by flock and the process-name search in /proc.
#include "platform/win/Instances.h"

#include "platform/win/Paths.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace win {

namespace {

QString lockPath(const QString &program) {
    QString name = program.trimmed().toLower();
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    return runDir() + QLatin1Char('/') + name + QStringLiteral(".lock");
}

QString withoutExe(const QString &name) {
    return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

bool sameProgram(const QString &name, const QString &wanted) {
    return withoutExe(name).compare(wanted, Qt::CaseInsensitive) == 0;
}

constexpr qsizetype kCommandNameBytes = 64; // a kernel thread's, the longest, and its line end
constexpr qsizetype kProgramPathBytes = 4096;

bool isProcessId(const char *name) {
    if (!*name)
        return false;
    for (; *name; ++name)
        if (*name < '0' || *name > '9')
            return false;
    return true;
}

// At most limit bytes of a file under the folder open as folderFd; a null array when the
// file cannot be opened (its process has ended, or is not ours to read).
QByteArray readProcFile(int folderFd, const QByteArray &name, qsizetype limit) {
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes(limit, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < limit) {
        const qsizetype asked = limit - size;
        const ssize_t n = ::read(fd, bytes.data() + size, size_t(asked));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        size += n;
        if (n < asked)
            break; // a process's file gives all it holds at once: no call to find its end
    }
    ::close(fd);
    bytes.truncate(size);
    return bytes;
}

} // namespace

ProgramLock::~ProgramLock() {
    release();
}

bool ProgramLock::tryAcquire(const QString &program) {
    if (m_fd >= 0 && m_program.compare(program.trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    release();
    const QByteArray path = QFile::encodeName(lockPath(program));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The holder's process id, for people looking at the folder.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.constData(), size_t(pid.size())) < 0) {
        // Only informative; the lock is what counts.
    }
    m_fd = fd;
    m_program = program.trimmed();
    return true;
}

void ProgramLock::release() {
    if (m_fd < 0)
        return;
    // The file stays: removing it could let a second holder lock a new file while a
    // third still waits on the old one.
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    m_program.clear();
}

bool isProgramRunning(const QString &program) {
    const QByteArray path = QFile::encodeName(lockPath(program));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // A separate open file, so a lock of this very process counts as well.
    const bool running = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return running;
}

bool isProcessRunning(const QString &processName) {
    const QString wanted = withoutExe(processName.trimmed());
    if (wanted.isEmpty())
        return false;
    // Read with the system's own calls: a program starts by asking this, and a file object
    // and a directory listing of Qt's for each of some hundreds of processes cost it several
    // milliseconds more.
    DIR *const proc = ::opendir("/proc");
    if (!proc)
        return false;
    const auto closeProc = qScopeGuard([proc] { ::closedir(proc); });
    const int procFd = ::dirfd(proc);
    while (const dirent *entry = ::readdir(proc)) {
        if (!isProcessId(entry->d_name))
            continue;
        const QByteArray base = QByteArray(entry->d_name) + '/';
        const QString command =
            QString::fromLocal8Bit(readProcFile(procFd, base + "comm", kCommandNameBytes)).trimmed();
        if (sameProgram(command, wanted))
            return true;
        // The command name is cut at 15 characters; the program's file name is not.
        const QByteArray cmdline = readProcFile(procFd, base + "cmdline", kProgramPathBytes);
        if (cmdline.isNull())
            continue;
        const qsizetype argv0End = cmdline.indexOf('\0');
        const QString path = QString::fromLocal8Bit(argv0End < 0 ? cmdline : cmdline.first(argv0End))
                                 .replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString program = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (!program.isEmpty() && sameProgram(program, wanted))
            return true;
    }
    return false;
}

} // namespace win
