// Media.cpp - the media catalogue, read once from the compiled-in data file.
#include "platform/common/Media.h"

#include <QFile>
#include <QMap>

namespace kvcomm {

namespace {

// The catalogue is small; anything beyond these bounds is a damaged file.
constexpr int kMaxTypes = 1000;
constexpr int kMaxSubtypes = 1000;

const QList<MediaType> &catalogue() {
    // The lambda runs once, at the first call, even when several threads arrive together. A file
    // that does not open gives an empty list, so the type count is 0.
    static const QList<MediaType> types = [] {
        QFile file(QStringLiteral(":/common/media.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return QList<MediaType>();
        return parseMediaCatalogue(file.readAll());
    }();
    return types;
}

// The pointer leads into the static catalogue, which never changes after loading, so it stays
// valid while the program runs. Subtype -1 is answered before the range check, which would refuse
// it.
const MediaEntry *entry(int type, int subtype) {
    const QList<MediaType> &types = catalogue();
    if (type < 0 || type >= types.size())
        return nullptr;
    if (subtype == -1)
        return &types[type].whole;
    if (subtype < 0 || subtype >= types[type].subtypes.size())
        return nullptr;
    return &types[type].subtypes[subtype];
}

} // namespace

// Works in two passes: the lines are first gathered by number, in any order, then the unbroken run
// from 0 is copied into the lists, where the position is the number.
QList<MediaType> parseMediaCatalogue(const QByteArray &tsv, QStringList *problems) {
    auto complain = [problems](int line, const QString &what) {
        if (problems)
            problems->append(QStringLiteral("line %1: %2").arg(line).arg(what));
    };
    // type -> (subtype -> entry); -1 is the type as a whole
    QMap<int, QMap<int, MediaEntry>> read;
    const QList<QByteArray> lines = tsv.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = QString::fromUtf8(lines[n]).remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool typeOk = false, subtypeOk = false;
        // value() gives an empty text for a missing column, so a short line fails the conversion
        // instead of reading past the list.
        const int type = fields.value(0).toInt(&typeOk);
        const int subtype = fields.value(1).toInt(&subtypeOk);
        if (fields.size() != 5 || !typeOk || !subtypeOk) {
            complain(n + 1, QStringLiteral("expected type, subtype, short name, long name, displayable"));
            continue;
        }
        if (type < 0 || type >= kMaxTypes || subtype < -1 || subtype >= kMaxSubtypes) {
            complain(n + 1, QStringLiteral("type or subtype out of range"));
            continue;
        }
        // The first entry for a pair wins. read[type] creates the type's map even when a later
        // check drops the line, so a type whose lines all fail there is also reported as having no
        // name.
        if (read[type].contains(subtype)) {
            complain(n + 1, QStringLiteral("type %1 subtype %2 given twice").arg(type).arg(subtype));
            continue;
        }
        const QString flag = fields[4].trimmed();
        if (flag != QLatin1String("0") && flag != QLatin1String("1")) {
            complain(n + 1, QStringLiteral("displayable must be 0 or 1"));
            continue;
        }
        if (fields[2].trimmed().isEmpty() || fields[3].trimmed().isEmpty()) {
            complain(n + 1, QStringLiteral("empty name"));
            continue;
        }
        read[type][subtype] = {fields[2].trimmed(), fields[3].trimmed(), flag == QLatin1String("1")};
    }

    QList<MediaType> types;
    // Stops at the first missing number: with types 0 and 2, only type 0 is kept.
    for (int type = 0; read.contains(type); ++type) {
        const QMap<int, MediaEntry> &subtypes = read[type];
        // Ends the whole loop, since skipping just this type would shift the numbers of those
        // after it.
        if (!subtypes.contains(-1)) {
            complain(0, QStringLiteral("type %1 has no name of its own (subtype -1)").arg(type));
            break;
        }
        MediaType media;
        media.whole = subtypes[-1];
        for (int subtype = 0; subtypes.contains(subtype); ++subtype)
            media.subtypes.append(subtypes[subtype]);
        // The 1 stands for subtype -1. With -1, 0 and 2 read, one subtype is appended and 1 + 1
        // differs from 3, so the gap is reported and subtype 2 is left out.
        if (media.subtypes.size() + 1 != subtypes.size())
            complain(0, QStringLiteral("the subtypes of type %1 have a gap").arg(type));
        types.append(media);
    }
    if (types.size() != read.size())
        complain(0, QStringLiteral("the media types have a gap after type %1").arg(types.size() - 1));
    return types;
}

int KVMediaTypeCount() {
    return int(catalogue().size());
}

int KVMediaSubtypeCount(int type) {
    const QList<MediaType> &types = catalogue();
    return type >= 0 && type < types.size() ? int(types[type].subtypes.size()) : 0;
}

QString KVGetMediaName(int type, int subtype) {
    const MediaEntry *e = entry(type, subtype);
    return e ? e->longName : QString();
}

QString KVGetMediaShortName(int type, int subtype) {
    const MediaEntry *e = entry(type, subtype);
    return e ? e->shortName : QString();
}

bool KVMediaStringDisplayable(int type, int subtype) {
    const MediaEntry *e = entry(type, subtype);
    return e && e->displayable;
}

} // namespace kvcomm
