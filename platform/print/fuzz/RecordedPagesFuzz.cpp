// RecordedPagesFuzz.cpp - fuzz target: texts of any content in any font, size and style
// recorded on the print surface's pages with the glyphs they were laid out in, then
// painted again on an image and written to a PDF page. The input is one command a line:
//   font NAME | size POINTS | bold | italic | underline | color RGB | at X Y |
//   text TEXT | para TEXT | page
// where "\n" and "\t" in a TEXT stand for a line end and a tab.
#include "platform/print/PrintSurface.h"
#include "platform/vb/VbError.h"
#include "testing/fuzz/FuzzInput.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Pages painted again, at most: each is an image and the first a PDF page.
constexpr int kMostPagesPainted = 4;

QString unescaped(QString text) {
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    return text;
}

void run(print::PrintSurface &surface, const QByteArray &input) {
    surface.StartDoc();
    for (const QByteArray &raw : input.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QString command = line.section(u' ', 0, 0);
        const QString rest = line.section(u' ', 1);
        if (command == QLatin1String("font")) {
            surface.setFontName(rest);
        } else if (command == QLatin1String("size")) {
            surface.setFontSize(rest.toDouble());
        } else if (command == QLatin1String("bold")) {
            surface.setFontBold(!surface.textFont().bold());
        } else if (command == QLatin1String("italic")) {
            surface.setFontItalic(!surface.textFont().italic());
        } else if (command == QLatin1String("underline")) {
            surface.setFontUnderline(!surface.textFont().underline());
        } else if (command == QLatin1String("color")) {
            surface.setTextColor(QColor::fromRgb(rest.toUInt(nullptr, 16)));
        } else if (command == QLatin1String("at")) {
            surface.setCurrentX(rest.section(u' ', 0, 0).toDouble());
            surface.setCurrentY(rest.section(u' ', 1, 1).toDouble());
        } else if (command == QLatin1String("text")) {
            surface.printText(unescaped(rest));
        } else if (command == QLatin1String("para")) {
            surface.printParagraph(unescaped(rest));
        } else if (command == QLatin1String("page")) {
            surface.NewPage();
        }
    }
    surface.EndDoc();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare(true);
    print::PrintSurface surface;
    surface.setPreviewMode(true); // painted below, not printed
    try {
        run(surface, kvfuzz::bytesOf(data, size));
    } catch (const vb::VbError &) {
        return 0; // refused with the surface's own error
    }
    const print::RecordedDocument &document = surface.document();
    const int pages = std::min(document.pageCount(), kMostPagesPainted);
    for (int page = 0; page < pages; ++page) {
        (void)document.pageBytes(page);
        constexpr double kPixelsPerTwip = 0.02;
        QImage image(256, 330, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        document.replay(page, painter, kPixelsPerTwip);
    }
    if (pages > 0) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        try {
            surface.printTo(writer, 1, 1);
        } catch (const vb::VbError &) {
        }
    }
    return 0;
}
