// IniDocument.h - the syntax of sectioned settings files ("[section]", "key=value",
// ";" comments) as Windows profile strings read them, kept line by line so that a
// change rewrites one line and leaves the rest of the file exactly as it was.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace win {

class IniDocument {
public:
    // Reads outside input: any bytes give a document (UTF-8 with or without BOM, UTF-16
    // with BOM, else Latin-1; CRLF or LF). Lines that are neither a section, a key nor a
    // comment are kept and ignored.
    static IniDocument parse(const QByteArray &bytes);
    // The file's bytes: untouched lines as read, in the file's encoding and line ends.
    QByteArray serialize() const;

    // Sections and keys match without regard to case; among duplicates the first in the
    // file wins. A key line without "=" is listed but has no value.
    std::optional<QString> value(const QString &section, const QString &key) const;
    QStringList sectionNames() const;
    QStringList keyNames(const QString &section) const;
    // The keys with values of a section (every section of that name), first match per key.
    QList<QPair<QString, QString>> entries(const QString &section) const;

    // Each returns whether the document changed. setValue rewrites the first matching key
    // line (keeping the key's spelling), else adds the key at the end of the first section
    // of that name, else adds the section at the end of the file.
    bool setValue(const QString &section, const QString &key, const QString &value);
    // Removes the key from every section of that name, so no older duplicate resurfaces.
    bool removeKey(const QString &section, const QString &key);
    // Removes every section of that name with its lines.
    bool removeSection(const QString &section);

    // Why a name or value cannot be written (it would change the file's structure), or
    // an empty text when it can.
    static QString writeProblem(const QString &section, const QString &key, const QString &value);

private:
    enum class Kind { Other, Blank, Comment, Section, Key };
    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Latin1 };
    struct Line {
        QString text;
        Kind kind = Kind::Other;
        QString name;  // section name or key name, trimmed
        QString value; // key value as in the file, trimmed
        bool hasValue = false;
    };

    static Line classify(const QString &text);
    void reindex();
    QList<int> sectionHeaders(const QString &section) const; // line numbers of its headers
    int sectionEnd(int header) const;                        // line after the section's last line
    int findKey(const QString &section, const QString &key) const;

    QList<Line> m_lines;
    Encoding m_encoding = Encoding::Utf8;
    QString m_eol = QStringLiteral("\n");
    bool m_endsWithEol = true;
    // folded section name -> header line numbers in file order
    QHash<QString, QList<int>> m_sections;
};

} // namespace win
