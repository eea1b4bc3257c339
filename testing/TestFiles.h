// TestFiles.h - the small files that tests write as fixtures and read back to check
// what the code under test left on disk.
#pragma once

#include <QByteArray>
#include <QString>

namespace kvtest {

// Writes bytes to path, replacing any file there (an empty array makes an empty file).
// A file that cannot be written fails the running test, naming the path.
void writeFile(const QString &path, const QByteArray &bytes = {});

// The bytes of a file; empty when it is missing or cannot be read.
QByteArray readFile(const QString &path);

} // namespace kvtest
