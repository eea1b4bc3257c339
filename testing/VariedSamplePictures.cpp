// VariedSamplePictures.cpp - sample pictures recoloured in their metafile records or SVG
// colour values; shapes, sizes and texts stay as the files hold them.
#include "testing/VariedSamplePictures.h"

#include "testing/TestFiles.h"

#include <QColor>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>
#include <cmath>

namespace kvtest {

namespace {

// A turn of the golden angle a step: no two steps give one hue, and neighbours differ
// clearly.
constexpr double kTurn = 0.381966;

// The colour turned step times round the wheel; greys have no hue and stay as they are.
QColor turned(const QColor &colour, int step) {
    const float hue = colour.hsvHueF();
    if (hue < 0)
        return colour;
    return QColor::fromHsvF(float(std::fmod(hue + step * kTurn, 1.0)), colour.hsvSaturationF(),
                            colour.valueF());
}

// Where a metafile record that sets a colour holds its COLORREF, from the record's start
// (after its size and function); -1 for records without one.
int colourOffset(quint16 function) {
    switch (function) {
    case 0x0201: // SetBkColor
    case 0x0209: // SetTextColor
        return 6;
    case 0x02FA: // CreatePenIndirect: style, width, colour
        return 12;
    case 0x02FC: // CreateBrushIndirect: style, colour, hatch
        return 8;
    default:
        return -1;
    }
}

// The metafile with the colour of every pen, brush and text turned. Only RGB colours
// turn: a COLORREF whose last byte is set names a palette entry. The EMF copy that some
// writers keep in escape records stays: it is not what libwmf draws.
QByteArray recolouredMetafile(const QByteArray &metafile, int step) {
    QByteArray wmf = metafile;
    constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
    constexpr qsizetype kPlaceableHeader = 22;
    qsizetype at = wmf.size() >= 4 && qFromLittleEndian<quint32>(wmf.constData()) == kPlaceableKey
                       ? kPlaceableHeader
                       : 0;
    if (at + 4 > wmf.size())
        return wmf;
    at += 2 * qsizetype(qFromLittleEndian<quint16>(wmf.constData() + at + 2)); // the header's words
    while (at + 6 <= wmf.size()) {
        const quint32 words = qFromLittleEndian<quint32>(wmf.constData() + at);
        const quint16 function = qFromLittleEndian<quint16>(wmf.constData() + at + 4);
        if (function == 0 || words < 3 || words > quint32((wmf.size() - at) / 2))
            break;
        if (const int offset = colourOffset(function); offset >= 0 && offset + 4 <= qsizetype(words) * 2) {
            char *ref = wmf.data() + at + offset; // red, green, blue, then the kind
            if (ref[3] == 0) {
                const QColor colour = turned(QColor(quint8(ref[0]), quint8(ref[1]), quint8(ref[2])), step);
                ref[0] = char(colour.red());
                ref[1] = char(colour.green());
                ref[2] = char(colour.blue());
            }
        }
        at += qsizetype(words) * 2;
    }
    return wmf;
}

// The drawing with every #rrggbb colour turned.
QByteArray recolouredSvg(const QByteArray &svg, int step) {
    static const QRegularExpression hexColour(QStringLiteral("#[0-9A-Fa-f]{6}\\b"));
    QString text = QString::fromUtf8(svg);
    for (auto match = hexColour.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // Same length, so the offsets of the later matches hold.
        text.replace(found.capturedStart(), found.capturedLength(),
                     turned(QColor::fromString(found.captured()), step).name());
    }
    return text.toUtf8();
}

QList<QByteArray> varied(int count, const QString &suffix,
                         QByteArray (*recoloured)(const QByteArray &, int)) {
    const QByteArray files[] = {testPicture(QStringLiteral("device") + suffix),
                                testPicture(QStringLiteral("hub") + suffix)};
    QList<QByteArray> pictures;
    for (int n = 0; n < count; ++n)
        pictures.append(recoloured(files[n % 2], n / 2));
    return pictures;
}

} // namespace

QList<QByteArray> variedSampleMetafiles(int count) {
    return varied(count, QStringLiteral(".wmf"), recolouredMetafile);
}

QList<QByteArray> variedSampleSvgs(int count) {
    return varied(count, QStringLiteral(".svg"), recolouredSvg);
}

} // namespace kvtest
