// Profile.cpp - profile strings over IniDocument, with a parsed-file cache that is
// checked against the file on every call, atomic writes, and batches of writes.
#include "platform/win/Profile.h"

#include "platform/vb/VbError.h"
#include "platform/win/IniDocument.h"
#include "platform/win/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>

#include <algorithm>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

// What a cached parse must still match: a rewrite through a save-and-rename gives a new
// inode, an edit in place a new size or time.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path) {
    struct stat st {};
    FileStamp stamp;
    // A pipe or a device is no settings file: it reads as a missing one, never opened,
    // so no read waits on it.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

// Settings files are small; anything larger than this is not one, and is read only up
// to here rather than filling memory.
constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;

// File times tick coarsely (a few milliseconds, on some file systems seconds), so an
// edit in place right after a read can leave size and time unchanged. A parse is
// trusted only for a file whose time lies clearly before the moment it was read.
constexpr qint64 kRacyWindowNs = qint64(2) * 1000000000;

qint64 nowNs() {
    struct timespec ts {};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct CachedFile {
    FileStamp stamp;
    qint64 readAtNs = 0;
    std::shared_ptr<const IniDocument> document;

    bool matches(const FileStamp &now) const {
        return stamp == now && std::max(now.mtimeNs, now.ctimeNs) + kRacyWindowNs < readAtNs;
    }
};

// The content of a file while batches for it are open: written when the last one ends.
struct OpenBatch {
    int depth = 0;
    std::shared_ptr<IniDocument> pending; // loaded by the first change
    bool changed = false;
};

class ProfileCache {
public:
    std::shared_ptr<const IniDocument> document(const QString &path) {
        QMutexLocker lock(&m_mutex);
        const auto batch = m_batches.constFind(path);
        if (batch != m_batches.cend() && batch->pending)
            return batch->pending;
        return loadLocked(path);
    }

    // Applies a change to the file's current content and writes it back when it changed;
    // inside a batch the write waits for the batch's end.
    template <typename Change> void change(const QString &path, Change &&apply) {
        QMutexLocker lock(&m_mutex);
        const auto batch = m_batches.find(path);
        if (batch != m_batches.end()) {
            if (!batch->pending)
                batch->pending = std::make_shared<IniDocument>(loadForChange(path));
            else if (batch->pending.use_count() > 1) // a reader still holds it: change a copy
                batch->pending = std::make_shared<IniDocument>(*batch->pending);
            batch->changed = apply(*batch->pending) || batch->changed;
            return;
        }
        IniDocument doc = loadForChange(path);
        if (!apply(doc))
            return;
        save(path, doc);
        m_files[path] = {stampOf(path), nowNs(), std::make_shared<const IniDocument>(std::move(doc))};
    }

    void beginBatch(const QString &path) {
        QMutexLocker lock(&m_mutex);
        ++m_batches[path].depth;
    }

    // Ends one batch; the last one for the file writes what the batches changed.
    void endBatch(const QString &path) {
        QMutexLocker lock(&m_mutex);
        const auto batch = m_batches.find(path);
        if (batch == m_batches.end() || --batch->depth > 0)
            return;
        const OpenBatch ended = *batch;
        m_batches.erase(batch);
        if (!ended.changed)
            return;
        save(path, *ended.pending); // on failure the cache still holds the file's old content
        m_files[path] = {stampOf(path), nowNs(), ended.pending};
    }

private:
    // The current content of a file about to be changed.
    IniDocument loadForChange(const QString &path) {
        if (stampOf(path).size > kMaxFileBytes)
            vb::raise(
                vb::Err::PathFileAccess,
                QStringLiteral("Cannot write the settings file %1: it is too large to be one.").arg(path));
        return *loadLocked(path, true);
    }

    // A file that is there but cannot be read reads as empty, is not cached, and cannot
    // be changed: a write would replace all its keys with the one written.
    std::shared_ptr<const IniDocument> loadLocked(const QString &path, bool forChange = false) {
        const qint64 readAt = nowNs();
        const FileStamp stamp = stampOf(path);
        auto it = m_files.find(path);
        if (it != m_files.end() && it->matches(stamp))
            return it->document;
        QString unreadable;
        std::optional<IniDocument> read = readFile(path, stamp, &unreadable);
        if (!read) {
            m_files.remove(path);
            if (forChange)
                vb::raise(vb::Err::PermissionDenied,
                          QStringLiteral("Cannot write the settings file %1: it cannot be read (%2).")
                              .arg(path, unreadable));
            return std::make_shared<const IniDocument>();
        }
        auto doc = std::make_shared<const IniDocument>(std::move(*read));
        if (m_files.size() >= 64)
            m_files.clear();
        m_files[path] = {stamp, readAt, doc};
        return doc;
    }

    // Nothing when the file exists but cannot be opened; why goes to *reason.
    static std::optional<IniDocument> readFile(const QString &path, const FileStamp &stamp, QString *reason) {
        if (!stamp.exists)
            return IniDocument();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *reason = file.errorString();
            return std::nullopt;
        }
        // Asked for by size: read(max) would first make room for the whole maximum.
        return IniDocument::parse(file.read(std::min<qint64>(file.size(), kMaxFileBytes)));
    }

    static void save(const QString &path, const IniDocument &doc) {
        const QByteArray bytes = doc.serialize();
        QSaveFile file(path);
        QString reason;
        // Unbuffered, so a short write (a full disk) shows in write()'s count: a buffered
        // QSaveFile can commit a cut file after one.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            reason = file.errorString();
        } else if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            file.commit();
            reason = QStringLiteral("the disk is full or the file is too large");
        } else if (!file.commit()) {
            reason = file.errorString();
        }
        if (reason.isEmpty())
            return;
        const QString folder = QFileInfo(path).absolutePath();
        QString why = reason;
        int number = vb::Err::PathFileAccess;
        if (!QFileInfo(folder).isDir()) {
            why = QStringLiteral("the folder %1 does not exist").arg(folder);
        } else if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
            number = vb::Err::PermissionDenied;
            why = QStringLiteral("the folder %1 cannot be written").arg(folder);
        }
        vb::raise(number, QStringLiteral("Cannot write the settings file %1: %2.").arg(path, why));
    }

    QMutex m_mutex;
    QHash<QString, CachedFile> m_files;
    QHash<QString, OpenBatch> m_batches;
};

ProfileCache &cache() {
    static ProfileCache instance;
    return instance;
}

void checkWritable(const QString &section, const QString &key, const QString &value, const QString &path) {
    const QString problem = IniDocument::writeProblem(section, key, value);
    if (!problem.isEmpty())
        vb::raise(vb::Err::InvalidCall,
                  QStringLiteral("Cannot write to the settings file %1: %2.").arg(path, problem));
}

// Windows' rule for numbers in profiles: leading blanks, a sign, then decimal digits or
// 0x and hex digits, up to the first other character; 32-bit wrap-around as on Windows.
int leadingInteger(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    int base = 10;
    if (i + 1 < text.size() && text[i] == QLatin1Char('0') && text[i + 1].toLower() == QLatin1Char('x')) {
        base = 16;
        i += 2;
    }
    quint32 result = 0;
    for (; i < text.size(); ++i) {
        const int digit = text[i].isDigit() && text[i].unicode() < 0x80 ? text[i].unicode() - '0'
                          : base == 16 && QStringLiteral("abcdef").contains(text[i].toLower())
                              ? text[i].toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0)
            break;
        result = result * quint32(base) + quint32(digit);
    }
    return int(negative ? 0u - result : result);
}

} // namespace

QString profilePath(const QString &file) {
    const QString path = normalizePath(file);
    if (!path.contains(QLatin1Char('/')))
        return windowsDir() + QLatin1Char('/') + path;
    return QFileInfo(path).absoluteFilePath();
}

QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                const QString &file) {
    return cache().document(profilePath(file))->value(section, key).value_or(defaultValue);
}

int GetPrivateProfileInt(const QString &section, const QString &key, int defaultValue, const QString &file) {
    const QString text = GetPrivateProfileString(section, key, QString(), file);
    return text.isEmpty() ? defaultValue : leadingInteger(text);
}

void WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &file) {
    const QString path = profilePath(file);
    checkWritable(section, key, value, path);
    cache().change(path, [&](IniDocument &doc) { return doc.setValue(section, key, value); });
}

void AddPrivateProfileSection(const QString &section, const QString &file) {
    const QString path = profilePath(file);
    if (const QString problem = IniDocument::sectionProblem(section); !problem.isEmpty())
        vb::raise(vb::Err::InvalidCall,
                  QStringLiteral("Cannot write to the settings file %1: %2.").arg(path, problem));
    cache().change(path, [&](IniDocument &doc) { return doc.addSection(section); });
}

void DeletePrivateProfileKey(const QString &section, const QString &key, const QString &file) {
    cache().change(profilePath(file), [&](IniDocument &doc) { return doc.removeKey(section, key); });
}

void DeletePrivateProfileSection(const QString &section, const QString &file) {
    cache().change(profilePath(file), [&](IniDocument &doc) { return doc.removeSection(section); });
}

QStringList GetPrivateProfileSectionNames(const QString &file) {
    return cache().document(profilePath(file))->sectionNames();
}

QStringList GetPrivateProfileKeyNames(const QString &section, const QString &file) {
    return cache().document(profilePath(file))->keyNames(section);
}

QList<QPair<QString, QString>> GetPrivateProfileSection(const QString &section, const QString &file) {
    return cache().document(profilePath(file))->entries(section);
}

QString GetProfileString(const QString &section, const QString &key, const QString &defaultValue) {
    return GetPrivateProfileString(section, key, defaultValue, winIniPath());
}

int GetProfileInt(const QString &section, const QString &key, int defaultValue) {
    return GetPrivateProfileInt(section, key, defaultValue, winIniPath());
}

void WriteProfileString(const QString &section, const QString &key, const QString &value) {
    WritePrivateProfileString(section, key, value, winIniPath());
}

ProfileBatch::ProfileBatch(const QString &file) : m_path(profilePath(file)) {
    cache().beginBatch(m_path);
}

ProfileBatch::~ProfileBatch() {
    try {
        commit();
    } catch (const std::exception &e) {
        qWarning("The settings batch for %s was not written: %s", qPrintable(m_path), e.what());
    }
}

void ProfileBatch::commit() {
    if (!m_open)
        return;
    m_open = false;
    cache().endBatch(m_path);
}

} // namespace win
