// Media.h - the media catalogue: media types (from 0) and their subtypes (from 0 within
// each type) with long and short names and whether they are offered to the user.
// Subtype -1 stands for the type as a whole. Unknown types or subtypes give counts of 0,
// empty names and "not displayable". The catalogue is compiled in (media.tsv).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kvcomm {

int KVMediaTypeCount();
int KVMediaSubtypeCount(int type);
QString KVGetMediaName(int type, int subtype);
QString KVGetMediaShortName(int type, int subtype);
bool KVMediaStringDisplayable(int type, int subtype);

// The catalogue's reader, for the functions above and for tests of the data file.
struct MediaEntry {
    QString shortName;
    QString longName;
    bool displayable = false;
};
struct MediaType {
    MediaEntry whole; // subtype -1
    QList<MediaEntry> subtypes;
};
// Reads the tab-separated catalogue; every line it cannot use is named in problems
// (with its line number) and skipped; types or subtypes left without an entry leave
// the catalogue short of them, so the numbering stays without gaps.
QList<MediaType> parseMediaCatalogue(const QByteArray &tsv, QStringList *problems = nullptr);

} // namespace kvcomm
