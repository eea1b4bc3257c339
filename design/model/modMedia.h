// modMedia.h - media types and subtypes by name and count from the common library, media
// codes (type x 1000 + subtype), and the media type and subtypes the user last picked in
// the media palette window, kept in the program's settings (activeMediaType,
// mediaSubtypes). The program holds one (ModelContext::Media).
#pragma once

#include "platform/vb/Conversions.h"

#include <QString>

namespace kvdesign {

class ShellServices;

class modMedia {
public:
    explicit modMedia(ShellServices &shell) : m_shell(shell) {}

    // The common library's long and short names, cut at the first NUL character and at
    // 500 characters.
    static QString GetMediaName(vb::Integer type, vb::Integer subtype);
    static QString GetMediaShortName(vb::Integer type, vb::Integer subtype);
    // The name when the library says it may be shown, else "".
    static QString DisplayableName(vb::Integer type, vb::Integer subtype);
    static QString DisplayableShortName(vb::Integer type, vb::Integer subtype);
    // Type and subtype of a media code: code \ 1000 and code mod 1000.
    static vb::Integer MediaTypeOf(vb::Long lngMed1000);
    static vb::Integer MediaSubtypeOf(vb::Long lngMed1000);
    static QString MediaNameOf(vb::Long lngMed1000);
    static QString MediaShortNameOf(vb::Long lngMed1000);

    // The number of media types for -1, else the number of subtypes of the type. The
    // first call sizes the current-subtype table to the type count.
    vb::Integer GetMediaCount(vb::Integer type);
    // The current subtype of a type: error 5 before the first GetMediaCount, error 9 for
    // a type outside the table.
    vb::Integer CurrentSubtype(vb::Integer type) const;
    void SetCurrentSubtype(vb::Integer type, vb::Integer subtype);
    vb::Integer GetCurrentMedia() const;
    // Makes the type current and shows it in the status bar's media panel.
    void SetCurrentMedia(vb::Integer type);

private:
    qsizetype checkedType(vb::Integer type) const;

    ShellServices &m_shell;
    bool m_counted = false;
    vb::Integer m_typeCount = 0;
};

} // namespace kvdesign
