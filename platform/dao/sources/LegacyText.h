// LegacyText.h - texts in the code pages of older files (CP850, CP437, Shift-JIS, ...)
// decoded to QString through the C library's iconv. Single-byte code pages are turned
// into a table once, so a field costs one pass; multi-byte ones go through iconv.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>

namespace dao {

class LegacyText {
public:
    // An iconv code page name; one the C library does not know falls back to Windows-1252.
    explicit LegacyText(const QByteArray &codePage);
    ~LegacyText();
    LegacyText(const LegacyText &) = delete;
    LegacyText &operator=(const LegacyText &) = delete;

    QByteArray codePage() const { return m_codePage; }
    // Bytes that the code page has no character for become U+FFFD.
    QString decode(const char *bytes, qsizetype length) const;
    QString decode(const QByteArray &bytes) const { return decode(bytes.constData(), bytes.size()); }

private:
    QString decodeMultiByte(const char *bytes, qsizetype length) const;

    QByteArray m_codePage;
    void *m_iconv = nullptr; // iconv_t, for multi-byte code pages only
    bool m_singleByte = false;
    std::array<char16_t, 256> m_table{};
};

} // namespace dao
