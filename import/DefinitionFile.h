// DefinitionFile.h - the import definition file (.kdi): a settings file whose section
// [database] names the source (type, fileName, dataTable) and whose section [Association]
// maps each property row's caption to the field it takes. Read through the profile
// strings, so keys match without regard to case and values come back whole.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace kvimport {

inline const QString kDefinitionSection = QStringLiteral("database");
inline const QString kAssociationSection = QStringLiteral("Association");

struct ImportDefinition {
    int type = 0;      // the source type, 0 to 8
    QString fileName;  // the user's text file, or the database file
    QString dataTable; // the table whose fields were mapped
    // Property row caption and field name, in row order.
    QList<QPair<QString, QString>> associations;
};

// Reads outside input: the key's value in the section of the file, whole; "" when the
// file, the section or the key is missing.
QString GetIniValue(const QString &Section, const QString &Key, const QString &FileName);

// Reads outside input: the source type a definition file's `type` holds, when it is a
// whole number from 0 to 8 written in decimal.
std::optional<int> definitionType(const QString &text);

// Writes the definition as the file's whole content, in place of what it held: the
// new file is written beside it and renamed over it, so that the file is either the
// old one or the whole new one. vb::VbError when it cannot be written (70 for a
// read-only file, 75 for a value that a settings file cannot hold, ...).
void writeDefinitionFile(const QString &path, const ImportDefinition &definition);

} // namespace kvimport
