// Label.cpp - the Label control. Text is measured and drawn in pixels of the screen and
// converted to twips, so a caption takes the same room at every twips-per-pixel value.
#include "platform/controls/Label.h"

#include "platform/win/ScreenTwips.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace controls {

namespace {

// The captions measured last. A label loaded from its array is fitted to the first's
// caption in the font it is given before it gets a caption of its own: the same measure
// for every label of a sheet, between the measures of their own captions.
struct Measure {
    QFont font;
    QString text;
    int flags = 0;
    double wrapWidth = 0;
    QRectF pixels;

    bool isFor(const QFont &f, const QString &t, int fl, double w) const {
        return flags == fl && wrapWidth == w && text == t && font == f;
    }
};

// The lines of a caption as the layout of the whole caption lays each of them, when it
// lays them as it would lay each alone: a caption of several lines, aligned only (not
// wrapped), in characters of scripts written left to right (below Hebrew), without tabs
// or control characters other than the line break and a carriage return, which the
// layout shows as a space. The spaces that end a line before a break take no room and
// are left out. A caption with an empty line, or one of such spaces alone, is measured
// whole.
std::optional<QList<QStringView>> linesLaidAlone(const QString &text, int flags) {
    if ((flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) != 0 || !text.contains(u'\n'))
        return std::nullopt;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\r' && u != u'\n') || (u >= 0x7F && u <= 0xA0) || u >= 0x0590)
            return std::nullopt;
    }
    QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QStringView &line = lines[i];
        while (!line.isEmpty() && (line.back() == u' ' || line.back() == u'\r'))
            line.chop(1);
        if (line.isEmpty())
            return std::nullopt;
    }
    if (lines.back().isEmpty())
        return std::nullopt;
    return lines;
}

// The extent of a caption from the extents of the lines linesLaidAlone gives, measured
// alone and stacked as the layout of the whole caption stacks them: each line starts on
// the whole pixel at or below the end of the one before and its leading, and the widest
// line gives the width. A line is measured once in a font: the labels of a design mostly
// show one of a few product names under a name of their own.
QRectF measuredByLines(const QFont &font, const QList<QStringView> &text, int flags) {
    struct Lines {
        QFont font;
        int flags = 0;
        double leading = 0;
        QHash<QString, QSizeF> sizes;
    };
    // Kept past the application, whose fonts they hold; the latest first.
    static auto &kept = *new std::vector<Lines>;
    constexpr size_t kFonts = 4;
    constexpr qsizetype kLinesPerFont = 1024;
    auto found = std::find_if(kept.begin(), kept.end(),
                              [&](const Lines &l) { return l.flags == flags && l.font == font; });
    if (found == kept.end()) {
        if (kept.size() == kFonts)
            kept.pop_back();
        kept.insert(kept.begin(), {font, flags, QFontMetricsF(font).leading(), {}});
    } else {
        std::rotate(kept.begin(), found, found + 1);
    }
    Lines &lines = kept.front();
    if (lines.sizes.size() >= kLinesPerFont)
        lines.sizes.clear();
    const QFontMetricsF metrics(font);
    double width = 0, height = -lines.leading;
    for (const QStringView line : text) {
        const QString key = line.toString();
        auto size = lines.sizes.constFind(key);
        if (size == lines.sizes.constEnd())
            size = lines.sizes.insert(key, metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), flags, key).size());
        height = std::ceil(height + lines.leading) + size->height();
        width = std::max(width, size->width());
    }
    return QRectF(0, 0, width, height);
}

// The caption's extent in pixels, wrapped at wrapWidth where flags say so.
QRectF measuredPixels(const QFont &font, const QString &text, int flags, double wrapWidth) {
    // Kept past the application, whose fonts they hold; the latest first.
    static auto &kept = *new std::vector<Measure>;
    constexpr size_t kKept = 4;
    const auto found = std::find_if(kept.begin(), kept.end(),
                                    [&](const Measure &m) { return m.isFor(font, text, flags, wrapWidth); });
    if (found != kept.end()) {
        std::rotate(kept.begin(), found, found + 1);
        return kept.front().pixels;
    }
    QRectF pixels;
    if (const std::optional<QList<QStringView>> lines = linesLaidAlone(text, flags)) {
        pixels = measuredByLines(font, *lines, flags);
    } else {
        const QRectF area =
            (flags & Qt::TextWordWrap) ? QRectF(0, 0, wrapWidth, 1e6) : QRectF(0, 0, 1e6, 1e6);
        pixels = QFontMetricsF(font).boundingRect(area, flags, text);
    }
    if (kept.size() == kKept)
        kept.pop_back();
    kept.insert(kept.begin(), {font, text, flags, wrapWidth, pixels});
    return kept.front().pixels;
}

} // namespace

Label::Label(Control *container) : Control(container) {}

void Label::setCaption(const QString &caption) {
    m_caption = caption;
    fitCaption();
    update();
}

void Label::setFont(const QFont &font) {
    m_font = font;
    fitCaption();
    update();
}

void Label::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    fitCaption();
}

void Label::setWordWrap(bool wordWrap) {
    m_wordWrap = wordWrap;
    fitCaption();
    update();
}

void Label::setAlignment(int alignment) {
    m_alignment = alignment;
    update();
}

void Label::setBackStyle(int style) {
    m_backStyle = style;
    update();
}

void Label::setBackColor(const QColor &color) {
    m_backColor = color;
    update();
}

void Label::setForeColor(const QColor &color) {
    m_foreColor = color;
    update();
}

void Label::setBorderStyle(int style) {
    m_borderStyle = style;
    update();
}

int Label::textFlags() const {
    const int horizontal = m_alignment == vbRightJustify ? Qt::AlignRight
                           : m_alignment == vbCenter     ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
    return horizontal | Qt::AlignTop | (m_wordWrap ? Qt::TextWordWrap : 0);
}

void Label::setGeometry(const QRectF &rect) {
    Control::setGeometry(rect);
    if (m_wordWrap)
        fitCaption(); // a new width wraps the caption anew
}

Label::FitOnce::FitOnce(Label *label) : m_label(label) {
    if (m_label)
        ++m_label->m_fitHeld;
}

Label::FitOnce::~FitOnce() {
    if (!m_label || --m_label->m_fitHeld > 0 || !m_label->m_fitDue)
        return;
    m_label->m_fitDue = false;
    m_label->fitCaption();
}

void Label::fitCaption() {
    if (!m_autoSize || m_fitting)
        return;
    if (m_fitHeld > 0) {
        m_fitDue = true;
        return;
    }
    m_fitting = true;
    const double tx = win::TwipsPerPixelX(), ty = win::TwipsPerPixelY();
    const QString text = m_caption.isEmpty() ? QStringLiteral(" ") : m_caption;
    const QRectF pixels =
        m_wordWrap ? measuredPixels(m_font, text, textFlags(), Width() / tx)
                   : measuredPixels(m_font, text, textFlags() & ~Qt::AlignRight & ~Qt::AlignHCenter, 0);
    const double width = m_wordWrap ? Width() : std::ceil(pixels.width()) * tx;
    Control::setGeometry(QRectF(pos(), QSizeF(width, std::ceil(pixels.height()) * ty)));
    m_fitting = false;
}

void Label::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    const QRectF area = boundingRect();
    if (m_backStyle == vbOpaque)
        painter->fillRect(area, m_backColor);
    if (m_borderStyle == 1) {
        QPen pen(Qt::black, 1);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush); // views keep no painter state between items
        painter->drawRect(area);
    }
    const double tx = win::TwipsPerPixelX(), ty = win::TwipsPerPixelY();
    painter->save();
    painter->scale(tx, ty); // the caption is laid out in pixels
    painter->setFont(m_font);
    painter->setPen(m_foreColor);
    painter->drawText(QRectF(0, 0, area.width() / tx, area.height() / ty), textFlags(), m_caption);
    painter->restore();
}

void Label::copyPropertiesFrom(const Control &other) {
    if (const auto *o = dynamic_cast<const Label *>(&other)) {
        m_caption = o->m_caption;
        m_font = o->m_font;
        m_autoSize = o->m_autoSize;
        m_wordWrap = o->m_wordWrap;
        m_alignment = o->m_alignment;
        m_backStyle = o->m_backStyle;
        m_backColor = o->m_backColor;
        m_foreColor = o->m_foreColor;
        m_borderStyle = o->m_borderStyle;
    }
    Control::copyPropertiesFrom(other);
}

} // namespace controls
