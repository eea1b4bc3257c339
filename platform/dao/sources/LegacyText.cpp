/*
 * Decodes the bytes of older code pages to UTF-16. The constructor tries each byte from 0x80 up on
 * its own and so learns which way decode() takes: for a single-byte code page the table is enough
 * and the converter is closed at once, otherwise the converter stays open until the destructor and
 * decodeMultiByte() uses it. Text made only of bytes below 0x80 needs neither.
 */
#include "platform/dao/sources/LegacyText.h"

#include <cerrno>
#include <iconv.h>

namespace dao {

namespace {

constexpr char16_t Replacement = 0xfffd;
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

iconv_t openConverter(const QByteArray &codePage) {
    return iconv_open("UTF-16LE", codePage.constData());
}

// The character of one byte, or 0 when the byte starts a longer sequence or is invalid.
char16_t decodeByte(iconv_t cd, unsigned char byte, bool *incomplete) {
    // Clears any state that the byte tried before left in the converter.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    char16_t out[2] = {};
    char *inPtr = &in, *outPtr = reinterpret_cast<char *>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    // EINVAL means the input ended inside a sequence, so this byte starts a longer one. Other
    // errors leave the flag alone, so a code page with unassigned bytes still counts as
    // single-byte.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        *incomplete = *incomplete || errno == EINVAL;
        return Replacement;
    }
    // A table entry holds one UTF-16 unit; a result of none or of two becomes the replacement
    // character.
    return sizeof out - outLeft == 2 ? out[0] : Replacement;
}

} // namespace

LegacyText::LegacyText(const QByteArray &codePage) : m_codePage(codePage) {
    iconv_t cd = openConverter(m_codePage);
    if (cd == NoConverter) {
        // The member changes too, so codePage() reports the code page really in use.
        m_codePage = "CP1252";
        cd = openConverter(m_codePage);
    }
    bool incomplete = false;
    for (int b = 0; b < 256; ++b)
        m_table[b] =
            b < 0x80 ? static_cast<char16_t>(b) : decodeByte(cd, static_cast<unsigned char>(b), &incomplete);
    m_singleByte = !incomplete;
    if (m_singleByte)
        iconv_close(cd);
    else
        m_iconv = cd;
}

LegacyText::~LegacyText() {
    if (m_iconv)
        iconv_close(static_cast<iconv_t>(m_iconv));
}

QString LegacyText::decode(const char *bytes, qsizetype length) const {
    qsizetype ascii = 0;
    while (ascii < length && static_cast<unsigned char>(bytes[ascii]) < 0x80)
        ++ascii;
    if (ascii == length)
        return QString::fromLatin1(bytes, length);
    if (!m_singleByte)
        return decodeMultiByte(bytes, length);
    QString text(length, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < length; ++i)
        out[i] = m_table[static_cast<unsigned char>(bytes[i])];
    return text;
}

QString LegacyText::decodeMultiByte(const char *bytes, qsizetype length) const {
    iconv_t cd = static_cast<iconv_t>(m_iconv);
    // The converter is shared by all calls, so each one starts from its initial state.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QString text(length, Qt::Uninitialized); // never more characters than bytes
    char *in = const_cast<char *>(bytes);
    char *out = reinterpret_cast<char *>(text.data());
    size_t inLeft = static_cast<size_t>(length), outLeft = static_cast<size_t>(length) * 2;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG || outLeft < 2)
            break;
        // An invalid or cut sequence: one replacement character for its first byte.
        *reinterpret_cast<char16_t *>(out) = Replacement;
        out += 2;
        outLeft -= 2;
        // Only one byte is skipped, so a valid character right after a stray byte is still
        // decoded.
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Cuts the text to the units written: two double-byte characters reserve four units for their
    // four bytes and fill two.
    text.resize(reinterpret_cast<const QChar *>(out) - text.constData());
    return text;
}

} // namespace dao
