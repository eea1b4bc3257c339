// Instances.cpp - program locks by flock and the process-name search in /proc.
#include "platform/win/Instances.h"

#include "platform/win/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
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
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QString base = QStringLiteral("/proc/") + entry;
        QFile comm(base + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && withoutExe(QString::fromLocal8Bit(comm.readAll()).trimmed())
                                                      .compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
        // The command name is cut at 15 characters; the program's file name is not.
        QFile cmdline(base + QStringLiteral("/cmdline"));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray argv0 = cmdline.read(4096).split('\0').value(0);
        const QString program =
            QFileInfo(QString::fromLocal8Bit(argv0).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        if (!program.isEmpty() && withoutExe(program).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace win
