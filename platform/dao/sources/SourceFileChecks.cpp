/*
 * Judges Access and Excel files by their first 512 bytes and their size, without parsing the rest.
 * Both checks get the start of the file from fileStart and test the signature before they trust
 * any number in the header. They return nothing: a normal return means the tests passed, and a
 * failed test raises an error.
 */
#include "platform/dao/sources/SourceFileChecks.h"

#include "platform/dao/sources/ByteView.h"
#include "platform/dao/sources/SourceErrors.h"
#include "platform/dao/sources/SourceFiles.h"

#include <QFileInfo>

namespace dao {

namespace {

constexpr int HeaderBytes = 512;

// The first bytes of a file; 3343 for an empty one.
QByteArray fileStart(const QString &path) {
    QFile file(path);
    openSourceFile(file);
    // A file shorter than this gives fewer bytes, so the callers test the size before they read at
    // an offset.
    const QByteArray start = file.read(HeaderBytes);
    if (start.isEmpty())
        raiseUnrecognizedSource(path, QStringLiteral("The file is empty."));
    return start;
}

} // namespace

void checkAccessFile(const QString &path) {
    const QByteArray start = fileStart(path);
    const QByteArray magic = start.mid(4, 16);
    // At least 0x15 bytes are needed because the version byte is read at 0x14 below. The
    // signatures are compared with their closing NUL, 16 bytes in all, hence the explicit lengths.
    if (start.size() < 0x15 || start[0] != '\0' ||
        (magic != QByteArray("Standard Jet DB\0", 16) && magic != QByteArray("Standard ACE DB\0", 16)))
        raiseUnrecognizedSource(path, QStringLiteral("It is no Access database."));
    const int version = static_cast<quint8>(start[0x14]);
    if (version > 6)
        raiseUnrecognizedSource(path,
                                QStringLiteral("Its version byte (0x%1) names a database version that is not "
                                               "read; Access 2.0 (Jet 2) databases are not read either.")
                                    .arg(version, 2, 16, QLatin1Char('0')));
    const qint64 pageSize = version == 0 ? 2048 : 4096, size = QFileInfo(path).size();
    // Pages count from 0, so a file needs three to hold page 2. With 4096-byte pages, 14000 bytes
    // are 3 whole pages and 1712 bytes over, and the error names page 3.
    if (size < 3 * pageSize || size % pageSize != 0) // the catalog's definition is page 2
        raiseDamagedSource(path,
                           QStringLiteral("It ends inside page %1: a database is made of whole pages of %2 "
                                          "bytes.")
                               .arg(size / pageSize)
                               .arg(pageSize));
}

void checkExcelFile(const QString &path) {
    const QByteArray start = fileStart(path);
    if (!start.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
        raiseUnrecognizedSource(path,
                                QStringLiteral("It is no Excel workbook (a workbook saved as HTML or text is "
                                               "not read)."));
    const ByteView header(start, path);
    if (!header.has(0, HeaderBytes))
        raiseDamagedSource(
            path,
            QStringLiteral("Its header ends at byte %1, before byte %2.").arg(start.size()).arg(HeaderBytes));
    const int shift = header.u16le(30);
    if (shift != 9 && shift != 12)
        raiseDamagedSource(path, QStringLiteral("Its header gives sectors of 2^%1 bytes.").arg(shift));
    const qint64 sectorSize = qint64(1) << shift;
    // A file of 5120 bytes with 512-byte sectors gives 10 - 1 = 9, so the valid numbers are 0 to
    // 8. With 4096-byte sectors a file under 4096 bytes gives -1, and checkSector then refuses
    // every number, since it compares as signed 64-bit.
    const qint64 sectors = QFileInfo(path).size() / sectorSize - 1; // the header fills the first one
    const auto checkSector = [&](quint32 sector, const QString &what) {
        if (sector >= sectors)
            raiseDamagedSource(path, QStringLiteral("Its %1 is sector %2, but it holds %3 sectors.")
                                         .arg(what)
                                         .arg(sector)
                                         .arg(sectors));
    };
    const quint32 fatSectors = header.u32le(44);
    if (fatSectors > static_cast<quint64>(sectors))
        raiseDamagedSource(
            path, QStringLiteral("Its header counts %1 allocation table sectors, but it holds %2 sectors.")
                      .arg(fatSectors)
                      .arg(sectors));
    // The header has room for 109 entries: 76 + 4 * 109 = 512, exactly its end. Without that bound
    // a larger count would read past the header; later entries are not checked here.
    for (quint32 i = 0; i < fatSectors && i < 109; ++i)
        checkSector(header.u32le(76 + 4 * i), QStringLiteral("allocation table"));
    checkSector(header.u32le(48), QStringLiteral("directory"));
}

} // namespace dao
