// MetafileWriter.h - Windows metafiles written by a test, record by record, so that a
// test says exactly which pens, brushes, fonts, texts and shapes a picture holds.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>

namespace kvtest {

// A placeable metafile whose picture is width x height units of unitsPerInch (at 96 a
// unit is a pixel of the drawing). Objects take the lowest free slot of the metafile's
// object table, as Windows numbers them; colours are 0xRRGGBB.
class MetafileWriter {
public:
    MetafileWriter(int width, int height, int unitsPerInch = 96);

    int pen(quint32 colour, int width = 1); // a solid pen
    int brush(quint32 colour);              // a solid brush
    // charset 0: ANSI; escapement: the text's angle in tenths of a degree, counter-clockwise
    int font(const QByteArray &face, int height, int charset = 0, int escapement = 0);
    void select(int object);
    void remove(int object);

    void textColour(quint32 colour);
    void opaqueBackground(bool opaque);
    void textAlign(int flags); // TA_ flags: 0 top left, 24 baseline, 8 bottom, 6 centre, 2 right

    void rectangle(const QRect &box);
    void ellipse(const QRect &box);
    void polygon(const QList<QPoint> &points);
    void polyline(const QList<QPoint> &points);
    // The text's bytes as they stand, in the selected font's character set.
    void textOut(const QPoint &at, const QByteArray &text);
    // advances: none, or one a byte, each the distance to the next character (as a
    // program that spaces the characters itself writes them).
    void extTextOut(const QPoint &at, const QByteArray &text, const QList<int> &advances = {});

    // The whole metafile, ended.
    QByteArray bytes() const;

private:
    void record(quint16 function, const QByteArray &parameters);
    int create(quint16 function, const QByteArray &parameters); // an object: its slot

    int m_width, m_height, m_unitsPerInch;
    QByteArray m_records;
    quint32 m_largestRecord = 3; // words
    QList<bool> m_slots;         // slot -> in use
};

// A metafile of 2000 x 500 pixels whose twenty thousand ellipses, each over the whole
// picture, take Qt Svg minutes to draw, and libwmf a moment to read.
QByteArray slowMetafile();

} // namespace kvtest
