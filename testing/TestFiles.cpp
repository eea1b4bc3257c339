// TestFiles.cpp - writing and reading test fixture files.
#include "testing/TestFiles.h"

#include "testing/RunDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kvtest {

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // A small write only fills QFile's buffer, so a full disk may not show before the flush. The
    // failure is recorded without stopping the test: the caller goes on.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        ADD_FAILURE() << "cannot write the test file " << path.toStdString() << ": "
                      << file.errorString().toStdString();
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray testPicture(const QString &name) {
    const QByteArray bytes = readFile(sourceDir() + QStringLiteral("/testing/pictures/") + name);
    // readFile answers a missing, unreadable or empty file alike, so each is reported as missing,
    // and the caller still gets the empty array.
    if (bytes.isEmpty())
        ADD_FAILURE() << "the sample picture testing/pictures/" << name.toStdString() << " is missing";
    return bytes;
}

QByteArray sampleMetafile() {
    return testPicture(QStringLiteral("device.wmf"));
}

QByteArray officeMetafile() {
    return testPicture(QStringLiteral("hub.wmf"));
}

QByteArray damagedMetafile() {
    // Where the sample is missing this is empty too, and testPicture has already failed the test.
    return sampleMetafile().left(300);
}

} // namespace kvtest
