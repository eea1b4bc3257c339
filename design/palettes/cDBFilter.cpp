/*
 * Turns the criteria chosen for a device database window into one WHERE text. Filter strings enter
 * through setList, which moves the prefix into m_flags and splits the rest into m_lists, while
 * setDescription holds the free text. whereClause reads that state and joins one parenthesised
 * condition per filled criterion with AND. setWhereClause is a separate path: it passes a finished
 * text to the owner and leaves the criteria alone.
 */
#include "design/palettes/cDBFilter.h"

#include <QListWidget>

namespace kvdesign {

namespace {

// Doubling keeps a quote inside the value from ending the literal: 6' rack becomes 6'' rack. The
// enclosing quotes are added by the clause builders.
QString dbFilterLiteral(const QString &value) {
    QString body = value;
    return body.replace('\'', QLatin1String("''"));
}

// A value inside a LIKE pattern: Jet's wildcards become one-character lists, so a device
// type such as "10*100" matches itself and not every text between.
QString dbFilterLikeLiteral(const QString &value) {
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == '*' || c == '?' || c == '#' || c == '[')
            escaped += '[' + QString(c) + ']';
        else
            escaped += c;
    }
    return dbFilterLiteral(escaped);
}

// Needs at least one item: the chop removes the comma after the last value, and without items it
// would take the opening parenthesis. Inverted, A and B on Manufacturer give ([Manufacturer] NOT
// IN ('A','B')).
QString dbFilterInClause(const char *column, bool invert, const QStringList &items) {
    QString clause = QStringLiteral("([%1] ").arg(QLatin1String(column));
    if (invert)
        clause += QLatin1String("NOT ");
    clause += QLatin1String("IN (");
    for (const QString &item : items)
        clause += '\'' + dbFilterLiteral(item) + QLatin1String("',");
    clause.chop(1);
    return clause + QLatin1String("))");
}

QString dbFilterLinksClause(bool all, const QStringList &items) {
    // Both joiners are four characters long, so one chop removes the last.
    const QLatin1String joiner = all ? QLatin1String(" AND") : QLatin1String(" OR ");
    QString clause = QStringLiteral("(");
    for (const QString &item : items)
        clause += QLatin1String(" [EmbeddedLinks] LIKE '*") + dbFilterLikeLiteral(item) +
                  QLatin1String("*'") + joiner;
    clause.chop(4);
    return clause + ')';
}

QString dbFilterDescriptionClause(const QString &description) {
    const QString d = dbFilterLikeLiteral(description);
    // One arg call fills all four places and does not look at the inserted text again, so a %1
    // inside the description stays as it is.
    return QStringLiteral(" (DeviceDescriptor LIKE '*%1*' OR SpecNotes LIKE '*%1*' OR DeviceName LIKE '*%1*'"
                          " OR NickName LIKE '*%1*')")
        .arg(d);
}

} // namespace

bool cDBFilter::Filtered() const {
    for (const QStringList &list : m_lists)
        if (!list.isEmpty())
            return true;
    return !m_description.isEmpty();
}

void cDBFilter::ParseToControl(QListWidget *listBox, int n) const {
    for (int row = 0; row < listBox->count(); ++row)
        if (holdsItem(n, listBox->item(row)->text()))
            listBox->item(row)->setSelected(true);
}

bool cDBFilter::holdsItem(int n, const QString &text) const {
    return n >= 0 && n < listCount && m_lists[n].contains(text, Qt::CaseInsensitive);
}

QStringList cDBFilter::items(int n) const {
    return n >= 0 && n < listCount ? m_lists[n] : QStringList();
}

QString cDBFilter::whereClause() const {
    QString where = QStringLiteral("WHERE ");
    const QLatin1String andJoin(" AND ");
    if (!m_lists[DeviceTypes].isEmpty())
        where += dbFilterInClause("DeviceCategory", m_flags[DeviceTypes], m_lists[DeviceTypes]) + andJoin;
    if (!m_lists[ManufacturerList].isEmpty())
        where +=
            dbFilterInClause("Manufacturer", m_flags[ManufacturerList], m_lists[ManufacturerList]) + andJoin;
    // These lists share one column, so the flag chooses between all items and any item. Empty
    // lists are skipped because the clause builder's final chop relies on at least one joiner.
    for (const int n : {ConnectorTypes, LogicalProtocols, PhysicalProtocols})
        if (!m_lists[n].isEmpty())
            where += dbFilterLinksClause(m_flags[n], m_lists[n]) + andJoin;
    if (!m_description.isEmpty())
        where += dbFilterDescriptionClause(m_description);
    if (where.compare(QLatin1String("WHERE "), Qt::CaseInsensitive) == 0)
        return {};
    // The description condition comes last and brings no joiner, so a trailing AND is left only
    // when no description is set.
    if (where.endsWith(andJoin))
        where.chop(andJoin.size());
    return where;
}

void cDBFilter::setWhereClause(const QString &where) const {
    if (m_parentForm)
        m_parentForm->setDBWhere(where);
}

// For list 0, NOT~Amp~Mixer~ sets the flag and leaves the items Amp and Mixer.
void cDBFilter::setList(int n, const QString &filter) {
    const QLatin1String prefix = n <= ManufacturerList ? QLatin1String("NOT~") : QLatin1String("ALL~");
    QString rest = filter;
    m_flags[n] = rest.startsWith(prefix, Qt::CaseInsensitive);
    if (m_flags[n])
        rest.remove(0, prefix.size());
    const bool hadItems = !m_lists[n].isEmpty();
    // Starts empty because GPParseToArray leaves its target untouched on an empty text; this way
    // an empty filter clears the list.
    QStringList parsed;
    GPParseToArray(parsed, rest, QStringLiteral("~"));
    m_lists[n] = parsed;
    if (hadItems || !parsed.isEmpty())
        m_dirty = true;
}

void cDBFilter::setDescription(const QString &text) {
    if (text.compare(m_description, Qt::CaseInsensitive) == 0)
        return;
    m_description = text;
    m_dirty = true;
}

int cDBFilter::GPParseToArray(QStringList &items, const QString &text, const QString &delimiter) {
    if (text.isEmpty())
        return 0;
    // A~~B gives A, an empty item and B, while A~ gives just A, because a new slot is added only
    // when text remains. An empty delimiter makes the whole text one item.
    items = QStringList{QString()};
    QString rest = text;
    while (!rest.isEmpty()) {
        const qsizetype at = delimiter.isEmpty() ? -1 : rest.indexOf(delimiter, 0, Qt::CaseInsensitive);
        if (at < 0) {
            items.last() = rest;
            break;
        }
        items.last() = rest.left(at);
        rest = rest.mid(at + delimiter.size());
        if (!rest.isEmpty())
            items.append(QString());
    }
    return int(items.size());
}

} // namespace kvdesign
