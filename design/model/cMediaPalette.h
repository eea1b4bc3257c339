// cMediaPalette.h - the drawing style of each media type (line colour and line style
// code) and the highlight colour of selected media, kept in the registry settings
// (section "Media"). The program holds one (ModelContext::MediaPalette); the preferences
// work on a second. Once registered, a change restyles the media of every open design.
#pragma once

#include "platform/vb/Conversions.h"

#include <QVector>
#include <functional>

namespace kvdesign {

class cMetaMedia;

class cMediaPalette {
public:
    // Visits every logical media of every open design.
    using OpenMedia = std::function<void(const std::function<void(cMetaMedia &)> &)>;

    vb::Long lngHighlightColor = 0xFFFF00;

    // Once True, changes of colour and style reach the open designs.
    void setRegistered(bool registered) { m_registered = registered; }
    void setOpenMedia(OpenMedia openMedia) { m_openMedia = std::move(openMedia); }

    vb::Integer MediaCount() const { return vb::Integer(m_colors.size()); }
    // Sizes the tables to types 0 .. n - 1, keeping the values held; a count below 0 is
    // error 5.
    void setMediaCount(vb::Integer n);
    // The style code and colour of a media type; a type outside 0 .. MediaCount - 1 is
    // error 9. A let of the value held does nothing.
    vb::Integer intLineStyle(vb::Integer type) const;
    void setIntLineStyle(vb::Integer type, vb::Integer code);
    vb::Long lngLineColor(vb::Integer type) const;
    void setLngLineColor(vb::Integer type, vb::Long color);

    void ResetDefaults();
    // The stored settings over the defaults; the old settings file's values once, when
    // they were never converted.
    void Restore();
    void Save() const;

    static vb::Long DefaultLineColor(int type);
    static vb::Integer DefaultLineStyle(int type);

private:
    void ConvertIniMediaSettings();
    qsizetype checkedType(vb::Integer type) const;
    void restyleOpenMedia(vb::Integer type, const std::function<void(cMetaMedia &)> &apply);

    bool m_registered = false;
    QVector<vb::Long> m_colors;
    QVector<vb::Integer> m_styles;
    OpenMedia m_openMedia;
};

} // namespace kvdesign
