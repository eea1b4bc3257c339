// TextAsXml.cpp - code pages decoded by the C library's iconv, written as escaped UTF-8.
#include "platform/pictures/reader/TextAsXml.h"

#include <cerrno>
#include <iconv.h>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// XML 1.0's Char production.
bool xmlCanHold(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(std::string &out, char32_t c) {
    const auto byte = [&out](char32_t bits) { out += static_cast<char>(bits); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | c >> 6);
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | c >> 12);
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | c >> 18);
        byte(0x80 | (c >> 12 & 0x3F));
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

void appendXml(std::string &out, char32_t c) {
    switch (c) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '"':
        out += "&quot;";
        break;
    case '\'':
        out += "&apos;";
        break;
    default:
        if (xmlCanHold(c))
            appendUtf8(out, c);
    }
}

// Appends what iconv wrote into block (UTF-32LE) up to end.
void appendDecoded(XmlText &text, const unsigned char *block, const char *end) {
    for (const auto *p = block; p + 4 <= reinterpret_cast<const unsigned char *>(end); p += 4)
        appendXml(text.data,
                  char32_t(p[0]) | char32_t(p[1]) << 8 | char32_t(p[2]) << 16 | char32_t(p[3]) << 24);
}

// A code page that joins a letter with the marks after it (Hebrew, Vietnamese) holds the
// letter back until the next byte comes; with no next byte, it gives the letter out here.
// The converter is back in its first state.
void giveOutHeldBack(iconv_t cd, XmlText &text) {
    unsigned char block[64];
    char *out = reinterpret_cast<char *>(block);
    size_t outLeft = sizeof block;
    iconv(cd, nullptr, nullptr, &out, &outLeft);
    appendDecoded(text, block, out);
}

} // namespace

const char *codePageOfCharset(unsigned charset) {
    static constexpr struct {
        unsigned charset;
        const char *codePage;
    } codePages[] = {
        {77, "MACINTOSH"}, // Mac (Roman)
        {128, "CP932"},    // Shift-JIS
        {129, "CP949"},    // Hangeul
        {130, "JOHAB"},    // Johab
        {134, "CP936"},    // GB2312
        {136, "CP950"},    // Big5
        {161, "CP1253"},   // Greek
        {162, "CP1254"},   // Turkish
        {163, "CP1258"},   // Vietnamese
        {177, "CP1255"},   // Hebrew
        {178, "CP1256"},   // Arabic
        {186, "CP1257"},   // Baltic
        {204, "CP1251"},   // Russian
        {222, "CP874"},    // Thai
        {238, "CP1250"},   // Eastern Europe
        {255, "CP437"},    // OEM
    };
    for (const auto &page : codePages)
        if (page.charset == charset)
            return page.codePage;
    return "CP1252"; // ANSI, default, symbol and the rest
}

XmlText xmlTextOf(std::string_view bytes, unsigned charset) {
    XmlText text;
    iconv_t cd = iconv_open("UTF-32LE", codePageOfCharset(charset));
    if (cd == reinterpret_cast<iconv_t>(-1)) { // the C library lacks the code page
        for (unsigned char byte : bytes) {
            text.whole = text.whole && byte < 0x80;
            appendXml(text.data, byte < 0x80 ? byte : kReplacement);
        }
        return text;
    }
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = bytes.size();
    unsigned char block[1024];
    while (inLeft > 0) {
        char *out = reinterpret_cast<char *>(block);
        size_t outLeft = sizeof block;
        const size_t done = iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        appendDecoded(text, block, out);
        if (done != size_t(-1) || error == E2BIG)
            continue;
        // An invalid sequence, or one that the end cuts short: one replacement character for
        // its first byte, after what the code page held back.
        giveOutHeldBack(cd, text);
        text.whole = false;
        text.endsInsideCharacter = error == EINVAL;
        appendXml(text.data, kReplacement);
        ++in;
        --inLeft;
    }
    giveOutHeldBack(cd, text);
    iconv_close(cd);
    return text;
}
