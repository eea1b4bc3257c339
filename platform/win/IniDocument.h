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
    // Reads outside input: any bytes give a document. UTF-16 with a BOM; otherwise, BOM
    // or not, each line is UTF-8 when its bytes are valid UTF-8 and the ANSI code page
    // (Latin-1) when not, so a line reads the same whatever the other lines hold. CRLF,
    // LF or a mix of them. The encoding found is remembered for writing.
    static IniDocument parse(const QByteArray &source);
    // The file's bytes: untouched lines byte for byte as read, with their own line ends;
    // changed and new lines in the file's encoding and its first line's line end.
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
    // Adds an empty section of that name at the end of the file unless there is one.
    bool addSection(const QString &section);
    // Removes the key from every section of that name, so no older duplicate resurfaces.
    bool removeKey(const QString &section, const QString &key);
    // Removes every section of that name with its lines.
    bool removeSection(const QString &section);

    // Why a name or value cannot be written (it would change the file's structure), or
    // an empty text when it can.
    static QString sectionProblem(const QString &section);
    static QString writeProblem(const QString &section, const QString &key, const QString &value);

private:
    enum class Kind { Other, Blank, Comment, Section, Key };
    // Latin1: a file without BOM that holds bytes which are not UTF-8.
    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Latin1 };
    struct Line {
        // As in the file, without the line end; a line read from the file holds no copy
        // of its own but points into m_source.
        QByteArray bytes;
        QByteArray end; // its line end as in the file; empty for a last line without one
        QString text;   // decoded, without the line end
        Kind kind = Kind::Other;
        qsizetype nameFrom = 0, nameSize = 0;   // section or key name in text, trimmed
        qsizetype valueFrom = 0, valueSize = 0; // key value in text, trimmed
        bool hasValue = false;
        QString folded; // name case-folded, for matching

        QString name() const { return text.sliced(nameFrom, nameSize); }
        QStringView value() const { return QStringView(text).sliced(valueFrom, valueSize); }
    };

    static Line classify(const QString &text);
    QString decode(const QByteArray &bytes) const;
    QByteArray encode(const QString &text) const;
    Line makeLine(const QString &text) const; // a changed or new line, with the file's line end
    void insertLine(int at, Line line);
    // A header of section at the end, after a blank line (the caller reindexes).
    void appendSectionHeader(const QString &section);
    // Removes in one pass the lines of every section of that name that drop(line) picks.
    template <typename Drop> void removeFromSections(const QString &section, Drop drop);
    void reindex();
    QList<int> sectionHeaders(const QString &section) const; // line numbers of its headers
    int sectionEnd(int header) const;                        // line after the section's last line
    int findKey(const QString &section, const QString &key) const;
    QList<int> firstKeyLines(const QString &section) const; // each key's first line, in file order

    QByteArray m_source; // the bytes read, never changed: untouched lines point into them
    QList<Line> m_lines;
    Encoding m_encoding = Encoding::Utf8;
    QByteArray m_lineEnd = QByteArrayLiteral("\n"); // for new lines, encoded
    // Built once per read and after each change, so lookups never scan the lines:
    // folded section name -> header line numbers in file order;
    QHash<QString, QList<int>> m_sections;
    // folded section name -> folded key name -> its first key line in the file.
    QHash<QString, QHash<QString, int>> m_keys;
};

} // namespace win
