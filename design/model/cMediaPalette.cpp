// cMediaPalette.cpp - media styles: defaults, registry settings, old settings file
// values, and restyling the open designs.
#include "design/model/cMediaPalette.h"

#include "design/model/LineStyle.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "foundation/Log.h"
#include "foundation/RegistrySettings.h"
#include "foundation/Settings.h"
#include "platform/vb/VbError.h"
#include "platform/win/Profile.h"
#include "platform/win/Registry.h"

#include <cmath>
#include <limits>

namespace kvdesign {

namespace {

// Keeps a colour and a line style code for each media type, plus one highlight colour. Restore
// first sets the defaults, then overlays either the registry values or, until a conversion has
// been recorded, those of the old settings file, which it saves to the registry. Changes to a type
// go through the two setters, which store the value and pass it to the matching media in open
// designs. The loops run up to MediaCount, so the count has to be set before Restore,
// ResetDefaults or Save can do anything for the types.
const QString kSection = QStringLiteral("Media");

// Red sits in the lowest byte and blue in the third, so 255 is light red and 16711680 (0xFF0000)
// is light blue.
constexpr vb::Long kLightBlue = 16711680, kGreen = 32768, kLightRed = 255, kDarkRed = 128,
                   kLightMagenta = 16711935, kBlack = 0, kLightGreen = 65280, kGrey = 8421504;

struct Style {
    vb::Long color;
    vb::Integer code;
};

// The styles of the media types 0 to 20; later types are drawn like type 0.
constexpr Style kDefaults[] = {
    {kLightBlue, 16},    {kGreen, 16},      {kLightRed, 16},  {kDarkRed, 16}, {kLightMagenta, 1},
    {kLightMagenta, 4},  {kGreen, 16},      {kGreen, 2},      {kGreen, 3},    {kBlack, 16},
    {kBlack, 1},         {kLightGreen, 16}, {kLightGreen, 1}, {kLightRed, 2}, {kDarkRed, 4},
    {kLightMagenta, 16}, {kDarkRed, 16},    {kGreen, 16},     {kGreen, 2},    {kGrey, 16},
    {kLightMagenta, 2},
};

// A stored colour: a whole number that fits 32 bits, else the value held (logged).
vb::Long storedColor(const QString &key, const QString &text, vb::Long held) {
    // Text that is empty or not a whole number leaves ok false, so both range tests fail and the
    // held colour is returned.
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (ok && value >= std::numeric_limits<vb::Long>::min() && value <= std::numeric_limits<vb::Long>::max())
        return vb::Long(value);
    // Values above the signed range keep their 32 bits and turn negative: 4294967295 becomes -1.
    if (ok && value > 0 && value <= qlonglong(std::numeric_limits<quint32>::max()))
        return vb::Long(quint32(value)); // written unsigned by another tool
    kv::LogMessage(
        QStringLiteral("media palette: %1 = \"%2\" is no colour; kept %3").arg(key, text).arg(held));
    return held;
}

// A stored style code: one of the codes drawn, else the value held (logged).
vb::Integer storedStyle(const QString &key, const QString &text, vb::Integer held) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (ok && value >= LineStyle::kLowest && value <= LineStyle::kHighest)
        return vb::Integer(value);
    kv::LogMessage(
        QStringLiteral("media palette: %1 = \"%2\" is no line style; kept %3").arg(key, text).arg(held));
    return held;
}

} // namespace

// Negative types also get the colour of type 0, so no index outside the table is read.
vb::Long cMediaPalette::DefaultLineColor(int type) {
    return type >= 0 && type < int(std::size(kDefaults)) ? kDefaults[type].color : kLightBlue;
}

vb::Integer cMediaPalette::DefaultLineStyle(int type) {
    return type >= 0 && type < int(std::size(kDefaults)) ? kDefaults[type].code : vb::Integer(16);
}

void cMediaPalette::setMediaCount(vb::Integer n) {
    if (n < 0)
        vb::raise(vb::Err::InvalidCall, QStringLiteral("Invalid media count %1.").arg(n));
    if (n == MediaCount())
        return;
    // Both lists are resized together, since one type number indexes both. Types that remain keep
    // their values; new ones do not get their defaults here but from ResetDefaults.
    m_colors.resize(n);
    m_styles.resize(n);
}

// Turns a media type into an index for both lists, or raises. With a count of 21, types 0 to 20
// pass and 21 raises a subscript error.
qsizetype cMediaPalette::checkedType(vb::Integer type) const {
    if (type < 0 || type >= MediaCount())
        vb::raise(vb::Err::Subscript,
                  QStringLiteral("Media type %1 is outside 0 to %2.").arg(type).arg(MediaCount() - 1));
    return type;
}

vb::Integer cMediaPalette::intLineStyle(vb::Integer type) const {
    return m_styles[checkedType(type)];
}

vb::Long cMediaPalette::lngLineColor(vb::Integer type) const {
    return m_colors[checkedType(type)];
}

// Does nothing unless the palette is registered and has a function to walk the open media. Media
// without a framework object are passed over, as their type cannot be asked.
void cMediaPalette::restyleOpenMedia(vb::Integer type, const std::function<void(cMetaMedia &)> &apply) {
    if (!m_registered || !m_openMedia)
        return;
    // The lambda holds type and apply by reference, so m_openMedia must make its calls before it
    // returns and must not keep the lambda.
    m_openMedia([&](cMetaMedia &media) {
        const kvf::MediaPtr framework = media.kfwMedia();
        if (framework && framework->MediaTypeIndex() == type)
            apply(media);
    });
}

// An unchanged code returns early, which spares the open designs a restyle. The code is stored as
// given; the range check for registry values is in storedStyle.
void cMediaPalette::setIntLineStyle(vb::Integer type, vb::Integer code) {
    const qsizetype i = checkedType(type);
    if (m_styles[i] == code)
        return;
    m_styles[i] = code;
    restyleOpenMedia(type, [code](cMetaMedia &media) {
        for (const std::shared_ptr<cMediaSegment> &segment : media.ChildMedias)
            segment->setLineStyle(code);
    });
}

void cMediaPalette::setLngLineColor(vb::Integer type, vb::Long color) {
    const qsizetype i = checkedType(type);
    if (m_colors[i] == color)
        return;
    // The palette is updated before the segments, so code that reads it during the restyle finds
    // the new colour.
    m_colors[i] = color;
    restyleOpenMedia(type, [color](cMetaMedia &media) {
        for (const std::shared_ptr<cMediaSegment> &segment : media.ChildMedias)
            segment->setLineColor(color);
    });
}

// Uses the setters rather than filling the lists, so open designs follow the reset too.
void cMediaPalette::ResetDefaults() {
    for (vb::Integer i = 0; i < MediaCount(); ++i) {
        setLngLineColor(i, DefaultLineColor(i));
        setIntLineStyle(i, DefaultLineStyle(i));
    }
    lngHighlightColor = 0xFFFF00;
}

void cMediaPalette::Restore() {
    // The defaults come first because the reads below use the current values as fallback: a
    // missing key or an unusable text leaves the default in place.
    ResetDefaults();
    const QString converted = kv::ReadSetting(kSection, QStringLiteral("Converted"), QStringLiteral("No"));
    // A missing entry reads as "No", so a first run takes the conversion. That path returns before
    // the highlight is read, which leaves it at its default.
    if (converted.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0) {
        ConvertIniMediaSettings();
        return;
    }
    for (vb::Integer i = 0; i < MediaCount(); ++i) {
        const QString colorKey = QStringLiteral("Color%1").arg(i);
        const QString styleKey = QStringLiteral("Style%1").arg(i);
        setLngLineColor(i, storedColor(colorKey,
                                       kv::ReadSetting(kSection, colorKey, QString::number(m_colors[i])),
                                       m_colors[i]));
        setIntLineStyle(i, storedStyle(styleKey,
                                       kv::ReadSetting(kSection, styleKey, QString::number(m_styles[i])),
                                       m_styles[i]));
    }
    lngHighlightColor = storedColor(
        QStringLiteral("Highlight"),
        kv::ReadSetting(kSection, QStringLiteral("Highlight"), QString::number(lngHighlightColor)),
        lngHighlightColor);
}

void cMediaPalette::Save() const {
    // Every value in one write of the store, not one synced rewrite per value.
    win::ProfileBatch batch(win::registryFile(kv::kRegistryApp));
    for (vb::Integer i = 0; i < MediaCount(); ++i) {
        kv::SaveSettingValue(kSection, QStringLiteral("Color%1").arg(i), QString::number(m_colors[i]));
        kv::SaveSettingValue(kSection, QStringLiteral("Style%1").arg(i), QString::number(m_styles[i]));
    }
    kv::SaveSettingValue(kSection, QStringLiteral("Highlight"), QString::number(lngHighlightColor));
    // A failed commit is logged and not passed on, so the caller continues with the palette as it
    // is in memory.
    try {
        batch.commit();
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("could not save the media palette: %1").arg(e.description()));
    }
}

void cMediaPalette::ConvertIniMediaSettings() {
    const QString section = QStringLiteral("Media Information");
    const QString missing = QStringLiteral("n/a");
    // Stops at the first type that lacks a colour or a style; that type and the later ones keep
    // their present values. Both texts are read before either is applied, so a type is not left
    // half converted.
    for (vb::Integer i = 0; i <= 20 && i < MediaCount(); ++i) {
        const QString colorKey = QStringLiteral("Media Color %1").arg(i);
        const QString color = kv::ReadIniString(section, colorKey, missing);
        if (color == missing)
            break;
        const QString style = kv::ReadIniString(section, QStringLiteral("Media Style %1").arg(i), missing);
        if (style == missing)
            break;
        setLngLineColor(i, storedColor(colorKey, color, m_colors[i]));
        // The old styles counted from 1, with 1 for the plain thick line.
        double old = 0;
        try {
            old = vb::Val(style);
        } catch (const vb::VbError &) {
            old = 0; // beyond any number: no style the old settings knew
        }
        // Old style 1 becomes 16 and the others move down by one, held within 0 to 5: 3 gives 2, 9
        // gives 5, and text without a leading number counts as 0 and gives 0.
        const vb::Integer code = old == 1 ? vb::Integer(16) : vb::Integer(std::clamp(old - 1, 0.0, 5.0));
        setIntLineStyle(i, code);
    }
    Save();
    // Once this says "Yes", Restore reads the registry instead of converting again. It is also
    // written when the loop found no old values, because the defaults have then been handed to
    // Save.
    kv::SaveSettingValue(kSection, QStringLiteral("Converted"), QStringLiteral("Yes"));
}

} // namespace kvdesign
