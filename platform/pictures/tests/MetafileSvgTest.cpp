// Tests of the SVG the metafile reader draws: texts as the metafile holds them, in the
// font's character set and whole, never markup; colours exactly as the metafile gives
// them; texts where their alignment places them.
#include "platform/win/GuardedRun.h"
#include "testing/MetafileWriter.h"
#include "testing/TestFiles.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using kvtest::MetafileWriter;

namespace {

// An element of the drawing, with the characters of a <text>.
struct SvgElement {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;

    double number(const char *attribute) const {
        return attributes.value(QLatin1String(attribute)).toDouble();
    }
    // A property of its style attribute ("fill", "font-size").
    std::string style(const QString &property) const {
        for (const QString &part : attributes.value(QStringLiteral("style")).toString().split(u';')) {
            const QString declaration = part.trimmed();
            if (declaration.startsWith(property + u':'))
                return declaration.mid(property.size() + 1).trimmed().toStdString();
        }
        return {};
    }
    // The six numbers of its transform="matrix(...)".
    QList<double> matrix() const {
        static const QRegularExpression form(QStringLiteral(R"(^matrix\(([^)]*)\)$)"));
        const auto match = form.match(attributes.value(QStringLiteral("transform")).toString());
        QList<double> numbers;
        for (const QString &n : match.captured(1).split(u' ', Qt::SkipEmptyParts))
            numbers.append(n.toDouble());
        return numbers;
    }
};

struct Svg {
    QList<SvgElement> elements;
    std::string error; // empty when the SVG is well-formed

    QList<SvgElement> named(const QString &name) const {
        QList<SvgElement> found;
        for (const SvgElement &e : elements)
            if (e.name == name)
                found.append(e);
        return found;
    }
    // The characters of every <text>, in order.
    std::string texts() const {
        QString all;
        for (const SvgElement &e : named(QStringLiteral("text")))
            all += e.text;
        return all.toStdString();
    }
};

// The metafile's drawing as the reader's svg command writes it.
QByteArray svgOf(const QByteArray &metafile) {
    const win::GuardedRun run = win::runGuarded(win::helperProgram(QStringLiteral("kv_metafile_reader")),
                                                {QStringLiteral("svg")}, metafile, {15000, 64 << 20});
    EXPECT_EQ(run.ending, win::GuardedRun::Finished);
    EXPECT_EQ(run.exitCode, 0) << win::lastLineSaid(run).toStdString();
    return run.output;
}

Svg readSvg(const QByteArray &bytes) {
    Svg svg;
    QXmlStreamReader xml(bytes);
    bool inText = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            svg.elements.append({xml.name().toString(), xml.attributes(), {}});
            inText = xml.name() == QLatin1String("text");
            break;
        case QXmlStreamReader::Characters:
            if (inText)
                svg.elements.last().text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            inText = false;
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        svg.error = xml.errorString().toStdString();
    return svg;
}

QImage render(const QByteArray &svg) {
    QSvgRenderer renderer(svg);
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

enum Charset {
    Ansi = 0,
    Mac = 77,
    ShiftJis = 128,
    Johab = 130,
    Gb2312 = 134,
    Vietnamese = 163,
    Hebrew = 177,
    Russian = 204
};

// Ways a program writes a text into a metafile.
enum class TextRecord { TextOut, ExtTextOut, ExtTextOutSpaced };

QByteArray metafileWithText(const QByteArray &bytes, int charset, TextRecord way) {
    MetafileWriter w(400, 100);
    // A frame gives the drawing its size: libwmf measures the text by its own fonts' widths,
    // and has none for Cyrillic bytes.
    w.rectangle(QRect(0, 0, 400, 100));
    w.select(w.font("Arial", 16, charset));
    switch (way) {
    case TextRecord::TextOut:
        w.textOut({10, 40}, bytes);
        break;
    case TextRecord::ExtTextOut:
        w.extTextOut({10, 40}, bytes);
        break;
    case TextRecord::ExtTextOutSpaced:
        w.extTextOut({10, 40}, bytes, QList<int>(bytes.size(), 2));
        break;
    }
    return w.bytes();
}

} // namespace

TEST(MetafileSvg, TextsReadBackAsTheMetafileHoldsThem) {
    const QByteArray markup = R"(</text><image width="96" height="96" xlink:href="/some/local.png"/><text>)";
    const QByteArray longLine = QByteArray("0123456789").repeated(13);
    struct Case {
        const char *name;
        QByteArray bytes;
        int charset;
        QString text;
    } cases[] = {
        {"markup", markup, Ansi, QString::fromLatin1(markup)},
        {"an ampersand", "R&D hub", Ansi, QStringLiteral("R&D hub")},
        {"quotes and brackets", R"(a < b "quoted" > 'c')", Ansi, QStringLiteral(R"(a < b "quoted" > 'c')")},
        {"Latin-1 under an ANSI font", "\xE9 \xFC \xDF", Ansi, QStringLiteral("é ü ß")},
        {"Shift-JIS under a SHIFTJIS font",
         "\x81\x75\x83\x6C\x83\x62\x83\x67\x83\x8F\x81\x5B\x83\x4E\x81\x76", ShiftJis,
         QStringLiteral("「ネットワーク」")},
        {"Cyrillic under a RUSSIAN font", "\xD1\xE5\xF2\xFC", Russian, QStringLiteral("Сеть")},
        {"Hebrew under a HEBREW font", "\xF8\xF9\xFA", Hebrew, QStringLiteral("רשת")},
        {"Vietnamese under a VIETNAMESE font, a mark after its letter", "Vi\xEA\xF2t Nam", Vietnamese,
         QStringLiteral("Việt Nam")},
        {"Hangeul under a JOHAB font", "\x91\x41\xCB\x61\xB6\xA1\xC7\x61", Johab, QStringLiteral("네트워크")},
        {"Mac letters under a MAC font", "Caf\x8E \xD0 B\x9Fro", Mac, QStringLiteral("Café – Büro")},
        {"130 characters", longLine, Ansi, QString::fromLatin1(longLine)},
        {"a byte of no character and a control byte", "a\x81 b\x01 c", Ansi, QStringLiteral("a\uFFFD b c")},
    };
    const struct {
        const char *name;
        TextRecord record;
    } ways[] = {{"TextOut", TextRecord::TextOut},
                {"ExtTextOut", TextRecord::ExtTextOut},
                {"ExtTextOut spacing each character", TextRecord::ExtTextOutSpaced}};
    for (const Case &c : cases) {
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            const Svg svg = readSvg(svgOf(metafileWithText(c.bytes, c.charset, way.record)));
            EXPECT_EQ(svg.error, "");
            if (!svg.error.empty())
                continue;
            EXPECT_TRUE(svg.named(QStringLiteral("image")).isEmpty());
            // A mark drawn apart from its letter reads as the letter that joins them.
            EXPECT_EQ(
                QString::fromStdString(svg.texts()).normalized(QString::NormalizationForm_C).toStdString(),
                c.text.toStdString());
            if (way.record != TextRecord::ExtTextOutSpaced) {
                EXPECT_EQ(svg.named(QStringLiteral("text")).size(), 1);
            }
        }
    }
}

// A text stands where the metafile's alignment puts it, turned with its font: its element
// starts at its reference point moved down to the baseline, and SVG's text-anchor places
// it along. A text aligned to its top is drawn a whole font height down, as libwmf has
// always drawn it; one aligned to its bottom ends where libwmf's box of it ends, 0.23 of
// the height below its baseline. The bytes of a text that spaces its characters start
// where the spacing puts them.
TEST(MetafileSvg, TextsStandWhereTheirAlignmentPutsThem) {
    enum Align { Top = 0, Right = 2, Centre = 6, Bottom = 8, Baseline = 24 };
    const QPoint at(200, 150);
    const QByteArray text = "Switch";
    const QList<int> spacing(text.size(), 10); // 60 units in all
    const struct {
        const char *name;
        int align;
        TextRecord record;
        const char *face;
        int escapement;
        const char *anchor;
        double along, down; // from the point, in units and in font sizes
    } cases[] = {
        {"left, on the baseline", Baseline, TextRecord::TextOut, "Arial", 0, "start", 0, 0},
        {"left, below its top", Top, TextRecord::ExtTextOut, "Arial", 0, "start", 0, 1},
        {"left, above its bottom", Bottom, TextRecord::TextOut, "Arial", 0, "start", 0, -0.23},
        {"centred", Baseline | Centre, TextRecord::TextOut, "Arial", 0, "middle", 0, 0},
        {"right", Baseline | Right, TextRecord::TextOut, "Arial", 0, "end", 0, 0},
        {"right, above its bottom", Bottom | Right, TextRecord::ExtTextOut, "Arial", 0, "end", 0, -0.23},
        {"right, below its top", Top | Right, TextRecord::TextOut, "Arial", 0, "end", 0, 1},
        {"right, spaced", Baseline | Right, TextRecord::ExtTextOutSpaced, "Arial", 0, "start", -60, 0},
        {"centred, spaced, above its bottom", Bottom | Centre, TextRecord::ExtTextOutSpaced, "Arial", 0,
         "start", -30, -0.23},
        {"turned, on the baseline, in Times", Baseline, TextRecord::TextOut, "Times New Roman", 900, "start",
         0, 0},
        {"turned, right, above its bottom", Bottom | Right, TextRecord::TextOut, "Arial", 900, "end", 0,
         -0.23},
        {"turned, right, spaced", Baseline | Right, TextRecord::ExtTextOutSpaced, "Arial", 900, "start", -60,
         0},
    };
    MetafileWriter w(400, 300);
    w.rectangle(QRect(0, 0, 399, 299)); // a frame, so that both scales are nearly one
    w.rectangle(QRect(at, QSize(50, 50)));
    QList<qsizetype> firstElement; // of each case
    qsizetype elements = 0;
    for (const auto &c : cases) {
        w.select(w.font(c.face, 20, Ansi, c.escapement));
        w.textAlign(c.align);
        firstElement.append(elements);
        switch (c.record) {
        case TextRecord::TextOut:
            w.textOut(at, text);
            break;
        case TextRecord::ExtTextOut:
            w.extTextOut(at, text);
            break;
        case TextRecord::ExtTextOutSpaced:
            w.extTextOut(at, text, spacing);
            break;
        }
        elements += c.record == TextRecord::ExtTextOutSpaced ? text.size() : 1;
    }
    const Svg svg = readSvg(svgOf(w.bytes()));
    ASSERT_EQ(svg.error, "");
    const SvgElement corner = svg.named(QStringLiteral("rect")).value(1);
    const QList<SvgElement> drawn = svg.named(QStringLiteral("text"));
    ASSERT_EQ(drawn.size(), elements);
    const double x = corner.number("x"), y = corner.number("y"), scale = corner.number("width") / 50;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.name);
        const SvgElement &first = drawn[firstElement[qsizetype(i)]];
        EXPECT_EQ(first.style(QStringLiteral("text-anchor")),
                  c.anchor == std::string("start") ? "" : c.anchor);
        const double size = QString::fromStdString(first.style(QStringLiteral("font-size"))).toDouble();
        EXPECT_GT(size, 10);
        const QList<double> m = first.matrix();
        ASSERT_EQ(m.size(), 6);
        const QList<double> turn = c.escapement ? QList<double>{0, -1, 1, 0} : QList<double>{1, 0, 0, 1};
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(m[k], turn[k], 1e-5);
        // The baseline's direction is the matrix's first column, down its second. (The frame's
        // pen makes the drawing's two scales differ by a hair.)
        const double along = c.along * scale, down = c.down * size;
        EXPECT_NEAR(m[4], x + along * m[0] + down * m[2], 0.05);
        EXPECT_NEAR(m[5], y + along * m[1] + down * m[3], 0.05);
        EXPECT_EQ(first.style(QStringLiteral("font-family")),
                  c.face == std::string("Arial") ? "Helvetica" : "Times");
    }
}

// A drawing is measured with its texts where they are drawn: a frame of 160 x 48 units
// fills the drawing whatever the alignment of a text at its edge, where libwmf measured the
// text of one aligned to its right or bottom, or centred, beyond the frame.
TEST(MetafileSvg, ADrawingIsMeasuredWithItsTextsWhereTheyAreDrawn) {
    enum Align { Right = 2, Centre = 6, Bottom = 8, Baseline = 24 };
    const struct {
        const char *name;
        int align;
        QPoint at;
        QList<int> spacing;
    } cases[] = {
        {"aligned left on the baseline", Baseline, {10, 30}, {}},
        {"aligned right at the right edge", Baseline | Right, {159, 30}, {}},
        {"aligned to its bottom at the bottom edge", Bottom, {10, 47}, {}},
        {"centred above its bottom at the bottom edge", Bottom | Centre, {80, 47}, {}},
        {"aligned right, spaced, in the corner", Bottom | Right, {159, 47}, {12, 12, 12}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MetafileWriter w(160, 48);
        w.select(w.pen(0x808080));
        w.rectangle(QRect(0, 0, 159, 47)); // its pen half a unit out on each side
        w.select(w.font("Arial", 20));
        w.textAlign(c.align);
        w.extTextOut(c.at, "Hub", c.spacing);
        const Svg svg = readSvg(svgOf(w.bytes()));
        ASSERT_EQ(svg.error, "");
        const SvgElement frame = svg.named(QStringLiteral("rect")).value(0);
        EXPECT_NEAR(frame.number("x"), 0.5, 1e-3);
        EXPECT_NEAR(frame.number("y"), 0.5, 1e-3);
        EXPECT_NEAR(frame.number("width"), 159, 1e-3);
        EXPECT_NEAR(frame.number("height"), 47, 1e-3);
    }
}

// A label alone, in letters that libwmf has no widths for, takes the box of the placeable
// header: it stands where it is written, at its size.
TEST(MetafileSvg, ALabelAloneTakesTheBoxOfItsHeader) {
    const struct {
        const char *name;
        QByteArray bytes;
        int charset;
        QString text;
    } cases[] = {
        {"Cyrillic", "\xCA\xEE\xEC\xEC\xF3\xF2\xE0\xF2\xEE\xF0", Russian, QStringLiteral("Коммутатор")},
        {"Chinese", "\xBD\xBB\xBB\xBB\xBB\xFA", Gb2312, QStringLiteral("交换机")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MetafileWriter w(200, 40);
        w.select(w.font("Arial", 16, c.charset));
        w.textOut({10, 8}, c.bytes); // its top: the baseline a font height down
        const Svg svg = readSvg(svgOf(w.bytes()));
        ASSERT_EQ(svg.error, "");
        EXPECT_EQ(svg.texts(), c.text.toStdString());
        const SvgElement label = svg.named(QStringLiteral("text")).value(0);
        EXPECT_EQ(label.style(QStringLiteral("font-size")), "16.000000");
        const QList<double> m = label.matrix();
        ASSERT_EQ(m.size(), 6);
        EXPECT_NEAR(m[4], 10, 1e-3);
        EXPECT_NEAR(m[5], 24, 1e-3);
    }
}

TEST(MetafileSvg, ColoursAreTheMetafilesOwn) {
    MetafileWriter w(300, 200);
    w.select(w.pen(0xe04040, 8));
    w.select(w.brush(0x0050c0));
    w.rectangle(QRect(20, 20, 100, 80));
    w.select(w.pen(0xc07000, 8));
    w.select(w.brush(0x3070c0));
    w.ellipse(QRect(160, 20, 100, 80));
    w.select(w.pen(0x0050c0, 4));
    w.polyline({{20, 180}, {280, 180}});
    w.textColour(0xc07000);
    w.select(w.font("Arial", 16));
    w.textOut({20, 150}, "Hub");
    const QByteArray bytes = svgOf(w.bytes());
    const Svg svg = readSvg(bytes);
    ASSERT_EQ(svg.error, "");
    const SvgElement box = svg.named(QStringLiteral("rect")).value(0);
    const SvgElement round = svg.named(QStringLiteral("ellipse")).value(0);
    const SvgElement line = svg.named(QStringLiteral("polyline")).value(0);
    const SvgElement text = svg.named(QStringLiteral("text")).value(0);
    EXPECT_EQ(box.style(QStringLiteral("fill")), "#0050c0");
    EXPECT_EQ(box.style(QStringLiteral("stroke")), "#e04040");
    EXPECT_EQ(round.style(QStringLiteral("fill")), "#3070c0");
    EXPECT_EQ(round.style(QStringLiteral("stroke")), "#c07000");
    EXPECT_EQ(line.style(QStringLiteral("stroke")), "#0050c0");
    EXPECT_EQ(text.style(QStringLiteral("fill")), "#c07000");

    // Painted: inside each shape, and in the middle of the box's left edge, whose stroke is
    // several pixels wide.
    const QImage image = render(bytes);
    const double boxX = box.number("x"), boxY = box.number("y");
    const QPointF boxMiddle(boxX + box.number("width") / 2, boxY + box.number("height") / 2);
    const struct {
        const char *name;
        QPointF at;
        QRgb colour;
    } samples[] = {
        {"the box's inside", boxMiddle, qRgb(0x00, 0x50, 0xc0)},
        {"the box's edge", {boxX, boxMiddle.y()}, qRgb(0xe0, 0x40, 0x40)},
        {"the ellipse's inside", {round.number("cx"), round.number("cy")}, qRgb(0x30, 0x70, 0xc0)},
        {"the ellipse's edge",
         {round.number("cx") + round.number("rx"), round.number("cy")},
         qRgb(0xc0, 0x70, 0x00)},
    };
    for (const auto &s : samples) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(QColor(image.pixel(s.at.toPoint())).name().toStdString(),
                  QColor(s.colour).name().toStdString());
    }
}

// The sample metafile's drawing, pinned: the same pixels as libwmf drew them, in the
// metafile's own colours.
TEST(MetafileSvg, TheSampleMetafileKeepsItsColours) {
    const QImage image = render(svgOf(kvtest::sampleMetafile()));
    ASSERT_EQ(image.size(), QSize(48, 32));
    const struct {
        const char *name;
        QPoint at;
        QRgb colour;
    } samples[] = {
        {"the screen's frame", {3, 3}, qRgb(0x20, 0x50, 0xc0)},
        {"the screen's face", {24, 12}, qRgb(0xe0, 0xf0, 0xff)},
        {"the foot", {24, 29}, qRgb(0x80, 0x80, 0x80)},
        {"the lamp", {41, 29}, qRgb(0x00, 0xc0, 0x00)},
        {"the ground", {1, 30}, qRgba(0, 0, 0, 0)},
    };
    for (const auto &s : samples) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(QColor::fromRgba(image.pixel(s.at)).name(QColor::HexArgb).toStdString(),
                  QColor::fromRgba(s.colour).name(QColor::HexArgb).toStdString());
    }
}

// Windows never fills a polyline, but SVG fills what has no fill of its own in black.
TEST(MetafileSvg, AnOpenLineIsNotFilled) {
    MetafileWriter w(200, 200);
    w.select(w.pen(0x0050c0, 2));
    w.polyline({{20, 20}, {100, 180}, {180, 20}});
    const QByteArray bytes = svgOf(w.bytes());
    const SvgElement line = readSvg(bytes).named(QStringLiteral("polyline")).value(0);
    EXPECT_EQ(line.style(QStringLiteral("fill")), "none");
    const QImage image = render(bytes);
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 3)), 0)
        << "inside the V, between its strokes";
}
