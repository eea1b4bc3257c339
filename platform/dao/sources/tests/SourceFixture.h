// SourceFixture.h - what the import source tests share: a private folder for the files
// they write, and the records of a table read back by field name.
#pragma once

#include "platform/dao/sources/SourceDatabase.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"
#include "testing/VbErrors.h"

#include <QDateTime>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace sourcetest {

using kvtest::errorOf;

inline const QVariant N; // Null, short for the tables of cases

// Every record of a recordset, each as its values in field order.
inline QList<QVariantList> allRecords(dao::SourceRecordset rs) {
    QList<QVariantList> records;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QVariantList values;
        for (int i = 0; i < rs.FieldCount(); ++i)
            values.append(rs.Fields(i).Value());
        records.append(values);
    }
    return records;
}

inline QStringList fieldNames(const dao::SourceTableDef &def) {
    QStringList names;
    for (const dao::SourceFieldDef &f : def.Fields)
        names.append(f.Name);
    return names;
}

inline QStringList tableNames(const dao::SourceDatabase &db) {
    QStringList names;
    for (int i = 0; i < db.TableCount(); ++i)
        names.append(db.TableName(i));
    return names;
}

inline QDateTime day(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

class SourceTest : public ::testing::Test {
protected:
    // Writes a file below the test's folder and returns its path.
    QString write(const QString &relative, const QByteArray &bytes) {
        const QString path = dir.path(relative);
        kvtest::writeFile(path, bytes);
        return path;
    }
    QString folder(const QString &relative = QStringLiteral("data")) {
        return QFileInfo(dir.path(relative + "/x")).path();
    }

    kvtest::RunDir dir;
};

} // namespace sourcetest
