// ReaderProtocol.h - what the source reader process (reader/) writes to its parent: frames
// of a tag byte, a 32-bit little-endian length and that many bytes. Shared by both sides;
// plain C++ so that the reader process needs no Qt.
//
//   'T' a table:   name, flags (32 bits: 1 system table, 2 unreadable), declared record
//                  count (32 bits), field count (16 bits), per field its name and type
//                  (8 bits, the engine's DataType)
//   'R' a record:  per field a value: kind (8 bits), then for a yes/no 1 byte, for a
//                  number or a date (an OLE day number) 8 bytes of a double, for a text
//                  its UTF-8 bytes as a name
//   'F' a failure: the engine's error number (16 bits) and the reader's own text
//   'Z' the end:   nothing; output without it means the reader stopped on the way
// A name or text is a 32-bit length and UTF-8 bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace dao::reader {

enum Tag : char { TagTable = 'T', TagRecord = 'R', TagFailure = 'F', TagEnd = 'Z' };
enum TableFlag : uint32_t { SystemTable = 1, UnreadableTable = 2 };
enum ValueKind : uint8_t { KindNull = 0, KindBool = 1, KindNumber = 2, KindDate = 3, KindText = 4 };

// Exit status of a reader that wrote its failure frame; a crash shows as a signal.
constexpr int ExitFailure = 3;

// Appends frames and their fields to a byte string.
class FrameBuilder {
public:
    void begin(Tag tag) {
        m_bytes.push_back(static_cast<char>(tag));
        m_lengthAt = m_bytes.size();
        u32(0);
    }
    // Writes the length of the frame begun last.
    void endFrame() {
        const uint32_t length = static_cast<uint32_t>(m_bytes.size() - m_lengthAt - 4);
        for (int i = 0; i < 4; ++i)
            m_bytes[m_lengthAt + i] = static_cast<char>(length >> (8 * i));
    }
    const std::string &bytes() const { return m_bytes; }
    void clear() { m_bytes.clear(); }

    void u8(uint8_t v) { m_bytes.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u32(static_cast<uint32_t>(bits));
        u32(static_cast<uint32_t>(bits >> 32));
    }
    void text(std::string_view s) {
        u32(static_cast<uint32_t>(s.size()));
        m_bytes.append(s);
    }

private:
    std::string m_bytes;
    size_t m_lengthAt = 0;
};

// Reads fields from one frame's bytes; any read past its end sets failed() and gives 0.
class FrameReader {
public:
    FrameReader(const char *data, size_t size) : m_data(data), m_size(size) {}

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_pos == m_size; }

    uint8_t u8() { return static_cast<uint8_t>(take(1) ? m_data[m_pos - 1] : 0); }
    uint16_t u16() {
        const uint16_t lo = u8();
        return static_cast<uint16_t>(lo | u8() << 8);
    }
    uint32_t u32() {
        const uint32_t lo = u16();
        return lo | static_cast<uint32_t>(u16()) << 16;
    }
    double f64() {
        const uint64_t lo = u32();
        const uint64_t bits = lo | static_cast<uint64_t>(u32()) << 32;
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    std::string_view text() {
        const uint32_t length = u32();
        if (!take(length))
            return {};
        return {m_data + m_pos - length, length};
    }

private:
    bool take(size_t n) {
        if (m_failed || n > m_size - m_pos) {
            m_failed = true;
            return false;
        }
        m_pos += n;
        return true;
    }
    const char *m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_failed = false;
};

} // namespace dao::reader
