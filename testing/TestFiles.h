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

// The bytes of testing/pictures/name; a missing file fails the running test.
QByteArray testPicture(const QString &name);

// A Windows metafile as another program writes one: testing/pictures/device.wmf, which
// Inkscape 1.2 wrote from device.svg beside it (inkscape device.svg --export-type=wmf).
// It is placeable, half an inch by a third (48 x 32 pixels at 96 DPI), and draws a blue
// screen with a light face, a grey foot and a green lamp, without text, on a transparent
// ground.
QByteArray sampleMetafile();
// A metafile that LibreOffice Draw 7.4 wrote from testing/pictures/hub.svg (soffice
// --headless --convert-to wmf hub.svg): a blue box with an orange frame over the text
// "R&D hub – Café" in red, a character at a time, 151 x 71 pixels at 96 DPI.
QByteArray officeMetafile();
// The first metafile cut short in the middle of its records.
QByteArray damagedMetafile();

} // namespace kvtest
