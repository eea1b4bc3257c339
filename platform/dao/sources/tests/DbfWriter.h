// DbfWriter.h - small dBase and FoxPro tables and their memo files, written by the tests
// with the header fields they want to check (version, language driver, record count,
// lengths), so that sound and damaged tables come from one writer.
#pragma once

#include <QByteArray>
#include <QList>

namespace sourcetest {

struct DbfFieldSpec {
    QByteArray name;
    char type;
    int length;
    int decimals = 0;
};

struct DbfRecordSpec {
    QList<QByteArray> values; // raw field bytes, padded with blanks to the field's length
    bool deleted = false;
};

struct DbfSpec {
    quint8 version = 0x03; // 0x03 dBase III, 0x83 with .dbt, 0x8b dBase IV with .dbt, 0xf5 FoxPro with .fpt
    quint8 languageDriver = 0;
    QList<DbfFieldSpec> fields;
    QList<DbfRecordSpec> records;
    qint64 recordCount = -1; // the count the header states; -1: the number of records
};

QByteArray dbfFile(const DbfSpec &spec);

enum class MemoKind { DBase3, DBase4, FoxPro };

struct MemoFileSpec {
    QByteArray bytes;
    QList<int> blocks; // the block of each text, for the records' memo fields
};

// A memo file holding the texts in order (FoxPro: 64-byte blocks; dBase IV: 512).
MemoFileSpec memoFile(MemoKind kind, const QList<QByteArray> &texts);

// A memo field's value: the block number right-aligned in ten characters.
QByteArray memoPointer(int block);

} // namespace sourcetest
