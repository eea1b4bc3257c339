// FuzzInput.h - what the fuzz targets share: a process set up as a test's (its own
// run-time folders, English texts, a Qt application object) on the first input, and
// each input written to a file of its own, since the readers take files.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace kvfuzz {

// Sets the process up once: run-time folders removed when it ends, and a
// QCoreApplication, or a QApplication on the offscreen platform when gui is true.
void prepare(bool gui = false);

// The input as bytes.
QByteArray bytesOf(const uint8_t *data, size_t size);

// Writes the input to a file of the given name in a folder of its own (emptied first),
// and returns the file's full path.
QString writeInput(const uint8_t *data, size_t size, const QString &name);

// The targets whose readers take SQLite files read two kinds of input: a file image
// (beginning "SQLite format 3"), written as it is, or SQL text, run on a copy of a sound
// file of the kind that the target makes (made once and kept at sound). The text form
// lets the seeds and kept cases say in a line what they do to a sound file, and lets the
// fuzzer change a schema where byte changes mostly damage the file. Returns the path of
// the file to read, or nothing when the SQL cannot run there.
QString writeDatabaseInput(const uint8_t *data, size_t size, const QString &name, const QString &sound);

} // namespace kvfuzz
