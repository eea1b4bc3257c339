// StringTable.cpp - loads and parses the program's string table.
#include "foundation/StringTable.h"

#include "foundation/Program.h"

#include <QFile>
#include <QLocale>

namespace kv::StringTable {

namespace {

// Keeps one table of numbered texts in memory and answers lookups from it. On its first call, and
// again when program() has changed, find loads the program's table, which readFile fetches and
// parse splits into numbers and texts. A table set by loadFromFile carries no program, and that is
// what stops find from replacing it until reset empties the slot.
struct Loaded {
    QHash<int, QString> texts;
    std::optional<ProgramId> program; // empty for a table loaded from a file
};

std::optional<Loaded> g_table;

QString unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end stands for itself; testing for it here also keeps the look
        // at the next character inside the text.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(i + 1);
        if (next == 'n')
            out += QChar('\n');
        else if (next == 't')
            out += QChar('\t');
        else if (next == '\\')
            out += QChar('\\');
        else { // not an escape: kept as written
            out += c;
            continue;
        }
        // Steps over the second character of the escape, so that two backslashes followed by n
        // give one backslash and an n, not a line break.
        ++i;
    }
    return out;
}

std::optional<QByteArray> readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

Loaded loadProgramTable(ProgramId id) {
    Loaded table;
    // Set even when neither resource can be read: the empty table then counts as loaded, and find
    // does not try the resources again at each lookup.
    table.program = id;
    const QString name = programFileName(id);
    // A table missing in the chosen language falls back to English rather than
    // leaving every caption empty.
    auto data = readFile(resourcePath(name, language()));
    if (!data)
        data = readFile(resourcePath(name, QStringLiteral("en")));
    if (data)
        table.texts = parse(*data);
    return table;
}

} // namespace

QHash<int, QString> parse(const QByteArray &utf8) {
    QHash<int, QString> texts;
    // The line views below point into this string, so it has to outlive the loop.
    const QString all = QString::fromUtf8(utf8);
    for (QStringView line : QStringView(all).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        // Covers both a line without a tab (-1) and one that starts with a tab (0) and so has no
        // number.
        if (tab <= 0)
            continue;
        bool ok = false;
        const int id = line.left(tab).trimmed().toInt(&ok);
        if (!ok || texts.contains(id))
            continue;
        // Only the first tab separates; later ones in the line stay part of the text.
        texts.insert(id, unescape(line.mid(tab + 1)));
    }
    return texts;
}

QString language() {
    const QString wanted = qEnvironmentVariable("KV_LANG").trimmed().toLower();
    if (wanted == QLatin1String("en") || wanted == QLatin1String("ja"))
        return wanted;
    return QLocale().language() == QLocale::Japanese ? QStringLiteral("ja") : QStringLiteral("en");
}

QString resourcePath(const QString &programFileName, const QString &language) {
    return QStringLiteral(":/strings/%1/strings.%2.tsv").arg(programFileName, language);
}

std::optional<QString> find(int id) {
    if (!g_table || (g_table->program && *g_table->program != program()))
        g_table = loadProgramTable(program());
    const auto it = g_table->texts.constFind(id);
    if (it == g_table->texts.constEnd())
        return std::nullopt;
    return it.value();
}

bool loadFromFile(const QString &path) {
    const auto data = readFile(path);
    g_table = Loaded{data ? parse(*data) : QHash<int, QString>{}, std::nullopt};
    return data.has_value();
}

void reset() {
    g_table.reset();
}

} // namespace kv::StringTable
