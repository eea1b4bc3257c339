// MetafileWriter.cpp - the records of a Windows metafile, little-endian words throughout.
#include "testing/MetafileWriter.h"

#include <QtEndian>
#include <algorithm>

namespace kvtest {

namespace {

// Record functions of the metafile format.
enum : quint16 {
    SetBkMode = 0x0102,
    SetTextColor = 0x0209,
    SetTextAlign = 0x012E,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SelectObject = 0x012D,
    DeleteObject = 0x01F0,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    TextOut = 0x0521,
    ExtTextOut = 0x0A32,
    EndOfFile = 0x0000,
};

// Keeps the low 16 bits, so a negative coordinate goes out in two's complement: -1 becomes the
// bytes FF FF.
void put16(QByteArray &out, int value) {
    char word[2];
    qToLittleEndian(quint16(value), word);
    out.append(word, 2);
}

void put32(QByteArray &out, quint32 value) {
    char words[4];
    qToLittleEndian(value, words);
    out.append(words, 4);
}

// A COLORREF: red, green, blue, then a zero byte.
void putColour(QByteArray &out, quint32 rgb) {
    // Swaps red and blue, because put32 writes the low byte first: 0xC06020 becomes 0x002060C0,
    // stored as C0 60 20 00.
    put32(out, ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// Bytes padded to a whole word.
void putPadded(QByteArray &out, const QByteArray &bytes) {
    out.append(bytes);
    if (bytes.size() % 2)
        out.append('\0');
}

QByteArray points(const QList<QPoint> &list) {
    QByteArray out;
    // The count comes first, then x before y for each point, the reverse of the y-first order in
    // box() and the text records.
    put16(out, int(list.size()));
    for (const QPoint &p : list) {
        put16(out, p.x());
        put16(out, p.y());
    }
    return out;
}

// A box as the shape records take it: bottom, right, top, left.
QByteArray box(const QRect &r) {
    QByteArray out;
    // Adds the height and width itself because QRect::bottom() and right() are one less: QRect(10,
    // 20, 30, 40) gives 60, 40, 20, 10.
    put16(out, r.y() + r.height());
    put16(out, r.x() + r.width());
    put16(out, r.y());
    put16(out, r.x());
    return out;
}

} // namespace

MetafileWriter::MetafileWriter(int width, int height, int unitsPerInch)
    : m_width(width), m_height(height), m_unitsPerInch(unitsPerInch) {
    // The window records go in before anything a caller draws, so all later coordinates are read
    // in this frame. Both take y before x, hence height before width.
    QByteArray origin, extent;
    put16(origin, 0);
    put16(origin, 0);
    put16(extent, height);
    put16(extent, width);
    record(SetWindowOrg, origin);
    record(SetWindowExt, extent);
}

void MetafileWriter::record(quint16 function, const QByteArray &parameters) {
    Q_ASSERT(parameters.size() % 2 == 0);
    // A record's size counts words, including its own two and the function's one: the window
    // extent, with 4 bytes of parameters, is 5 words long. Parameters of odd length would put
    // every later record out of step, so text goes through putPadded().
    const quint32 words = 3 + quint32(parameters.size() / 2);
    put32(m_records, words);
    put16(m_records, function);
    m_records.append(parameters);
    m_largestRecord = std::max(m_largestRecord, words);
}

int MetafileWriter::create(quint16 function, const QByteArray &parameters) {
    record(function, parameters);
    // The creation record carries no slot number; whoever plays the metafile assigns the lowest
    // free one, and this search must arrive at the same. After slots 0, 1 and 2 are made and 1 is
    // removed, the next object gets 1.
    const qsizetype free = m_slots.indexOf(false);
    const int slot = int(free >= 0 ? free : m_slots.size());
    if (free < 0)
        m_slots.append(true);
    else
        m_slots[free] = true;
    return slot;
}

int MetafileWriter::pen(quint32 colour, int width) {
    QByteArray p;
    put16(p, 0); // PS_SOLID
    put16(p, width);
    // The width is stored as a point, of which only x counts.
    put16(p, 0);
    putColour(p, colour);
    return create(CreatePenIndirect, p);
}

int MetafileWriter::brush(quint32 colour) {
    QByteArray p;
    put16(p, 0); // BS_SOLID
    putColour(p, colour);
    put16(p, 0);
    return create(CreateBrushIndirect, p);
}

int MetafileWriter::font(const QByteArray &face, int height, int charset, int escapement) {
    QByteArray p;
    put16(p, height);
    put16(p, 0); // width: the face's own
    put16(p, escapement);
    put16(p, escapement);                              // orientation: each character turned as the line
    put16(p, 400);                                     // weight: normal
    p.append(char(0)).append(char(0)).append(char(0)); // italic, underline, strike-out
    p.append(char(charset));
    p.append(char(0)).append(char(0)).append(char(0)).append(char(0)); // precisions, quality, pitch
    // The face name has room for 32 bytes with its terminator, so a longer one is cut to 31. The
    // fields before it take 18 bytes, an even number, so padding the name alone keeps the record
    // in whole words.
    putPadded(p, face.left(31) + '\0');
    return create(CreateFontIndirect, p);
}

void MetafileWriter::select(int object) {
    QByteArray p;
    put16(p, object);
    record(SelectObject, p);
}

void MetafileWriter::remove(int object) {
    QByteArray p;
    put16(p, object);
    record(DeleteObject, p);
    // Only marks the slot free for create() to reuse; the list never shrinks. The object must be a
    // number that create() returned.
    m_slots[object] = false;
}

void MetafileWriter::textColour(quint32 colour) {
    QByteArray p;
    putColour(p, colour);
    record(SetTextColor, p);
}

void MetafileWriter::opaqueBackground(bool opaque) {
    QByteArray p;
    put16(p, opaque ? 2 : 1);
    record(SetBkMode, p);
}

void MetafileWriter::textAlign(int flags) {
    QByteArray p;
    put16(p, flags);
    record(SetTextAlign, p);
}

void MetafileWriter::rectangle(const QRect &r) {
    record(Rectangle, box(r));
}

void MetafileWriter::ellipse(const QRect &r) {
    record(Ellipse, box(r));
}

void MetafileWriter::polygon(const QList<QPoint> &list) {
    record(Polygon, points(list));
}

void MetafileWriter::polyline(const QList<QPoint> &list) {
    record(Polyline, points(list));
}

void MetafileWriter::textOut(const QPoint &at, const QByteArray &text) {
    QByteArray p;
    // The count leaves out the padding byte: "abc" is written as 3, followed by 4 bytes. Here the
    // position follows the text, whereas extTextOut() puts it first.
    put16(p, int(text.size()));
    putPadded(p, text);
    put16(p, at.y());
    put16(p, at.x());
    record(TextOut, p);
}

void MetafileWriter::extTextOut(const QPoint &at, const QByteArray &text, const QList<int> &advances) {
    Q_ASSERT(advances.isEmpty() || advances.size() == text.size());
    QByteArray p;
    put16(p, at.y());
    put16(p, at.x());
    put16(p, int(text.size()));
    put16(p, 0); // no options, so no clipping box
    putPadded(p, text);
    // With no advances nothing is written, and the record simply ends after the text.
    for (int advance : advances)
        put16(p, advance);
    record(ExtTextOut, p);
}

QByteArray MetafileWriter::bytes() const {
    QByteArray out;
    // The placeable header, its checksum the exclusive or of its first ten words.
    QByteArray placeable;
    put32(placeable, 0x9AC6CDD7u);
    put16(placeable, 0); // handle
    // Left and top are zero, so the width and height that follow serve as right and bottom.
    put16(placeable, 0);
    put16(placeable, 0);
    put16(placeable, m_width);
    put16(placeable, m_height);
    put16(placeable, m_unitsPerInch);
    put32(placeable, 0);
    quint16 checksum = 0;
    // The fields so far fill exactly 20 bytes, the ten words summed here; a field added or resized
    // above would break the checksum.
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(placeable.constData() + 2 * i);
    put16(placeable, checksum);
    out.append(placeable);

    // The end record goes into a copy, so bytes() can be called again and drawing can continue
    // after it. It bypasses record(), which is why m_largestRecord starts at its 3 words.
    QByteArray records = m_records;
    put32(records, 3);
    put16(records, EndOfFile);
    put16(out, 1);      // in memory
    put16(out, 9);      // header words
    put16(out, 0x0300); // version
    // The size leaves out the placeable header. With nothing drawn it is 9 header words, two
    // window records of 5 and the end record of 3: 22.
    put32(out, 9 + quint32(records.size() / 2));
    // The length of m_slots is the most objects that existed at once, which is the table size a
    // player needs, not the number ever created.
    put16(out, int(m_slots.size()));
    put32(out, m_largestRecord);
    put16(out, 0);
    out.append(records);
    return out;
}

QByteArray slowMetafile() {
    MetafileWriter slow(2000, 500);
    slow.select(slow.brush(0xc06020));
    // The remainders shift each box slightly, so neighbouring ellipses differ: i = 6 gives x 2, y
    // 0, width 1999, height 494. The pattern repeats after 420 ellipses.
    for (int i = 0; i < 20000; ++i)
        slow.ellipse({i % 4, i % 3, 2000 - i % 5, 500 - i % 7});
    return slow.bytes();
}

} // namespace kvtest
