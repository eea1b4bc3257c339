// SavedSchema.h - database files whose schema another program wrote (SQL that changes the
// text of a table as the schema holds it), and what a file holds against another: the
// SQL of its schema by name, and the rows of the other that it lacks. Header only, for
// the test programs that link the engine layer (kv_dao).
#pragma once

#include "platform/dao/Sqlite.h"

#include <QList>
#include <QStringList>
#include <map>
#include <sqlite3.h>

namespace kvtest {

// Runs sql on the database at path as another program may: with the schema's text
// writable (PRAGMA writable_schema), which our connections never allow.
inline void changeAsAnotherProgram(const QString &path, const QString &sql) {
    const dao::ConnectionPtr db = dao::openConnection(path, false, true);
    sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    db->execute(sql);
}

// SQL that writes from as to in the text of table, as another program that gave a field
// a definition of its own.
inline QString fieldRedefined(const QString &table, const QString &from, const QString &to) {
    QString quotedTo = to;
    quotedTo.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral(
               "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, '%2', '%3') "
               "WHERE name = '%1'; PRAGMA writable_schema = OFF")
        .arg(table, from, quotedTo);
}

// Worked out, it stops whatever statement works it out (an integer overflow): SQL of a
// file's that runs shows itself.
inline constexpr const char *kFailsWhenWorkedOut = "abs(-9223372036854775807 - 1)";

// SQL of its own that another program may give a table, and what a file saved without it
// holds of the schema instead of ours (by name; nothing where it holds ours).
struct CarriedSql {
    const char *name;
    QString sql;
    std::map<QString, QString> saved;
};

// Such SQL on the device table (chassisObjects) of a sheet or palette file, whose
// definition is devices: each makes a device added, or the device table read, fail.
inline QList<CarriedSql> sqlOnTheDeviceTable(const QString &devices) {
    const QString overflow = QLatin1String(kFailsWhenWorkedOut);
    return {
        {"a default worked out for every new device",
         fieldRedefined(QStringLiteral("chassisObjects"), QStringLiteral("SpecNotes LONGTEXT"),
                        QStringLiteral("SpecNotes LONGTEXT DEFAULT (%1)").arg(overflow)),
         {}},
        {"a computed field",
         QStringLiteral("ALTER TABLE chassisObjects ADD COLUMN Heavy GENERATED ALWAYS AS (%1)").arg(overflow),
         {}},
        {"a further field with a constraint and a default",
         QStringLiteral(
             "ALTER TABLE chassisObjects ADD COLUMN Inventory TEXT NOT NULL DEFAULT 'none' CHECK "
             "(Inventory <> 'edited'); UPDATE chassisObjects SET Inventory = 'INV-7' WHERE ChassisID = "
             "(SELECT min(ChassisID) FROM chassisObjects)"),
         {{QStringLiteral("chassisObjects"),
           devices.left(devices.size() - 1) + QStringLiteral(", \"Inventory\" TEXT)")}}},
        {"fields whose types in quotes read bare as constraints",
         QStringLiteral("ALTER TABLE chassisObjects ADD COLUMN Refused \"TEXT CHECK (0)\"; ALTER TABLE "
                        "chassisObjects ADD COLUMN Counted \"INTEGER NOT NULL DEFAULT 7\""),
         {{QStringLiteral("chassisObjects"),
           devices.left(devices.size() - 1) +
               QStringLiteral(
                   ", Refused \"TEXT CHECK (0)\", Counted \"INTEGER NOT NULL DEFAULT 7\")")}}}, // kept
    };
}

// The schema of the file at path: the SQL of each table, index and trigger by name.
inline std::map<QString, QString> schemaOf(const QString &path) {
    std::map<QString, QString> schema;
    dao::Statement q(dao::openConnection(path, true),
                     QStringLiteral("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL"));
    while (q.step())
        schema[q.text(0)] = q.text(1);
    return schema;
}

// Where the schema of the file at path is not expected (the SQL by name), one line each;
// empty when it is.
inline QString schemaApartFrom(const QString &path, const std::map<QString, QString> &expected) {
    const std::map<QString, QString> held = schemaOf(path);
    QStringList apart;
    for (const auto &[name, sql] : expected) {
        const auto it = held.find(name);
        if (it == held.end() || it->second != sql)
            apart.append(QStringLiteral("%1: %2 (expected %3)")
                             .arg(name, it == held.end() ? QStringLiteral("none") : it->second, sql));
    }
    for (const auto &[name, sql] : held)
        if (!expected.count(name))
            apart.append(QStringLiteral("%1: %2 (expected none)").arg(name, sql));
    return apart.join(QLatin1Char('\n'));
}

// The rows of every table of the file at before (the fields it stores) that the file at
// after lacks, one line each, table first; empty when it lacks none.
inline QString rowsLost(const QString &before, const QString &after) {
    const dao::ConnectionPtr db = dao::openConnection(after, true);
    dao::Statement attach(db, QStringLiteral("ATTACH DATABASE ?1 AS before"));
    attach.bind(1, before).run();
    QStringList lost;
    dao::Statement tables(db, QStringLiteral("SELECT name FROM before.sqlite_master WHERE type = 'table' AND "
                                             "name NOT LIKE 'sqlite%'"));
    while (tables.step()) {
        const QString table = tables.text(0);
        QStringList fields;
        dao::Statement stored(
            db, QStringLiteral("SELECT name FROM pragma_table_xinfo(?1, 'before') WHERE hidden = 0"));
        stored.bind(1, table);
        while (stored.step())
            fields.append(QLatin1Char('"') + stored.text(0) + QLatin1Char('"'));
        const QString list = fields.join(QLatin1String(", "));
        dao::Statement missing(
            db, QStringLiteral("SELECT %1 FROM before.\"%2\" EXCEPT SELECT %1 FROM main.\"%2\"")
                    .arg(list, table));
        while (missing.step()) {
            QStringList values;
            for (int i = 0; i < missing.columnCount(); ++i)
                values.append(missing.value(i).toString());
            lost.append(table + QLatin1String(": ") + values.join(QLatin1Char('|')));
        }
    }
    return lost.join(QLatin1Char('\n'));
}

} // namespace kvtest
