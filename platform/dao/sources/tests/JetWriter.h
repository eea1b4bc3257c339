// JetWriter.h - a small Access (Jet 4) database written by the tests, since no sample file
// may be committed and the Access library reads but cannot create one: the header page
// with its masked block, a page of usage maps, the catalog table MSysObjects and the
// given tables with their rows.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace sourcetest {

// Column types as the file stores them.
enum JetType : int {
    JetBool = 0x01,
    JetByte = 0x02,
    JetInteger = 0x03,
    JetLong = 0x04,
    JetCurrency = 0x05,
    JetSingle = 0x06,
    JetDouble = 0x07,
    JetDate = 0x08,
    JetText = 0x0a,
    JetMemo = 0x0c,
};

struct JetColumn {
    QString name;
    int type;
};

// Values: an invalid QVariant is Null; dates are QDateTime; currency a double.
struct JetTable {
    QString name;
    QList<JetColumn> columns;
    QList<QVariantList> rows;
    bool system = false; // flagged as a system table in the catalog
};

// The whole file: 4 KB pages, MSysObjects first (its definition is always page 2), then
// each table's definition page and as many data pages as its rows need.
QByteArray jet4File(const QList<JetTable> &tables);

// Page size of the files above, for tests that cut or change them by page.
constexpr int JetPageSize = 4096;

} // namespace sourcetest
