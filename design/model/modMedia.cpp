// modMedia.cpp - media names, counts, codes and the current media.
#include "design/model/modMedia.h"

#include "design/model/ShellServices.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "platform/common/Media.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

// The library's names come through a buffer of 500 characters, ended by a NUL.
QString fromBuffer(const QString &name) {
    // Field 0 of a split at NUL is the text before the first one: "ab", NUL, "cd" gives "ab". Text
    // without a NUL stays whole up to the 500-character limit.
    return name.section(QChar(0), 0, 0).left(500);
}

} // namespace

QString modMedia::GetMediaName(vb::Integer type, vb::Integer subtype) {
    return fromBuffer(kvcomm::KVGetMediaName(type, subtype));
}

QString modMedia::GetMediaShortName(vb::Integer type, vb::Integer subtype) {
    return fromBuffer(kvcomm::KVGetMediaShortName(type, subtype));
}

QString modMedia::DisplayableName(vb::Integer type, vb::Integer subtype) {
    return kvcomm::KVMediaStringDisplayable(type, subtype) ? GetMediaName(type, subtype) : QString();
}

QString modMedia::DisplayableShortName(vb::Integer type, vb::Integer subtype) {
    return kvcomm::KVMediaStringDisplayable(type, subtype) ? GetMediaShortName(type, subtype) : QString();
}

// Code 3012 gives type 3 here and subtype 12 in MediaSubtypeOf.
vb::Integer modMedia::MediaTypeOf(vb::Long lngMed1000) {
    return vb::CInt(double(vb::IntDiv(lngMed1000, 1000)));
}

vb::Integer modMedia::MediaSubtypeOf(vb::Long lngMed1000) {
    return vb::CInt(double(vb::Mod(lngMed1000, 1000)));
}

QString modMedia::MediaNameOf(vb::Long lngMed1000) {
    return GetMediaName(MediaTypeOf(lngMed1000), MediaSubtypeOf(lngMed1000));
}

QString modMedia::MediaShortNameOf(vb::Long lngMed1000) {
    return GetMediaShortName(MediaTypeOf(lngMed1000), MediaSubtypeOf(lngMed1000));
}

vb::Integer modMedia::GetMediaCount(vb::Integer type) {
    // The first call does this setup whichever type it asks for, and it must come before the
    // current subtypes are read or set.
    if (!m_counted) {
        // 32767 is the largest vb::Integer, so the clamp keeps the narrowing from wrapping. A
        // negative count becomes 0.
        m_typeCount = vb::Integer(std::clamp(kvcomm::KVMediaTypeCount(), 0, 32767));
        QVector<int> &subtypes = kv::settings().mediaSubtypes;
        // With three saved subtypes and five media types, types 3 and 4 are added with subtype 0.
        // With fewer types than saved entries, the surplus is dropped.
        if (subtypes.size() != m_typeCount)
            subtypes.resize(m_typeCount); // the subtypes held are kept
        m_counted = true;
    }
    if (type == -1)
        return m_typeCount;
    // Subtype counts are not cached: the library is asked at each call.
    return vb::Integer(std::clamp(kvcomm::KVMediaSubtypeCount(type), 0, 32767));
}

// Both subtype accessors index the settings table through this check. The missing count is tested
// first, so before counting even an out-of-range type raises InvalidCall rather than Subscript.
qsizetype modMedia::checkedType(vb::Integer type) const {
    if (!m_counted)
        vb::raise(vb::Err::InvalidCall,
                  QStringLiteral("The media subtypes were read before the media were counted."));
    const QVector<int> &subtypes = kv::settings().mediaSubtypes;
    if (type < 0 || type >= subtypes.size())
        vb::raise(vb::Err::Subscript,
                  QStringLiteral("Media type %1 is outside 0 to %2.").arg(type).arg(subtypes.size() - 1));
    return type;
}

vb::Integer modMedia::CurrentSubtype(vb::Integer type) const {
    return vb::Integer(kv::settings().mediaSubtypes[checkedType(type)]);
}

void modMedia::SetCurrentSubtype(vb::Integer type, vb::Integer subtype) {
    kv::settings().mediaSubtypes[checkedType(type)] = subtype;
}

vb::Integer modMedia::GetCurrentMedia() const {
    return vb::Integer(kv::settings().activeMediaType);
}

void modMedia::SetCurrentMedia(vb::Integer type) {
    // The type is stored before anything can fail, so it stays current even when its names cannot
    // be shown. Before the first GetMediaCount, for example, CurrentSubtype raises, the error is
    // only traced, and the caller sees no exception.
    kv::settings().activeMediaType = type;
    try {
        const vb::Integer subtype = CurrentSubtype(type);
        m_shell.ShowCurrentMedia(GetMediaShortName(type, subtype), GetMediaName(type, subtype));
    } catch (const vb::VbError &e) {
        kv::LogTrace(
            QStringLiteral("SetCurrentMedia could not show media %1 -- %2").arg(type).arg(e.description()));
    }
}

} // namespace kvdesign
