// RecordedDocument.cpp - recording pages as operations and painting them again.
#include "platform/print/RecordedDocument.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace print {

namespace {

// Styles alternate (a line's pen, a label's text, the next line's pen), so a new style is
// compared with the last few before it is stored.
constexpr size_t kRecentStyles = 8;

} // namespace

bool DrawStyle::operator==(const DrawStyle &other) const {
    return pen == other.pen && brush == other.brush && font == other.font && textColor == other.textColor;
}

void RecordedDocument::clear() {
    m_pages.clear();
    m_styles.clear();
    m_pictures.clear();
    m_pictureIndex.clear();
}

void RecordedDocument::addPage(QSizeF size) {
    m_pages.push_back(RecordedPage{size, {}});
}

void RecordedDocument::add(DrawOp op) {
    if (m_pages.empty())
        addPage({});
    m_pages.back().ops.push_back(std::move(op));
}

int RecordedDocument::styleIndex(const DrawStyle &style) {
    const size_t first = m_styles.size() > kRecentStyles ? m_styles.size() - kRecentStyles : 0;
    for (size_t i = m_styles.size(); i > first; --i)
        if (m_styles[i - 1] == style)
            return static_cast<int>(i - 1);
    m_styles.push_back(style);
    return static_cast<int>(m_styles.size() - 1);
}

int RecordedDocument::pictureIndex(const QImage &picture) {
    if (const auto held = m_pictureIndex.constFind(picture.cacheKey()); held != m_pictureIndex.constEnd())
        return *held;
    m_pictures.push_back(picture);
    const int index = static_cast<int>(m_pictures.size() - 1);
    m_pictureIndex.insert(picture.cacheKey(), index);
    return index;
}

QFont fontForTwips(const QFont &font, const QPaintDevice &device) {
    QFont scaled = font;
    // The painter turns points into device pixels by the device's resolution and then
    // scales twips to pixels once more; a point is 20 twips.
    scaled.setPointSizeF(std::max(0.01, font.pointSizeF() * 1440.0 / std::max(1, device.logicalDpiY())));
    return scaled;
}

// Texts are measured on an image of 1440 dots to the inch, where a pixel is a twip.
QFontMetricsF metricsInTwips(const QFont &font) {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(1440 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return QFontMetricsF(fontForTwips(font, device), &device);
}

void RecordedDocument::replay(int index, QPainter &painter, double pixelsPerTwip) const {
    const RecordedPage &shown = page(index);
    painter.save();
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    int current = -1;
    for (const DrawOp &op : shown.ops) {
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
            painter.drawImage(op.rect.normalized(), picture(op.picture));
            break;
        case DrawKind::Path:
            painter.drawPath(op.path);
            break;
        case DrawKind::BaselineText:
            painter.drawText(op.rect.topLeft(), op.text);
            break;
        case DrawKind::Text: {
            const QPen pen = painter.pen();
            painter.setPen(style(current).textColor);
            painter.drawText(op.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                             op.text);
            painter.setPen(pen);
            break;
        }
        }
    }
    painter.restore();
}

qsizetype RecordedDocument::pageBytes(int index) const {
    const RecordedPage &counted = page(index);
    qsizetype bytes = sizeof(RecordedPage) + static_cast<qsizetype>(counted.ops.capacity() * sizeof(DrawOp));
    for (const DrawOp &op : counted.ops)
        bytes += op.text.capacity() * static_cast<qsizetype>(sizeof(QChar));
    return bytes;
}

} // namespace print
