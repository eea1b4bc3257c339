// TextInTwipsTest.cpp - texts cut to a width from their own layout: the same text, advance
// and glyphs as Qt's own eliding followed by a layout of what it gives, in any font.
#include "platform/print/TextInTwips.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <algorithm>

namespace print {
namespace {

// Empty where the two layouts have the same glyphs in the same places.
std::string glyphsDiffer(const TextInTwips &got, const TextInTwips &expected) {
    if (got.width != expected.width)
        return "advance " + std::to_string(got.width) + " against " + std::to_string(expected.width);
    if (got.glyphs.size() != expected.glyphs.size())
        return std::to_string(got.glyphs.size()) + " glyph runs against " +
               std::to_string(expected.glyphs.size());
    for (qsizetype r = 0; r < got.glyphs.size(); ++r) {
        const QGlyphRun &a = got.glyphs[r], &b = expected.glyphs[r];
        if (a.rawFont() != b.rawFont())
            return "another font in run " + std::to_string(r);
        if (a.glyphIndexes() != b.glyphIndexes())
            return "other glyphs in run " + std::to_string(r);
        if (a.positions() != b.positions())
            return "glyphs placed elsewhere in run " + std::to_string(r);
    }
    return {};
}

struct FontCase {
    const char *name;
    QString family;
    double points;
    QFont::HintingPreference hinting;
};

// Every text at widths from nothing to more than it needs, and on either side of where each
// of its characters starts to fit beside the ellipsis, cut as Qt cuts it.
TEST(TextInTwips, TextsAreCutAsQtCutsThemAndLaidOutAsTheCutText) {
    const FontCase fonts[] = {
        {"sans, unhinted as the grid prints", QStringLiteral("DejaVu Sans"), 9, QFont::PreferNoHinting},
        {"sans, large, hinted", QStringLiteral("DejaVu Sans"), 14, QFont::PreferDefaultHinting},
        {"serif", QStringLiteral("DejaVu Serif"), 10, QFont::PreferNoHinting},
        {"Japanese", QStringLiteral("IPAGothic"), 10, QFont::PreferNoHinting},
    };
    const QString texts[] = {
        QStringLiteral("Router R10-7 port value"),
        QStringLiteral("AVATAR Toy Wave"),
        QStringLiteral("office affluent fifty flats"), // ligatures in many fonts
        QStringLiteral("WAVE......."),
        QStringLiteral("Ωmega Straße café"),
        QStringLiteral("Привет мир узел"),
        QStringLiteral("Ελληνικά κείμενο"),
        QStringLiteral("e\u0301le\u0300ve"),           // combining accents
        QStringLiteral("q\u0301q\u0301 x\u0323 quiz"), // and ones with no precomposed letter
        QStringLiteral("1234 Router"),                 // digits take the script of the letters after them
        QStringLiteral("12345678901234567890"),
        QStringLiteral("  leading blanks"),
        QStringLiteral("trailing   "),
        QStringLiteral("ルーター 東京 1"),
        QStringLiteral("スイッチ Switch 2"),
        QStringLiteral("\u05e0\u05ea\u05d1 1 router"),
        QStringLiteral(
            "mixed Latin \u05e2\u05d1\u05e8\u05d9\u05ea and \u0627\u0644\u0639\u0631\u0628\u064a\u0629"),
        QStringLiteral("\u0645\u0641\u062a\u0627\u062d 2 hub"),
        QStringLiteral("\u0e01\u0e49\u0e2d\u0e07 \u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22"), // Thai
        QStringLiteral("\ua840\ua841\ua842 joined"), // Phags-pa letters join left to right
        QStringLiteral("\U0001F600 emoji \U0001F44D\U0001F3FD here"),
        QStringLiteral("soft\u00adhyphen zw\u200dj \u200e mark"),
        QStringLiteral("a\tb  c"),
        QStringLiteral("x"),
        QString(),
    };
    const auto kept =
        qScopeGuard([was = QGuiApplication::layoutDirection()] { QGuiApplication::setLayoutDirection(was); });
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        QGuiApplication::setLayoutDirection(direction);
        for (const FontCase &f : fonts) {
            SCOPED_TRACE(f.name);
            QFont asked(f.family);
            asked.setPointSizeF(f.points);
            asked.setHintingPreference(f.hinting);
            const TwipsFont font(asked);
            const QFontMetricsF &metrics = font.metrics;
            const double ellipsis = metrics.horizontalAdvance(QChar(0x2026));
            for (const QString &text : texts) {
                SCOPED_TRACE(text.toStdString());
                std::vector<double> widths;
                for (double w = 0; w < metrics.horizontalAdvance(text) + 50; w += 9)
                    widths.push_back(w);
                for (qsizetype k = 0; k <= text.size(); ++k)
                    for (const double off : {-1.0 / 64, -1.0 / 128, 0.0, 1.0 / 128, 1.0 / 64})
                        widths.push_back(metrics.horizontalAdvance(text.left(k)) + ellipsis + off);
                for (const double width : widths) {
                    const QString expected = metrics.elidedText(text, Qt::ElideRight, width);
                    const ElidedText got = elideInTwips(text, font, width);
                    const std::string differs = glyphsDiffer(got.laid, layOutInTwips(expected, font));
                    if (got.text != expected || got.advance(font) != metrics.horizontalAdvance(expected) ||
                        !differs.empty()) {
                        ADD_FAILURE()
                            << "at " << width << " twips: \"" << got.text.toStdString() << "\" against \""
                            << expected.toStdString() << "\", advance " << got.advance(font) << " against "
                            << metrics.horizontalAdvance(expected) << "; " << differs;
                        break;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace print
