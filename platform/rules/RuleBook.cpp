// RuleBook.cpp - reading the rules data and answering from it.
#include "platform/rules/RuleBook.h"

#include <QFile>

namespace kvrule {

namespace {

// Turns a tab-separated rules text into typed rows, one list for each bracketed section it knows,
// and answers questions by scanning those lists from the top. parse fills a RuleBook through
// readInt and readSubtypes, and the const lookups then only read it. Where two rows fit the same
// question the first in the text wins, so a specific row has to stand above a "*" row that covers
// it. A lookup that finds nothing returns a fallback value, not an error.
bool matches(const QString &pattern, const QString &value) {
    return pattern == QLatin1String("*") || pattern.compare(value.trimmed(), Qt::CaseInsensitive) == 0;
}

// "*" gives an empty list (all); otherwise whole numbers separated by ",".
bool readSubtypes(const QString &text, QList<int> *out) {
    // Cleared first because an empty list returned with true means every subtype.
    out->clear();
    if (text == QLatin1String("*"))
        return true;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        // One bad part refuses the whole text: "3,,4" fails at its empty middle part. The top of
        // 127 also lets compatibilityDescriptor add 128 to a listed subtype within one byte (127 +
        // 128 = 255).
        if (!ok || n < 0 || n > 127)
            return false;
        out->append(n);
    }
    return !out->isEmpty();
}

// Both bounds are inclusive, and out keeps its old value on failure.
bool readInt(const QString &text, int *out, int low, int high) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < low || n > high)
        return false;
    *out = n;
    return true;
}

} // namespace

const RuleBook &RuleBook::standard() {
    // Built on the first call and kept until the program ends, so references to the book and
    // pointers to its segment limits stay valid.
    static const RuleBook book = [] {
        QFile file(QStringLiteral(":/rules/connection-rules.tsv"));
        file.open(QIODevice::ReadOnly);
        return parse(file.readAll());
    }();
    return book;
}

RuleBook RuleBook::parse(const QByteArray &text, QStringList *problems) {
    RuleBook book;
    QString section;
    int lineNo = 0;
    // The line is put in last, so a "%1" inside it is reported as written.
    const auto bad = [&](const QString &line) {
        if (problems)
            problems->append(QStringLiteral("line %1: %2").arg(lineNo).arg(line));
    };
    for (const QByteArray &raw : text.split('\n')) {
        // Counted before blank and "#" lines are skipped, so reported numbers agree with the text.
        ++lineNo;
        const QString line = QString::fromUtf8(raw).remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.trimmed().endsWith(QLatin1Char(']'))) {
            // "[carry]" becomes "carry]" and then "carry". An unknown name is kept too, and the
            // lines below it end up in bad.
            section = line.trimmed().mid(1).chopped(1);
            continue;
        }
        // Empty fields are kept, so a stray tab at the end changes the count and the row fits no
        // branch.
        const QStringList f = line.split(QLatin1Char('\t'));
        if (section == QLatin1String("carry") && f.size() == 5) {
            CarryRow r{f[0].trimmed(), f[1].trimmed(), 0, {}, 0};
            // The row joins the book only when every field was read; otherwise control falls
            // through to bad.
            if (readInt(f[2], &r.type, 0, 127) && readSubtypes(f[3].trimmed(), &r.subtypes) &&
                readInt(f[4], &r.remedy, 0, 32767)) {
                book.m_carry.append(r);
                continue;
            }
        } else if (section == QLatin1String("logical") && f.size() == 3) {
            FamilyRow r{f[0].trimmed(), f[1].trimmed(), 0};
            // Kinds stop at 30 so that VMatchingSubsystem can shift 1 by kind - 1 within an int.
            if (readInt(f[2], &r.kind, 0, 30)) {
                book.m_families.append(r);
                continue;
            }
        } else if (section == QLatin1String("segment") && f.size() == 7) {
            SegmentRow r{0, {}, {}};
            bool metresOk = false;
            r.limit.metres = f[3].trimmed().toDouble(&metresOk);
            r.limit.name = f[6].trimmed();
            if (readInt(f[0], &r.type, 0, 127) && readSubtypes(f[1].trimmed(), &r.subtypes) &&
                readInt(f[2], &r.limit.kind, 0, 30) && metresOk && r.limit.metres > 0 &&
                readInt(f[4], &r.limit.stations, 1, 100000) && readInt(f[5], &r.limit.repeaters, 0, 1000)) {
                book.m_segments.append(r);
                continue;
            }
        } else if (section == QLatin1String("repeater") && f.size() == 1) {
            book.m_repeaters.append(f[0].trimmed());
            continue;
        } else if (section == QLatin1String("router") && f.size() == 1) {
            book.m_routers.append(f[0].trimmed());
            continue;
        } else if (section == QLatin1String("message") && f.size() == 3 && f[1].trimmed().size() == 1) {
            MessageRow r{0, f[1].trimmed().at(0), f[2].trimmed()};
            if (readInt(f[0], &r.number, 0, 99999)) {
                book.m_messages.append(r);
                continue;
            }
        }
        bad(line);
    }
    return book;
}

CarryAnswer RuleBook::carries(const PortFacts &port, int mediaType, int mediaSubtype) const {
    if (port.grey)
        return {Carriage::Direct, 0};
    // Type, subtype, physical protocol and connector must all fit. A row with remedy 7 answers
    // WithAdaptor and 7; one with remedy 0 answers Direct.
    for (const CarryRow &r : m_carry)
        if (r.type == mediaType && (r.subtypes.isEmpty() || r.subtypes.contains(mediaSubtype)) &&
            matches(r.physical, port.physical) && matches(r.connector, port.connector))
            return {r.remedy ? Carriage::WithAdaptor : Carriage::Direct, r.remedy};
    return {Carriage::No, 0};
}

QString RuleBook::family(const QString &logicalProtocol) const {
    for (const FamilyRow &r : m_families)
        if (r.logical.compare(logicalProtocol.trimmed(), Qt::CaseInsensitive) == 0)
            return r.family;
    return {};
}

// Compared exactly, case included, so pass a name that came from family().
int RuleBook::kindOfFamily(const QString &family) const {
    for (const FamilyRow &r : m_families)
        if (r.family == family)
            return r.kind;
    return 0;
}

// The pointer leads into this book's own rows. VColl compares such pointers to tell whether two
// media fall under the same row.
const SegmentLimit *RuleBook::segment(int mediaType, int mediaSubtype) const {
    for (const SegmentRow &r : m_segments)
        if (r.type == mediaType && (r.subtypes.isEmpty() || r.subtypes.contains(mediaSubtype)))
            return &r.limit;
    return nullptr;
}

// The category must match a listed one whole, in any case; "*" has no special meaning here.
bool RuleBook::isRepeater(const QString &deviceCategory) const {
    return m_repeaters.contains(deviceCategory.trimmed(), Qt::CaseInsensitive);
}

bool RuleBook::routes(const QString &deviceCategory) const {
    return m_routers.contains(deviceCategory.trimmed(), Qt::CaseInsensitive);
}

QString RuleBook::text(int number) const {
    for (const MessageRow &r : m_messages)
        if (r.number == number)
            return r.text;
    // An unlisted number still gives a readable text: 777 gives "Connection rule 777."
    return QStringLiteral("Connection rule %1.").arg(number);
}

QList<int> RuleBook::messageNumbers() const {
    QList<int> numbers;
    for (const MessageRow &r : m_messages)
        numbers.append(r.number);
    return numbers;
}

QChar RuleBook::severity(int number) const {
    for (const MessageRow &r : m_messages)
        if (r.number == number)
            return r.severity;
    return QLatin1Char('E');
}

// A pair can occur more than once, since several carry rows may name the same media.
QList<QPair<int, int>> RuleBook::mediaNamed() const {
    QList<QPair<int, int>> all;
    for (const CarryRow &r : m_carry) {
        if (r.subtypes.isEmpty())
            all.append({r.type, -1});
        for (int s : r.subtypes)
            all.append({r.type, s});
    }
    return all;
}

} // namespace kvrule
