// FuzzDriver.cpp - the main of a fuzz target in the ordinary build: feeds the target every
// file of the folders (or the files) named on its command line once, in name order, the
// way libFuzzer replays a corpus, and says how many it ran. A crash or a sanitizer's
// report ends the run; anything else the target returns is its own business.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        const QFileInfo info(name);
        if (info.isDir()) {
            const QDir dir(name);
            for (const QString &file : dir.entryList(QDir::Files, QDir::Name))
                files.append(dir.filePath(file));
        } else if (info.isFile()) {
            files.append(name);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: %s FOLDER-OR-FILE...: no inputs to run\n", argv[0]);
        return 2;
    }
    for (const QString &name : std::as_const(files)) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s cannot be read\n", qPrintable(name));
            return 2;
        }
        const QByteArray bytes = file.readAll();
        std::fprintf(stderr, "running %s (%lld bytes)\n", qPrintable(name),
                     static_cast<long long>(bytes.size()));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }
    std::fprintf(stderr, "%lld inputs ran\n", static_cast<long long>(files.size()));
    return 0;
}
