// EditorDatabase.cpp - connections that do not wait, and one-line statements.
#include "staticedit/EditorDatabase.h"

namespace kvstatic {

dao::ConnectionPtr OpenDatabaseFile(const QString &path, bool readOnly) {
    dao::ConnectionPtr db = dao::openConnection(path, readOnly);
    db->setBusyTimeout(0);
    return db;
}

dao::ConnectionPtr OpenWorkingCopy(const QString &workingCopy, const QString &target) {
    dao::ConnectionPtr db = dao::openWorkingCopy(workingCopy, target);
    db->setBusyTimeout(0);
    return db;
}

void Exec(const dao::ConnectionPtr &db, const QString &sql, const QVariantList &values) {
    dao::Statement(db, sql).run(values);
}

QVariant Scalar(const dao::ConnectionPtr &db, const QString &sql, const QVariantList &values) {
    dao::Statement st(db, sql);
    st.bindAll(values);
    return st.step() ? st.value(0) : QVariant();
}

QStringList Columns(const dao::ConnectionPtr &db, const QString &table) {
    QStringList names;
    // The table's name goes in as a value, never into the SQL text.
    dao::Statement st(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    st.bind(1, table);
    while (st.step())
        names << st.value(0).toString();
    return names;
}

} // namespace kvstatic
