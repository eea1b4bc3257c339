/*
 * Parses a dBase or FoxPro header in steps that build on one another: the version byte, the fixed
 * 32 bytes, the header length, then the field descriptors and last the record count. A failed step
 * raises, so a header that is returned has fields that fit in its record and records that fit in
 * the file, and later code can compute offsets from it without checking again.
 */
#include "platform/dao/sources/DbfHeader.h"

#include "platform/dao/sources/SourceErrors.h"

#include <algorithm>

namespace dao {

namespace {

constexpr int FixedHeader = 32;
constexpr int DescriptorSize = 32;
constexpr char Terminator = 0x0d;

// FoxBASE, dBase III, IV and 5.0 with and without memo files and SQL tables, FoxPro 2.x
// with memo files. Visual FoxPro (0x30 to 0x32) is not read.
bool isKnownVersion(quint8 version) {
    static const quint8 known[] = {0x02, 0x03, 0x04, 0x05, 0x43, 0x63, 0x7b,
                                   0x83, 0x8b, 0x8e, 0xcb, 0xf5, 0xfb};
    return std::find(std::begin(known), std::end(known), version) != std::end(known);
}

[[noreturn]] void damaged(const ByteView &file, const QString &what) {
    raiseDamagedSource(file.path(), what);
}

DbfField readDescriptor(const ByteView &file, qint64 at, int number) {
    const char *d = file.bounded(at, DescriptorSize);
    DbfField field;
    // A name that fills all 11 bytes has no NUL; qstrnlen() then stops at 11.
    field.name = QByteArray(d, static_cast<qsizetype>(qstrnlen(d, 11)));
    field.type = d[11];
    field.length = static_cast<quint8>(d[16]);
    field.decimals = static_cast<quint8>(d[17]);
    field.offset = 0;
    // Since 0 is refused, a reader may take a field's first byte without asking for its length.
    if (field.length == 0 || field.length == 255)
        damaged(file, QStringLiteral("Field %1 (descriptor at byte %2) has the length %3.")
                          .arg(number)
                          .arg(at)
                          .arg(field.length));
    return field;
}

} // namespace

DbfHeader readDbfHeader(const ByteView &file) {
    if (file.size() == 0)
        raiseUnrecognizedSource(file.path(), QStringLiteral("The file is empty."));
    DbfHeader h;
    h.version = file.u8(0);
    // The version is judged before the size, so a short file of another kind is reported as
    // unrecognized, not as damaged.
    if (!isKnownVersion(h.version))
        raiseUnrecognizedSource(file.path(),
                                QStringLiteral("Its first byte (0x%1) names no dBase or FoxPro table.")
                                    .arg(h.version, 2, 16, QLatin1Char('0')));
    if (!file.has(0, FixedHeader))
        damaged(file, QStringLiteral("The table header ends at byte %1, before byte %2.")
                          .arg(file.size())
                          .arg(FixedHeader));
    h.recordCount = file.u32le(4);
    h.headerLength = file.u16le(8);
    h.recordLength = file.u16le(10);
    h.languageDriver = file.u8(29);
    if (h.headerLength < FixedHeader + 1 || !file.has(0, h.headerLength))
        damaged(file, QStringLiteral("The header length %1 does not fit the file of %2 bytes.")
                          .arg(h.headerLength)
                          .arg(file.size()));

    qint64 at = FixedHeader;
    int used = 1; // the deletion flag
    while (at < h.headerLength && file.u8(at) != Terminator) {
        if (at + DescriptorSize > h.headerLength)
            damaged(file,
                    QStringLiteral("The field descriptor at byte %1 runs past the header's end (byte %2).")
                        .arg(at)
                        .arg(h.headerLength));
        DbfField field = readDescriptor(file, at, static_cast<int>(h.fields.size()) + 1);
        // Fields of 10, 8 and 5 bytes get the offsets 1, 11 and 19 and leave used at 24, the least
        // record length allowed below.
        field.offset = used;
        used += field.length;
        h.fields.append(field);
        at += DescriptorSize;
    }
    if (h.fields.isEmpty())
        damaged(file, QStringLiteral("The header describes no fields."));
    if (used > h.recordLength)
        damaged(file, QStringLiteral("The fields need %1 bytes a record, the header gives %2.")
                          .arg(used)
                          .arg(h.recordLength));
    // The check above keeps recordLength above zero here. Division drops a partial record: 229
    // bytes less a header of 129 leave 100, room for 4 records of 24, so a count of 5 raises.
    const qint64 available = (file.size() - h.headerLength) / h.recordLength;
    if (h.recordCount > available)
        damaged(file, QStringLiteral("The header counts %1 records, the file holds %2.")
                          .arg(h.recordCount)
                          .arg(available));
    return h;
}

} // namespace dao
