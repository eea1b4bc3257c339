// TextFonts.cpp - the letters of a drawing's texts against the letters of the installed
// fonts, as fontconfig knows them.
#include "platform/pictures/reader/TextFonts.h"

#include <QChar>
#include <QString>
#include <QXmlStreamReader>
#include <fontconfig/fontconfig.h>

namespace pictures::reader {

namespace {

// Every letter of every installed font, read once a reader process: fonts are not
// installed while a reader runs.
const FcCharSet *installedLetters() {
    static FcCharSet *const letters = [] {
        FcCharSet *all = FcCharSetCreate();
        FcPattern *any = FcPatternCreate();
        FcObjectSet *wanted = FcObjectSetBuild(FC_CHARSET, nullptr);
        if (FcFontSet *fonts = FcFontList(nullptr, any, wanted)) {
            for (int i = 0; i < fonts->nfont; ++i) {
                FcCharSet *letters = nullptr;
                if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &letters) == FcResultMatch)
                    FcCharSetMerge(all, letters, nullptr);
            }
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(wanted);
        FcPatternDestroy(any);
        return all;
    }();
    return letters;
}

// Whether a character shows no glyph of its own: spaces, line ends, controls, marks of
// format.
bool needsNoFont(char32_t letter) {
    switch (QChar::category(letter)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

} // namespace

char32_t LetterWithoutFont(const QByteArray &svg) {
    QXmlStreamReader xml(svg);
    int inText = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            inText += xml.name() == QLatin1String("text");
            break;
        case QXmlStreamReader::EndElement:
            inText -= inText > 0 && xml.name() == QLatin1String("text");
            break;
        case QXmlStreamReader::Characters:
            if (inText > 0)
                for (const char32_t letter : xml.text().toString().toUcs4())
                    if (!needsNoFont(letter) && !FcCharSetHasChar(installedLetters(), letter))
                        return letter;
            break;
        default:
            break;
        }
    }
    return 0;
}

} // namespace pictures::reader
