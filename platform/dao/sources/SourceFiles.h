// SourceFiles.h - the files behind a source database: a whole file read for a reader, a
// folder database's folder, and the files of a folder with given extensions.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace dao {

// Opens a file (its fileName() set) for reading. 3024 when it is missing, 3051 when it
// is not a plain file (a folder, a pipe) or cannot be read.
void openSourceFile(QFile &file);

// The bytes of a file, opened as above.
QByteArray readSourceFile(const QString &path);

// A database name as a path: "\" read as "/", a trailing separator dropped.
QString sourcePath(const QString &name);

// The folder a folder database names; 3024 when there is no such folder.
QString sourceFolder(const QString &name);

// The names of the plain files in a folder whose extension is one of `extensions`
// (lower case, without the dot; compared without regard to case), sorted without regard
// to case, then exactly, so that the order is stable.
QStringList filesWithExtensions(const QString &folder, const QStringList &extensions);

// The file name without its last extension ("assets.dbf" -> "assets").
QString baseName(const QString &fileName);

} // namespace dao
