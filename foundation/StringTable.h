// StringTable.h - the running program's texts by number, in the user's language.
// Tables are compiled in as ":/strings/<program>/strings.<lang>.tsv": one text a
// line, its number, a tab, the text, with "\n", "\t" and "\\" written escaped.
#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace kv::StringTable {

// The text with this number, or nothing when the table has none. The program's
// table is loaded on first use (and again after setProgram picks another program).
std::optional<QString> find(int id);

// "ja" when KV_LANG says so, or when KV_LANG is unset (or neither "en" nor "ja")
// and the locale is Japanese; "en" otherwise.
QString language();

// The resource that holds a program's table in a language.
QString resourcePath(const QString &programFileName, const QString &language);

// Replaces the current table by the one in a file until reset(); used by tests and
// tools that check a table. False (and an empty table) when the file cannot be read.
bool loadFromFile(const QString &path);
// Forgets the current table; the next find() loads the program's own one again.
void reset();

// Reads a table's text. Blank lines, lines starting with "#" and lines without a
// number before the tab are skipped; the first text of a number counts.
QHash<int, QString> parse(const QByteArray &utf8);

} // namespace kv::StringTable
