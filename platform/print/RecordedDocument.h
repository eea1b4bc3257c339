// RecordedDocument.h - the pages of one print job as recorded drawing: each page is a
// list of small operations in twips (lines, boxes, ellipses, pictures, texts) that
// refer to shared styles and pictures, so a long document costs a few kilobytes a page
// instead of a bitmap, and the same page replays on the preview view at any zoom and on
// the printer at its full resolution.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFile;
class QPainter;

namespace print {

// Text: its box's top left corner is where the text starts. BaselineText (painted through
// a QPainter): the box's top left corner is the start of the baseline.
enum class DrawKind : quint8 {
    Line,
    Rectangle,
    Ellipse,
    RoundedRectangle,
    Picture,
    Text,
    BaselineText,
    Path
};

// Pen and brush widths and font sizes as the caller gave them: pen widths in twips (0 is
// the thinnest line the device draws), font sizes in points.
struct DrawStyle {
    QPen pen;
    QBrush brush;
    QFont font;
    QColor textColor;
    bool operator==(const DrawStyle &other) const;
};

struct DrawOp {
    DrawKind kind = DrawKind::Line;
    int style = 0;    // index into the document's styles
    int picture = -1; // Picture: index into the document's pictures
    // Twips from the page's top left corner. Line: from topLeft() to bottomRight(), as
    // given (not normalised). Text: the box whose top left corner the text starts at.
    QRectF rect;
    QSizeF corner; // RoundedRectangle: the corner's width and height
    QString text;
    QPainterPath path; // Path, in twips of the page
    // Text: the page's glyph spans [firstSpan, firstSpan + spanCount) hold the text as it
    // was laid out when recorded, so that painting the page does not shape it again; none
    // where the painter lays the text out itself.
    int firstSpan = 0;
    int spanCount = 0;
};

// Glyphs of one font: [first, first + count) of the page's glyphs.
struct GlyphSpan {
    int font; // index into the document's fonts
    int first;
    int count;
};

// A glyph and its position in twips from its text's top left corner. Layouts place glyphs
// on a grid of 1/64, which a float holds exactly on any page.
struct PlacedGlyph {
    quint32 index;
    float x, y;
};

struct RecordedPage {
    QSizeF size; // twips
    std::vector<DrawOp> ops;
    std::vector<GlyphSpan> spans;
    std::vector<PlacedGlyph> glyphs;
};

// The most the pictures a document holds in memory may take together: the pixels of those
// past it are kept in a file of the document's own and read back as a page that shows them
// is painted, so that a printout and its preview of many large pictures decode each once.
// The file takes no more than a share of the room its folder has (the temporary folder,
// where the working copies of the designs grow too): past that a picture is read again as a
// page that shows it is painted.
inline constexpr qint64 kHeldPictureBytes = qint64(256) << 20;
// The bound in force: kHeldPictureBytes, unless a test set another.
qint64 HeldPictureBytes();
void setHeldPictureBytes(qint64 bytes);

class RecordedDocument {
public:
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const RecordedPage &page(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    void clear();

    // A new empty page at the end, which later operations go to.
    void addPage(QSizeF size);
    // Appends to the last page; a document without pages gets one of no size first.
    void add(DrawOp op);
    // A text's operation with the glyphs it was laid out in, in twips from its rectangle's
    // top left corner (none: the painter lays the text out when the page is painted).
    void addText(DrawOp op, const QList<QGlyphRun> &glyphs);

    // The index of a style or picture to give to an operation; equal ones recorded just
    // before are shared rather than stored again. A picture is held while the pictures held
    // take no more than HeldPictureBytes(); past that its pixels go to the document's file
    // while it keeps within its share of its folder's room, and past that it is read again
    // by readAgain as a page that shows it is painted (compressed in memory when it cannot
    // be read again).
    int styleIndex(const DrawStyle &style);
    int pictureIndex(const QImage &picture, std::function<QImage()> readAgain = {});
    const DrawStyle &style(int index) const { return m_styles.at(static_cast<size_t>(index)); }
    // A picture's pixels: those held, or read back or again; none where they cannot be read
    // back.
    QImage picture(int index) const;
    bool holdsPicture(int index) const { return !m_pictures.at(static_cast<size_t>(index)).pixels.isNull(); }
    // The bytes of the pictures held, and of those kept in the document's file.
    qint64 heldPictureBytes() const { return m_heldPictureBytes; }
    qint64 keptAsideBytes() const;
    int styleCount() const { return static_cast<int>(m_styles.size()); }
    int pictureCount() const { return static_cast<int>(m_pictures.size()); }

    // Paints a page on a painter whose coordinates are the device's pixels, with the
    // page's top left corner at the origin and `pixelsPerTwip` device pixels to a twip.
    // Pictures outside the painter's clip are not read.
    void replay(int index, QPainter &painter, double pixelsPerTwip) const;

    // What a page's operations hold in memory, without the styles and pictures that all
    // pages share.
    qsizetype pageBytes(int index) const;

private:
    std::vector<RecordedPage> m_pages;
    // A picture's pixels held, or (past the bound) where they were put.
    struct Picture {
        QImage pixels;
        qint64 offset = -1; // in m_file
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        QList<QRgb> colours;               // of an indexed picture
        QByteArray compressed;             // PNG, where the file could not take them
        std::function<QImage()> readAgain; // where they can be: past the file's share, or read short
    };
    // Puts a picture's pixels past the bound; false when the file cannot take them (past its
    // share of its folder's room, or a full disk).
    bool keepInFile(const QImage &pixels, Picture &kept);
    std::vector<DrawStyle> m_styles;
    std::vector<Picture> m_pictures;
    std::shared_ptr<QFile> m_file; // the pixels past the bound, one picture after another
    QString m_fileFolder;          // where m_file is
    qint64 m_heldPictureBytes = 0;
    QHash<qint64, int> m_pictureIndex; // by the picture's cache key
    std::vector<QRawFont> m_fonts;     // of the texts' glyphs
};

} // namespace print
