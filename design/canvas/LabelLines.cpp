// LabelLines.cpp - wrapping a caption as its label shows it.
#include "design/canvas/LabelLines.h"

#include "platform/controls/Label.h"
#include "platform/win/ScreenTwips.h"

#include <QFontMetricsF>
#include <algorithm>

namespace kvdesign {

namespace {

// The number of leading characters of text that fit the width, at least one, so that a
// word wider than its label still makes progress.
qsizetype fittingPrefix(const QString &text, double width,
                        const std::function<double(const QString &)> &textWidth) {
    qsizetype low = 1, high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (textWidth(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace

QStringList WrapLabelLines(const controls::Label &label) {
    const QFontMetricsF metrics(label.Font());
    const double twips = win::TwipsPerPixelX();
    return WrapLabelLines(label.Caption(), label.Width(),
                          [&](const QString &text) { return metrics.horizontalAdvance(text) * twips; });
}

QStringList WrapLabelLines(const QString &caption, double width,
                           const std::function<double(const QString &)> &textWidth) {
    static const QString pair = QStringLiteral("\r\n");
    static const QString blank = QStringLiteral(" ");
    QStringList lines;
    QString rest = caption;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf(pair);
        QString line = end < 0 ? rest : rest.left(end);
        rest = end < 0 ? QString() : rest.mid(end + pair.size());
        bool broken = false;
        while (!line.isEmpty() && textWidth(line) > width) {
            broken = true;
            QString copy = line;
            while (textWidth(copy) > width) {
                const vb::Integer at = FindLastBefore(0, copy, blank);
                if (at == 0)
                    break;
                copy.truncate(at - 1);
            }
            if (textWidth(copy) > width) {
                // No blank left to shorten at: the word is broken where the label ends.
                copy.truncate(fittingPrefix(copy, width, textWidth));
                line.remove(0, copy.size());
            } else {
                line.remove(0, std::min(line.size(), copy.size() + 1)); // the copy and its blank
            }
            lines.append(copy);
        }
        if (!broken || !line.isEmpty()) // nothing is left once the last piece was cut off
            lines.append(line);
    }
    return lines;
}

vb::Integer FindLastBefore(vb::Integer fromEnd, const QString &text, const QString &find) {
    if (text.isEmpty() || find.isEmpty() || find.size() > text.size())
        return 0;
    const qsizetype length = text.size();
    const qsizetype back = fromEnd <= 0 ? 1 : fromEnd;
    const qsizetype from = std::clamp<qsizetype>(length - back + 1, 1, length);
    // The last start that both lies at or before from and leaves room for find.
    const qsizetype start = std::min(from, length - find.size() + 1);
    const qsizetype found = text.lastIndexOf(find, start - 1, Qt::CaseInsensitive);
    return found < 0 ? 0 : vb::Integer(found + 1);
}

} // namespace kvdesign
