// SchemaCheck.cpp - a file's schema and its number columns held against our own.
#include "platform/dao/SchemaCheck.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/SqlText.h"
#include "platform/dao/StoredTypes.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>

#include <algorithm>
#include <sqlite3.h>

namespace dao {

namespace {

// SQLite keeps a statement's text as it was written; the blanks between its words may
// differ with the way the text was laid out, nothing else.
QString simplifiedSql(const QString &sql) {
    return sql.simplified();
}

bool holdsNumbers(int type) {
    switch (type) {
    case dbBoolean:
    case dbByte:
    case dbInteger:
    case dbLong:
    case dbCurrency:
    case dbSingle:
    case dbDouble:
    case dbDate:
        return true;
    default:
        return false;
    }
}

QStringList columnNames(const ConnectionPtr &db, const QString &table) {
    QStringList names;
    Statement q(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    q.bind(1, table);
    while (q.step())
        names.append(q.text(0));
    return names;
}

// A field of a file's table as SQLite reads its definition.
struct FileColumn {
    QString name, type;
    QString defaultSql;    // Null for none
    int keyPlace = 0;      // its place in the table's key from 1; 0 for none
    bool computed = false; // a generated column, whose values an expression works out
};

QList<FileColumn> fileColumns(const ConnectionPtr &db, const QString &table) {
    QList<FileColumn> columns;
    Statement q(db, QStringLiteral("SELECT name, type, dflt_value, pk, hidden FROM pragma_table_xinfo(?1)"));
    q.bind(1, table);
    while (q.step())
        columns.append({q.text(0), q.text(1), q.text(2), int(q.int64(3)), q.int64(4) >= 2});
    return columns;
}

// Whether a default, as SQLite gives its text, is a value as it stands: a number, a text
// (a bare word is one), a blob, Null, True, False or the time of the insert. Anything
// else is an expression, worked out on every insert that leaves the field out.
bool plainDefault(const QString &defaultSql) {
    static const QRegularExpression plain(
        QStringLiteral(R"(^(?:[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:e[+-]?\d+)?|[+-]?0x[0-9a-f]+|'(?:[^']|'')*')"
                       R"(|"(?:[^"]|"")*"|x'[0-9a-f]*'|[a-z_][a-z0-9_$]*)$)"),
        QRegularExpression::CaseInsensitiveOption);
    return plain.match(defaultSql).hasMatch();
}

// Whether the CREATE TABLE text sql holds a CHECK constraint: the word CHECK outside
// strings, quoted names and comments, which SQLite takes for nothing else.
bool holdsCheck(const QString &sql) {
    const QList<SqlToken> tokens = scanSql(sql, false);
    return std::any_of(tokens.cbegin(), tokens.cend(), [](const SqlToken &t) {
        return t.kind == SqlToken::Word && t.text.compare(QLatin1String("CHECK"), Qt::CaseInsensitive) == 0;
    });
}

// text without the blanks that SQLite's tokenizer skips between words (any other stays).
QString withoutBlanks(QString text) {
    static const QRegularExpression blanks(QStringLiteral("[ \t\n\f\r]"));
    return text.remove(blanks);
}

// The words of sql as SQLite reads them, without the blanks between them.
QList<SqlToken> wordsOf(const QString &sql) {
    QList<SqlToken> words = scanSql(sql, false);
    words.removeIf(
        [](const SqlToken &t) { return t.kind == SqlToken::Space && withoutBlanks(t.text).isEmpty(); });
    return words;
}

// Whether field, the words that define a field added to a table, which SQLite read as
// column, name it and give its type alone. SQLite gives the type as it read it, up to
// the first constraint, and never longer than it is written (a type in quotes loses
// them): words after the name that are more than that type hold a constraint (a CHECK,
// a default, a collation, a reference...).
bool isPlainField(const QList<SqlToken> &field, const FileColumn &column) {
    const SqlToken &name = field.first();
    if (name.kind != SqlToken::Word && name.kind != SqlToken::QuotedName &&
        name.kind != SqlToken::BracketName)
        return false;
    if ((name.kind == SqlToken::Word ? name.text : unquote(name)) != column.name)
        return false;
    // A type in quotes alone is a type, whatever words it holds: it is how a type with the
    // words of a constraint is written back.
    if (field.size() == 2 && field[1].kind == SqlToken::QuotedName)
        return unquote(field[1]) == column.type;
    QString type;
    for (qsizetype i = 1; i < field.size(); ++i)
        type += field[i].text;
    return withoutBlanks(type).compare(withoutBlanks(column.type), Qt::CaseInsensitive) == 0;
}

// What of the file's own SQL its table, made by sql, runs on the writes or reads of its
// rows, in words; empty for nothing.
QString sqlThatRuns(const ConnectionPtr &db, const QString &table, const QString &sql) {
    for (const FileColumn &c : fileColumns(db, table)) {
        if (c.computed)
            return QStringLiteral("its table <%1> computes its field <%2>.").arg(table, c.name);
        if (!c.defaultSql.isNull() && !plainDefault(c.defaultSql))
            return QStringLiteral("its table <%1> works out a default for its field <%2>.")
                .arg(table, c.name);
    }
    if (holdsCheck(sql))
        return QStringLiteral("its table <%1> holds a CHECK constraint.").arg(table);
    return {};
}

// Whether a field defined by its name and then written has the declared type type and
// nothing more. SQLite ends a type at the first word of a constraint, so a type that
// another program wrote in quotes ("TEXT CHECK (0)") is that constraint when written
// bare; others ("VARCHAR()") define no field at all.
bool declaresTypeAlone(const QString &written, const QString &type) {
    const ConnectionPtr scratch = openMemoryConnection();
    try {
        Statement(scratch, QStringLiteral("CREATE TABLE t (f %1)").arg(written)).step();
    } catch (const vb::VbError &) {
        return false;
    }
    Statement q(scratch, QStringLiteral("SELECT type FROM pragma_table_info('t')"));
    return q.step() && q.text(0) == type;
}

// A field's declared type as it stands in a definition of ours: as the file gives it,
// else in quotes, so that the field keeps its type and nothing of the file runs; none
// (every value kept as it is stored) when neither reads back as that type.
QString typeInDefinition(const QString &type) {
    if (type.isEmpty())
        return {};
    for (const QString &written : {type, quoteName(type)})
        if (declaresTypeAlone(written, type))
            return QLatin1Char(' ') + written;
    return {};
}

// Whether table's key is the row number alone, counted on without reuse (AUTOINCREMENT).
bool countsKeys(const ConnectionPtr &db, const QString &table, const QList<FileColumn> &columns) {
    const auto isKey = [](const FileColumn &c) { return c.keyPlace > 0; };
    if (std::count_if(columns.cbegin(), columns.cend(), isKey) != 1)
        return false;
    return isRowNumberKey(db, table, std::find_if(columns.cbegin(), columns.cend(), isKey)->name);
}

// The file's table made of its stored fields, their declared types and its key, in place
// of its own definition: nothing of it runs.
QString plainDefinition(const ConnectionPtr &db, const QString &table, const QList<FileColumn> &columns) {
    const bool counted = countsKeys(db, table, columns);
    QStringList fields;
    QList<std::pair<int, QString>> key;
    for (const FileColumn &c : columns) {
        if (c.computed)
            continue;
        QString field = quoteName(c.name) + typeInDefinition(c.type);
        if (counted && c.keyPlace > 0)
            field += QLatin1String(" PRIMARY KEY AUTOINCREMENT"); // declared INTEGER, as SQLite requires
        else if (c.keyPlace > 0)
            key.append({c.keyPlace, quoteName(c.name)});
        fields.append(field);
    }
    std::sort(key.begin(), key.end());
    QStringList keyNames;
    for (const auto &[place, name] : std::as_const(key))
        keyNames.append(name);
    if (!keyNames.isEmpty())
        fields.append(QStringLiteral("PRIMARY KEY (%1)").arg(keyNames.join(QStringLiteral(", "))));
    Statement rowless(db,
                      QStringLiteral("SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = ?1"));
    rowless.bind(1, table);
    const bool withoutRowid = rowless.step() && rowless.int64(0) != 0;
    return QStringLiteral("CREATE TABLE %1 (%2)%3")
        .arg(quoteName(table), fields.join(QStringLiteral(", ")),
             withoutRowid ? QStringLiteral(" WITHOUT ROWID") : QString());
}

// A name that nothing in db has, for a table on its way out.
QString unusedName(const ConnectionPtr &db, const QString &base) {
    Statement taken(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE"));
    for (int i = 1;; ++i) {
        const QString name = QStringLiteral("%1_%2").arg(base).arg(i);
        taken.bind(1, name);
        const bool used = taken.step();
        taken.reset();
        if (!used)
            return name;
    }
}

// Whether db counts the keys of a table (has SQLite's table of counters).
bool countsSomeKeys(const ConnectionPtr &db) {
    Statement q(
        db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'"));
    return q.step();
}

// The highest key the file gave out in table, as its counter keeps it.
QVariant lastKey(const ConnectionPtr &db, const QString &table) {
    if (!countsSomeKeys(db))
        return {};
    Statement q(db, QStringLiteral("SELECT max(seq) FROM sqlite_sequence WHERE name = ?1"));
    q.bind(1, table);
    return q.step() ? q.value(0) : QVariant();
}

// Makes db's table stored again by createSql, which names it name, with the file's
// further fields (those not among ours, when ours is not empty) added plain, and copies
// the rows of its stored fields across. Its key counter carries on. What stood on the old
// table (its indexes and triggers) goes with it.
void remakeTable(const ConnectionPtr &db, const QString &stored, const QString &name,
                 const QString &createSql, const QStringList &ours, const QString &path) {
    const QList<FileColumn> columns = fileColumns(db, stored);
    const QVariant counted = lastKey(db, stored);
    const QString old = unusedName(db, QStringLiteral("kv_remade"));
    // The old rules of renaming change nothing but the table's own entries: our triggers
    // on other tables that name it go on naming the new one.
    db->execute(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    try {
        db->execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteName(stored), quoteName(old)));
    } catch (...) {
        db->execute(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        throw;
    }
    db->execute(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    db->execute(createSql);
    QStringList copied;
    for (const FileColumn &c : columns) {
        if (c.computed)
            continue;
        copied.append(quoteName(c.name));
        if (!ours.isEmpty() && !ours.contains(c.name, Qt::CaseInsensitive))
            db->execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2%3")
                            .arg(quoteName(name), quoteName(c.name), typeInDefinition(c.type)));
    }
    try {
        db->execute(QStringLiteral("INSERT INTO %1 (%3) SELECT %3 FROM %2")
                        .arg(quoteName(name), quoteName(old), copied.join(QStringLiteral(", "))));
    } catch (const vb::VbError &e) {
        // A row our definition cannot hold (a key twice, a Null where we require a value)
        // says the file was changed by another program.
        if (e.number() != jetDuplicateKey && e.number() != jetRequired && e.number() != jetConversion)
            throw;
        raiseDamaged(path, QStringLiteral("its table <%1> holds a row that this program cannot keep (%2).")
                               .arg(stored, e.description()));
    }
    db->execute(QStringLiteral("DROP TABLE %1").arg(quoteName(old)));
    if (countsSomeKeys(db)) {
        // The old table's counter, wherever the rename left it.
        Statement gone(
            db, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?1 OR (name = ?2 AND ?2 <> ?3)"));
        gone.bind(1, old).bind(2, stored).bind(3, name).run();
    }
    // Keys are never given out again: the next comes after the highest the file gave out.
    if (counted.isValid() && countsKeys(db, name, fileColumns(db, name))) {
        Statement onward(db, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"));
        onward.bind(1, name).bind(2, counted).run();
        Statement first(db, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT "
                                           "EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)"));
        first.bind(1, name).bind(2, counted).run();
    }
}

// Our definition of table, made by sql, split where SQLite's ADD COLUMN writes a field
// into it (before the table's own constraints): its words before the comma that goes
// with the field, and after the field.
std::pair<QStringList, QStringList> placeOfAddedField(const ConnectionPtr &scratch, const QString &table,
                                                      const QString &sql) {
    scratch->execute(sql);
    scratch->execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN kv_added").arg(quoteName(table)));
    Statement q(scratch, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1"));
    q.bind(1, table);
    q.step();
    QStringList words;
    for (const SqlToken &t : wordsOf(q.text(0)))
        words.append(t.text);
    const qsizetype field = words.indexOf(QLatin1String("kv_added"));
    return {words.first(field - 1), words.sliced(field + 1)};
}

} // namespace

void raiseDamaged(const QString &path, const QString &description) {
    vb::raise(
        vb::Err::InvalidFileFormat,
        QStringLiteral("The file %1 is damaged or was changed by another program: %2").arg(path, description),
        QStringLiteral("DAO"));
}

OwnSchema::OwnSchema(const ConnectionPtr &made, FileSql fileSql) : m_fileSql(fileSql) {
    Statement q(
        made, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type IN ('table', "
                             "'trigger', 'index') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND sql IS NOT "
                             "NULL ORDER BY rowid"));
    QList<std::pair<QString, QString>> dependent; // table, SQL
    const ConnectionPtr scratch = openMemoryConnection();
    while (q.step()) {
        const QString type = q.text(0), name = q.text(1), sql = q.text(3);
        if (type == QLatin1String("table")) {
            const auto [before, after] = placeOfAddedField(scratch, name, sql);
            m_tables.insert(name.toLower(), {name, sql, columnNames(made, name), before, after, {}});
            continue;
        }
        (type == QLatin1String("trigger") ? m_triggers : m_indexes)
            .insert(name.toLower(), simplifiedSql(sql));
        dependent.append({q.text(2).toLower(), sql});
    }
    q.reset();
    for (const auto &[table, sql] : std::as_const(dependent))
        m_tables[table].dependent.append(sql);
}

QStringList OwnSchema::numberColumns(const ConnectionPtr &made, const QString &table) {
    QStringList names;
    for (const ColumnInfo &c : tableColumns(made, table))
        if (holdsNumbers(c.type))
            names.append(c.name);
    return names;
}

void OwnSchema::keepNumbersIn(const QString &table, const QStringList &columns) {
    m_numberColumns[table] += columns;
}

void OwnSchema::check(const ConnectionPtr &file, const QString &path) const {
    checkItems(file, path);
    refuseFileSql(file, path);
    checkNumbers(file, path);
}

void OwnSchema::prepareCopy(const ConnectionPtr &copy, const QString &path) const {
    checkItems(copy, path);
    if (m_fileSql == FileSql::Refused)
        refuseFileSql(copy, path);
    leaveOutForeignIndexes(copy);
    if (m_fileSql == FileSql::LeftOut)
        leaveOutFileSql(copy, path);
    checkNumbers(copy, path);
}

void OwnSchema::checkItems(const ConnectionPtr &file, const QString &path) const {
    // Only the schema table is read here: nothing of the file's own runs. Views come
    // first: one in place of a table says most about what was done to the file.
    Statement q(file, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type <> 'view'"));
    while (q.step()) {
        const QString type = q.text(0), name = q.text(1), sql = q.text(2);
        if (type == QLatin1String("view"))
            raiseDamaged(path,
                         QStringLiteral("it holds a view <%1>, and this program makes none.").arg(name));
        if (type == QLatin1String("trigger")) {
            const auto ours = m_triggers.constFind(name.toLower());
            if (ours == m_triggers.constEnd() || *ours != simplifiedSql(sql))
                raiseDamaged(
                    path,
                    QStringLiteral("it holds a trigger <%1> that this program did not make.").arg(name));
        }
        if (type == QLatin1String("table") && holdsTable(name) &&
            !sql.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
            raiseDamaged(path, QStringLiteral("its table <%1> is not a plain table.").arg(name));
    }
}

void OwnSchema::checkNumbers(const ConnectionPtr &file, const QString &path) const {
    for (auto it = m_numberColumns.constBegin(); it != m_numberColumns.constEnd(); ++it)
        checkNumbersIn(file, it.key(), it.value(), path);
}

void OwnSchema::refuseFileSql(const ConnectionPtr &file, const QString &path) const {
    Statement q(file, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type IN "
                                     "('table', 'index') AND sql IS NOT NULL"));
    while (q.step()) {
        const QString type = q.text(0), name = q.text(1), table = q.text(2), sql = q.text(3);
        if (type == QLatin1String("index")) {
            const auto ours = m_indexes.constFind(name.toLower());
            if (holdsTable(table) && (ours == m_indexes.constEnd() || *ours != simplifiedSql(sql)))
                raiseDamaged(path,
                             QStringLiteral("it holds an index <%1> on its table <%2> that this program "
                                            "did not make.")
                                 .arg(name, table));
            continue;
        }
        const auto ours = m_tables.constFind(name.toLower());
        if (ours == m_tables.constEnd() || ours->sql == sql)
            continue;
        const QString runs = sqlThatRuns(file, name, sql);
        if (!runs.isEmpty())
            raiseDamaged(path, runs);
    }
}

void OwnSchema::leaveOutForeignIndexes(const ConnectionPtr &copy) const {
    QStringList foreign;
    Statement q(
        copy, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
    while (q.step()) {
        const auto ours = m_indexes.constFind(q.text(0).toLower());
        if (ours == m_indexes.constEnd() || *ours != simplifiedSql(q.text(1)))
            foreign.append(q.text(0));
    }
    q.reset();
    for (const QString &name : std::as_const(foreign))
        copy->execute(QStringLiteral("DROP INDEX %1").arg(quoteName(name)));
}

void OwnSchema::leaveOutFileSql(const ConnectionPtr &copy, const QString &path) const {
    // A table as our code made it, or as an upgrade or another program added plain fields
    // to it, is left as it is: the files our code wrote open as they always did.
    struct Remade {
        QString stored;
        const Table *ours; // nullptr: made plain
    };
    QList<Remade> remade;
    Statement q(copy, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT "
                                     "LIKE 'sqlite\\_%' ESCAPE '\\'"));
    while (q.step()) {
        const QString name = q.text(0), sql = q.text(1);
        const auto ours = m_tables.constFind(name.toLower());
        if (ours != m_tables.constEnd()) {
            if (holdsOursWithPlainFields(copy, *ours, name, sql))
                continue;
            const QStringList held = columnNames(copy, name);
            if (std::all_of(ours->fields.cbegin(), ours->fields.cend(), [&](const QString &field) {
                    return held.contains(field, Qt::CaseInsensitive);
                })) {
                remade.append({name, &*ours});
                continue;
            }
            // A table of ours without all our fields is no table of this program's: made
            // plain as any other, if need be, and then taken as what it is.
        }
        // A virtual table's rows are its module's, which may not be here at all; one
        // under our name was refused above.
        if (sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            continue;
        if (!sqlThatRuns(copy, name, sql).isEmpty())
            remade.append({name, nullptr});
    }
    q.reset();
    if (remade.isEmpty())
        return;
    Savepoint whole(copy, "kv_remake");
    for (const Remade &r : std::as_const(remade)) {
        if (r.ours)
            remakeTable(copy, r.stored, r.ours->name, r.ours->sql, r.ours->fields, path);
        else
            remakeTable(copy, r.stored, r.stored,
                        plainDefinition(copy, r.stored, fileColumns(copy, r.stored)), {}, path);
        // Our indexes and triggers on it went with the file's table.
        const auto ours = m_tables.constFind(r.stored.toLower());
        if (ours != m_tables.constEnd())
            for (const QString &sql : ours->dependent)
                copy->execute(sql);
    }
    whole.release();
}

bool OwnSchema::holdsOursWithPlainFields(const ConnectionPtr &file, const Table &ours, const QString &stored,
                                         const QString &sql) {
    if (sql == ours.sql)
        return true;
    const QList<SqlToken> words = wordsOf(sql);
    const qsizetype before = ours.wordsBeforeAdded.size(), after = ours.wordsAfterAdded.size();
    const qsizetype end = words.size() - after;
    if (end < before)
        return false;
    for (qsizetype i = 0; i < before; ++i)
        if (words[i].text != ours.wordsBeforeAdded[i])
            return false;
    for (qsizetype i = 0; i < after; ++i)
        if (words[end + i].text != ours.wordsAfterAdded[i])
            return false;
    // Between them, a comma and a field for each field added; a comma inside the brackets
    // of a type stands deeper than those of the table's fields.
    const int fieldDepth = words[before - 1].depth;
    QList<QList<SqlToken>> added;
    for (qsizetype i = before; i < end; ++i) {
        if (words[i].text == QLatin1String(",") && words[i].depth == fieldDepth)
            added.emplaceBack();
        else if (added.isEmpty())
            return false;
        else
            added.last().append(words[i]);
    }
    if (added.isEmpty())
        return true;
    // Each is one of the table's last fields, in its order: a constraint of the table
    // among them makes no field.
    const QList<FileColumn> columns = fileColumns(file, stored);
    const qsizetype ourFields = ours.fields.size();
    if (columns.size() != ourFields + added.size())
        return false;
    for (qsizetype i = 0; i < added.size(); ++i)
        if (added[i].isEmpty() || !isPlainField(added[i], columns[ourFields + i]))
            return false;
    return true;
}

void checkNumbersIn(const ConnectionPtr &file, const QString &table, const QStringList &columns,
                    const QString &path) {
    const QString stored = storedTableName(file, table);
    if (stored.isEmpty())
        return; // a table that the file lacks is made empty
    const QStringList present = columnNames(file, stored);
    QStringList checked, tests;
    QList<int> positions;
    for (const QString &c : columns) {
        const auto place = std::find_if(present.cbegin(), present.cend(), [&](const QString &name) {
            return name.compare(c, Qt::CaseInsensitive) == 0;
        });
        if (place == present.cend())
            continue;
        positions.append(int(place - present.cbegin()));
        // Text and blobs sort after every number and Null: a value that is not the empty
        // text's smaller is not a number. The same answer as typeof() against the names
        // of the number types, at a fraction of its cost on a table of 100,000 rows.
        tests.append(
            QStringLiteral("WHEN %1 >= '' COLLATE BINARY THEN %2").arg(quoteName(c)).arg(checked.size()));
        checked.append(c);
    }
    if (checked.isEmpty())
        return;
    // The rows' type codes say it at a small part of the query's cost; the query names
    // the column when they do not show numbers alone.
    if (pagesHoldOnlyNumbers(file, stored, positions))
        return;
    // One pass over the table names the first column that holds something else.
    Statement q(file, QStringLiteral("SELECT wrong FROM (SELECT CASE %1 END AS wrong FROM %2) "
                                     "WHERE wrong IS NOT NULL LIMIT 1")
                          .arg(tests.join(QLatin1Char(' ')), quoteName(stored)));
    if (q.step())
        raiseDamaged(path, QStringLiteral("the field <%1> of table <%2> holds a value that is not a number.")
                               .arg(checked.value(int(q.int64(0))), stored));
}

bool isRowNumberKey(const ConnectionPtr &file, const QString &table, const QString &column) {
    int autoIncrement = 0;
    return sqlite3_table_column_metadata(file->handle(), "main", table.toUtf8().constData(),
                                         column.toUtf8().constData(), nullptr, nullptr, nullptr, nullptr,
                                         &autoIncrement) == SQLITE_OK &&
           autoIncrement != 0;
}

} // namespace dao
