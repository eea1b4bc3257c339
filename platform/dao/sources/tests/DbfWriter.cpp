/*
 * Builds dBase and FoxPro tables and their memo files as byte arrays. A caller makes the memo file
 * first, puts the block numbers it returns through memoPointer() into the records, and then has
 * dbfFile() lay out header, field descriptors and records. Numbers are little-endian except in
 * FoxPro memo files.
 */
#include "platform/dao/sources/tests/DbfWriter.h"

#include "platform/dao/sources/tests/PutLittleEndian.h"

#include <QtEndian>

namespace sourcetest {

namespace {

// Longer values are cut, so a record cannot outgrow the stated record length; 24 in a length of 5
// becomes 24 and three blanks.
QByteArray padded(const QByteArray &value, int length) {
    return value.leftJustified(length, ' ', true);
}

} // namespace

QByteArray dbfFile(const DbfSpec &spec) {
    // Starts at 1 for the deletion mark before the fields.
    int recordLength = 1;
    for (const DbfFieldSpec &f : spec.fields)
        recordLength += f.length;
    const int headerLength = 32 + 32 * static_cast<int>(spec.fields.size()) + 1;
    QByteArray out(headerLength, '\0');
    out[0] = static_cast<char>(spec.version);
    out[1] = 99; // last update 1999-12-31
    out[2] = 12;
    out[3] = 31;
    put32(out, 4, static_cast<quint32>(spec.recordCount >= 0 ? spec.recordCount : spec.records.size()));
    put16(out, 8, static_cast<quint16>(headerLength));
    put16(out, 10, static_cast<quint16>(recordLength));
    out[29] = static_cast<char>(spec.languageDriver);
    int at = 32;
    for (const DbfFieldSpec &f : spec.fields) {
        // Ten bytes at most, so a zero always ends the 11-byte name.
        out.replace(at, qMin<int>(f.name.size(), 10), f.name.left(10));
        out[at + 11] = f.type;
        out[at + 16] = static_cast<char>(f.length);
        out[at + 17] = static_cast<char>(f.decimals);
        at += 32;
    }
    out[at] = 0x0d;
    for (const DbfRecordSpec &r : spec.records) {
        out += r.deleted ? '*' : ' ';
        for (int i = 0; i < spec.fields.size(); ++i)
            out += padded(r.values.value(i), spec.fields[i].length);
    }
    return out + '\x1a';
}

MemoFileSpec memoFile(MemoKind kind, const QList<QByteArray> &texts) {
    const int blockSize = kind == MemoKind::FoxPro ? 64 : 512;
    MemoFileSpec memo{QByteArray(512, '\0'), {}};
    if (kind == MemoKind::FoxPro)
        qToBigEndian(static_cast<quint16>(blockSize), memo.bytes.data() + 6);
    else if (kind == MemoKind::DBase4)
        put16(memo.bytes, 20, static_cast<quint16>(blockSize));
    for (const QByteArray &text : texts) {
        // The 512-byte header takes block 0 in dBase files but blocks 0 to 7 in FoxPro ones, so
        // the first text is at 1 or 8.
        memo.blocks.append(static_cast<int>(memo.bytes.size() / blockSize));
        QByteArray block;
        if (kind == MemoKind::FoxPro) {
            block = QByteArray(8, '\0');
            qToBigEndian(quint32(1), block.data());
            qToBigEndian(static_cast<quint32>(text.size()), block.data() + 4);
            block += text;
        } else if (kind == MemoKind::DBase4) {
            block = QByteArray("\xff\xff\x08\x00", 4) + QByteArray(4, '\0');
            // The length counts its own 8-byte prefix, unlike FoxPro's above.
            put32(block, 4, static_cast<quint32>(text.size() + 8));
            block += text;
        } else {
            block = text + "\x1a\x1a";
        }
        const int blocks = (static_cast<int>(block.size()) + blockSize - 1) / blockSize;
        memo.bytes += block.leftJustified(blocks * blockSize, '\0');
    }
    // The next free block; FoxPro's big-endian form then replaces it.
    put32(memo.bytes, 0, static_cast<quint32>(memo.bytes.size() / blockSize));
    if (kind == MemoKind::FoxPro)
        qToBigEndian(static_cast<quint32>(memo.bytes.size() / blockSize), memo.bytes.data());
    return memo;
}

QByteArray memoPointer(int block) {
    return QByteArray::number(block).rightJustified(10, ' ');
}

} // namespace sourcetest
