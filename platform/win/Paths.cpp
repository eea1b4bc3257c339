// Paths.cpp - the suite's folders on this machine and path spelling.
#include "platform/win/Paths.h"

#include "platform/vb/VbError.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

// Missing parent folders are made too. The path comes back whether or not that worked, so a
// failure shows only when the folder is used.
QString ensureFolder(const QString &path) {
    QDir().mkpath(path);
    return path;
}

// A folder under a shared place (/tmp) must be ours alone: made 0700, never a link,
// never someone else's, or another user could read our locks or plant files.
QString ensurePrivateFolder(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    // An existing entry is no error here; the checks below decide whether it may be used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        vb::raise(vb::Err::PathFileAccess, QStringLiteral("Cannot create the folder %1: %2")
                                               .arg(path, QString::fromLocal8Bit(strerror(errno))));
    // lstat looks at the entry itself, so a link to a folder fails S_ISDIR.
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        vb::raise(vb::Err::PathFileAccess,
                  QStringLiteral("The folder %1 is not a folder of this user; it cannot be used.").arg(path));
    // mkdir's mode does not reach a folder that was already there: one with 0755 leaves 055 under
    // the mask and is narrowed to 0700.
    if ((st.st_mode & 077) != 0)
        ::chmod(native.constData(), 0700);
    return path;
}

// Backslashes are turned first, since cleanPath splits only at slashes here: "/srv\kv\..\x/"
// becomes "/srv/x".
QString fromEnvironment(const char *name) {
    return QDir::cleanPath(normalizePath(qEnvironmentVariable(name)));
}

} // namespace

QString windowsDir() {
    return ensureFolder(windowsDirPath());
}

QString windowsDirPath() {
    if (qEnvironmentVariableIsSet("KV_WINDIR") && !qEnvironmentVariableIsEmpty("KV_WINDIR"))
        return fromEnvironment("KV_WINDIR");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kavolent");
}

QString winIniPath() {
    return windowsDir() + QStringLiteral("/WIN.INI");
}

QString runDir() {
    if (!qEnvironmentVariableIsEmpty("KV_RUNDIR"))
        return ensureFolder(fromEnvironment("KV_RUNDIR"));
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // The runtime folder is private to the user already.
        const QString runtime = fromEnvironment("XDG_RUNTIME_DIR");
        // A variable naming a folder that does not exist falls through to the temporary folder.
        if (QFileInfo(runtime).isDir())
            return ensureFolder(runtime + QStringLiteral("/kavolent"));
    }
    return ensurePrivateFolder(tempDir() + QStringLiteral("/kavolent-%1").arg(::getuid()));
}

QString tempDir() {
    return QDir::tempPath();
}

QString normalizePath(const QString &path) {
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

QString canonicalPath(const QString &path) {
    if (path.isEmpty())
        return {};
    const QString absolute = QDir::cleanPath(QFileInfo(normalizePath(path)).absoluteFilePath());
    // Empty when nothing exists at that path, which leads to the search below.
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // Resolve the nearest folder that exists and keep the rest as written.
    QString head = absolute;
    QString tail;
    while (true) {
        const int slash = head.lastIndexOf(QLatin1Char('/'));
        // Only the root is left above, so there is no link to resolve.
        if (slash <= 0)
            return absolute;
        tail = head.mid(slash) + tail;
        head = head.left(slash);
        const QString resolved = QFileInfo(head).canonicalFilePath();
        // A head that links to the root would otherwise give "//x.ini".
        if (!resolved.isEmpty())
            return (resolved == QLatin1String("/") ? QString() : resolved) + tail;
    }
}

// A dangling link or an empty path gives false.
bool isRegularFile(const QString &path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace win
