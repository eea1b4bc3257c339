// TextFonts.h - whether the installed fonts can show a drawing's texts: Qt draws a letter
// that no font has as nothing, so that a label in a script without a font would leave its
// picture blank, with no word why.
#pragma once

#include <QByteArray>

namespace pictures::reader {

// The first letter of the texts of svg (the character data of its <text> elements) that
// no installed font has; 0 when every letter has a font. Spaces and controls need none.
char32_t LetterWithoutFont(const QByteArray &svg);

} // namespace pictures::reader
