// RecordedDocument.cpp - recording pages as operations and painting them again.
#include "platform/print/RecordedDocument.h"

#include "platform/print/TextInTwips.h"
#include "platform/win/FaultPoints.h"

#include <QBuffer>
#include <QDir>
#include <QPaintDevice>
#include <QPainter>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <sys/statvfs.h>

namespace print {

namespace {

// Styles alternate (a line's pen, a label's text, the next line's pen), so a new style is
// compared with the last few before it is stored.
constexpr size_t kRecentStyles = 8;

// The document's file takes at most a quarter of the room its folder has for it (what is
// free there and what the file holds): the working copies of the designs, which live in the
// same temporary folder, keep the rest to grow in.
constexpr qint64 kKeptAsideShareOfRoom = 4;

// The bytes free in folder; -1 when that cannot be told.
qint64 freeRoomOf(const QString &folder) {
    if (const int kilobytes = win::faults::faultAt(win::faults::Point::FolderFreeRoom, folder))
        return qint64(kilobytes) << 10;
    struct statvfs volume {};
    if (::statvfs(QFile::encodeName(folder).constData(), &volume) != 0)
        return -1;
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
}

// The document's file, written without a buffer of Qt's: a picture counts as kept only once
// the system has taken all of it, where a buffered tail would meet a full disk unseen later.
class UnbufferedTemporaryFile : public QTemporaryFile {
public:
    using QTemporaryFile::QTemporaryFile;
    bool openUnbuffered() { return open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
};

} // namespace

bool DrawStyle::operator==(const DrawStyle &other) const {
    return pen == other.pen && brush == other.brush && font == other.font && textColor == other.textColor;
}

namespace {
std::atomic<qint64> g_heldPictureBytes{kHeldPictureBytes};
} // namespace

qint64 HeldPictureBytes() {
    return g_heldPictureBytes;
}

void setHeldPictureBytes(qint64 bytes) {
    g_heldPictureBytes = bytes;
}

void RecordedDocument::clear() {
    m_pages.clear();
    m_styles.clear();
    m_pictures.clear();
    m_file.reset();
    m_fileFolder.clear();
    m_heldPictureBytes = 0;
    m_pictureIndex.clear();
    m_fonts.clear();
}

void RecordedDocument::addPage(QSizeF size) {
    m_pages.push_back(RecordedPage{size, {}, {}, {}});
}

void RecordedDocument::add(DrawOp op) {
    if (m_pages.empty())
        addPage({});
    m_pages.back().ops.push_back(std::move(op));
}

void RecordedDocument::addText(DrawOp op, const QList<QGlyphRun> &glyphs) {
    if (m_pages.empty())
        addPage({});
    RecordedPage &last = m_pages.back();
    op.firstSpan = static_cast<int>(last.spans.size());
    op.spanCount = 0;
    for (const QGlyphRun &run : glyphs) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const qsizetype count = std::min(indexes.size(), positions.size());
        if (count == 0)
            continue;
        const QRawFont font = run.rawFont();
        auto held = std::find(m_fonts.begin(), m_fonts.end(), font);
        if (held == m_fonts.end())
            held = m_fonts.insert(m_fonts.end(), font);
        last.spans.push_back({static_cast<int>(held - m_fonts.begin()), static_cast<int>(last.glyphs.size()),
                              static_cast<int>(count)});
        for (qsizetype i = 0; i < count; ++i)
            last.glyphs.push_back(
                {indexes[i], static_cast<float>(positions[i].x()), static_cast<float>(positions[i].y())});
        ++op.spanCount;
    }
    last.ops.push_back(std::move(op));
}

int RecordedDocument::styleIndex(const DrawStyle &style) {
    const size_t first = m_styles.size() > kRecentStyles ? m_styles.size() - kRecentStyles : 0;
    for (size_t i = m_styles.size(); i > first; --i)
        if (m_styles[i - 1] == style)
            return static_cast<int>(i - 1);
    m_styles.push_back(style);
    return static_cast<int>(m_styles.size() - 1);
}

int RecordedDocument::pictureIndex(const QImage &picture, std::function<QImage()> readAgain) {
    if (const auto held = m_pictureIndex.constFind(picture.cacheKey()); held != m_pictureIndex.constEnd())
        return *held;
    Picture recorded;
    if (m_heldPictureBytes + picture.sizeInBytes() <= HeldPictureBytes()) {
        recorded.pixels = picture;
        m_heldPictureBytes += picture.sizeInBytes();
    } else if (keepInFile(picture, recorded)) {
        // The file may still be damaged from outside: what reads back short is read again.
        recorded.readAgain = std::move(readAgain);
    } else {
        if (readAgain) {
            recorded.readAgain = std::move(readAgain);
        } else {
            QBuffer buffer(&recorded.compressed);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
        }
    }
    m_pictures.push_back(std::move(recorded));
    const int index = static_cast<int>(m_pictures.size() - 1);
    m_pictureIndex.insert(picture.cacheKey(), index);
    return index;
}

bool RecordedDocument::keepInFile(const QImage &pixels, Picture &kept) {
    // Line by line, as a new image of their size and format lays them out (the lines of an
    // image over pixels of another's may be longer).
    const qsizetype line = (qsizetype(pixels.width()) * pixels.depth() + 31) / 32 * 4;
    const qint64 end = keptAsideBytes();
    const QString folder = m_file ? m_fileFolder : QDir::tempPath();
    const qint64 room = freeRoomOf(folder);
    if (room < 0 || end + qint64(line) * pixels.height() > (room + end) / kKeptAsideShareOfRoom)
        return false;
    if (!m_file) {
        auto file = std::make_shared<UnbufferedTemporaryFile>(folder + QStringLiteral("/kvprint-XXXXXX"));
        if (!file->openUnbuffered())
            return false;
        m_file = std::move(file);
        m_fileFolder = folder;
    }
    bool written = m_file->seek(end);
    for (int y = 0; written && y < pixels.height(); ++y)
        written = m_file->write(reinterpret_cast<const char *>(pixels.constScanLine(y)), line) == line;
    if (!written) {
        m_file->resize(end); // a full disk: what was written of it goes
        return false;
    }
    kept.offset = end;
    kept.size = pixels.size();
    kept.format = pixels.format();
    kept.colours = pixels.colorTable();
    return true;
}

qint64 RecordedDocument::keptAsideBytes() const {
    return m_file ? m_file->size() : 0;
}

QImage RecordedDocument::picture(int index) const {
    const Picture &recorded = m_pictures.at(static_cast<size_t>(index));
    if (!recorded.pixels.isNull())
        return recorded.pixels;
    if (recorded.offset >= 0) {
        QImage read(recorded.size, recorded.format);
        if (!read.isNull() && m_file && m_file->seek(recorded.offset) &&
            m_file->read(reinterpret_cast<char *>(read.bits()), read.sizeInBytes()) == read.sizeInBytes()) {
            read.setColorTable(recorded.colours);
            return read;
        }
        // Read short: the file was damaged from outside.
    }
    if (recorded.readAgain)
        return recorded.readAgain();
    if (!recorded.compressed.isEmpty())
        return QImage::fromData(recorded.compressed, "PNG");
    return {};
}

namespace {

// Glyphs gathered from texts painted one after the other in one colour, painted in one
// call for each font: a printer's driver writes each call with its own set-up.
class GlyphBatch {
public:
    // True when the text starts on the line of those held (or none are held).
    bool onLine(const DrawOp &op) const { return m_empty || op.rect.top() == m_top; }
    void add(const RecordedPage &page, const DrawOp &op, int fonts) {
        m_top = op.rect.top();
        if (m_byFont.size() < static_cast<size_t>(fonts))
            m_byFont.resize(static_cast<size_t>(fonts));
        for (int s = op.firstSpan; s < op.firstSpan + op.spanCount; ++s) {
            const GlyphSpan &span = page.spans[static_cast<size_t>(s)];
            Glyphs &into = m_byFont[static_cast<size_t>(span.font)];
            for (int g = span.first; g < span.first + span.count; ++g) {
                const PlacedGlyph &glyph = page.glyphs[static_cast<size_t>(g)];
                into.indexes.append(glyph.index);
                into.positions.append(op.rect.topLeft() + QPointF(glyph.x, glyph.y));
            }
            m_empty = false;
        }
    }
    void paint(QPainter &painter, const std::vector<QRawFont> &fonts, const QColor &color) {
        if (m_empty)
            return;
        const QPen pen = painter.pen();
        painter.setPen(color);
        for (size_t f = 0; f < m_byFont.size(); ++f) {
            Glyphs &glyphs = m_byFont[f];
            if (glyphs.indexes.isEmpty())
                continue;
            QGlyphRun run;
            run.setRawFont(fonts[f]);
            run.setGlyphIndexes(glyphs.indexes);
            run.setPositions(glyphs.positions);
            painter.drawGlyphRun(QPointF(0, 0), run);
            glyphs.indexes.clear();
            glyphs.positions.clear();
        }
        painter.setPen(pen);
        m_empty = true;
    }

private:
    struct Glyphs {
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    std::vector<Glyphs> m_byFont;
    bool m_empty = true;
    double m_top = 0;
};

} // namespace

void RecordedDocument::replay(int index, QPainter &painter, double pixelsPerTwip) const {
    const RecordedPage &shown = page(index);
    painter.save();
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    int current = -1;
    GlyphBatch texts;
    const auto paintTexts = [&] {
        if (current >= 0)
            texts.paint(painter, m_fonts, style(current).textColor);
    };
    for (const DrawOp &op : shown.ops) {
        if (op.kind == DrawKind::Text && op.spanCount > 0 && op.style == current && texts.onLine(op)) {
            texts.add(shown, op, static_cast<int>(m_fonts.size()));
            continue;
        }
        paintTexts();
        if (op.style != current) {
            current = op.style;
            const DrawStyle &s = style(current);
            painter.setPen(s.pen);
            painter.setBrush(s.brush);
            painter.setFont(fontForTwips(s.font, *painter.device()));
        }
        switch (op.kind) {
        case DrawKind::Line:
            painter.drawLine(op.rect.topLeft(), op.rect.bottomRight());
            break;
        case DrawKind::Rectangle:
            painter.drawRect(op.rect.normalized());
            break;
        case DrawKind::Ellipse:
            painter.drawEllipse(op.rect.normalized());
            break;
        case DrawKind::RoundedRectangle:
            painter.drawRoundedRect(op.rect.normalized(), op.corner.width() / 2, op.corner.height() / 2);
            break;
        case DrawKind::Picture:
            if (!painter.hasClipping() ||
                painter.clipBoundingRect().intersects(op.rect.normalized().adjusted(-1, -1, 1, 1)))
                painter.drawImage(op.rect.normalized(), picture(op.picture));
            break;
        case DrawKind::Path:
            painter.drawPath(op.path);
            break;
        case DrawKind::BaselineText:
            painter.drawText(op.rect.topLeft(), op.text);
            break;
        case DrawKind::Text:
            if (op.spanCount > 0) {
                texts.add(shown, op, static_cast<int>(m_fonts.size()));
                break;
            }
            {
                const QPen pen = painter.pen();
                painter.setPen(style(current).textColor);
                painter.drawText(
                    op.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, op.text);
                painter.setPen(pen);
            }
            break;
        }
    }
    paintTexts();
    painter.restore();
}

qsizetype RecordedDocument::pageBytes(int index) const {
    const RecordedPage &counted = page(index);
    qsizetype bytes =
        sizeof(RecordedPage) + static_cast<qsizetype>(counted.ops.capacity() * sizeof(DrawOp) +
                                                      counted.spans.capacity() * sizeof(GlyphSpan) +
                                                      counted.glyphs.capacity() * sizeof(PlacedGlyph));
    for (const DrawOp &op : counted.ops)
        bytes += op.text.capacity() * static_cast<qsizetype>(sizeof(QChar));
    return bytes;
}

} // namespace print
