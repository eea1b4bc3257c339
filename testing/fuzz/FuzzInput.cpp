// FuzzInput.cpp - the fuzz targets' process set-up and input files.
#include "testing/fuzz/FuzzInput.h"

#include "platform/dao/Sqlite.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace kvfuzz {

namespace {

// Qt keeps a reference to argc and the argv pointer for the application object's whole life, so
// these cannot be locals of prepare.
int g_argc = 1;
char g_name[] = "kv_fuzz";
char *g_argv[] = {g_name, nullptr};

} // namespace

void prepare(bool gui) {
    // The initialiser runs on the first call only, so that call's gui decides the kind of
    // application for the whole process.
    static const bool done = [gui] {
        kvtest::prepareTestProcess();
        if (gui) {
            // Qt reads this while constructing the QApplication, so it has to be set first.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            new QApplication(g_argc, g_argv);
        } else {
            new QCoreApplication(g_argc, g_argv);
        }
        return true;
    }();
    (void)done;
}

QByteArray bytesOf(const uint8_t *data, size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString writeInput(const uint8_t *data, size_t size, const QString &name) {
    static const QString folder = QDir::temp().filePath(QStringLiteral("fuzz-input"));
    // Each call deletes the previous input, so a path returned earlier no longer names its file.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

QString writeDatabaseInput(const uint8_t *data, size_t size, const QString &name, const QString &sound) {
    const QByteArray input = bytesOf(data, size);
    if (input.startsWith(QByteArray("SQLite format 3")))
        return writeInput(data, size, name);
    const QString path = writeInput(nullptr, 0, name);
    // QFile::copy does not overwrite, so the empty file just written has to go first.
    QFile::remove(path);
    if (!QFile::copy(sound, path))
        return {};
    // The copy takes over sound's permissions; SQL that writes needs it writable.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    try {
        // Blank input runs nothing and yields the unchanged copy.
        if (!input.trimmed().isEmpty())
            dao::openConnection(path, false)->execute(QString::fromUtf8(input));
    } catch (const vb::VbError &) {
        return {};
    }
    return path;
}

} // namespace kvfuzz
