// TextAsXml.h - a metafile's text, bytes in the code page of its font's character set, as
// the character data of an SVG <text> element.
#pragma once

#include <string>
#include <string_view>

struct XmlText {
    std::string data;                 // UTF-8, escaped for XML
    bool whole = true;                // every byte converted
    bool endsInsideCharacter = false; // the bytes stop within a multi-byte character
};

// The code page (an iconv name) of a LOGFONT's character set; Windows-1252 for the symbol
// set and for sets Windows has no code page for.
const char *codePageOfCharset(unsigned charset);

// Reads outside input: the text's bytes, in the code page of charset. Bytes that do not
// convert become U+FFFD; characters XML 1.0 cannot hold are dropped.
XmlText xmlTextOf(std::string_view bytes, unsigned charset);
