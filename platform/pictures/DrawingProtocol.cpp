// DrawingProtocol.cpp - requests and answers about one picture, written and read back.
// Each side reads what the other wrote as untrusted: every length is checked.
#include "platform/pictures/DrawingProtocol.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace pictures::drawing {

namespace {

// Turns requests and answers into flat byte frames and back, keeping no state between calls. Each
// encoder writes its fixed fields first and the part of varying length last, so that part is
// simply what remains of the frame. The decoders compare the frame's size with the fixed part
// before at32 touches it, check sides and request fields while they are still unsigned, and only
// then cast them.
constexpr qsizetype kRequestHead = 7 * 4;
constexpr qsizetype kPictureHead = 1 + 2 * 4;
constexpr qsizetype kSizeAnswer = 1 + 2 * 4;
constexpr qsizetype kRefusalHead = 1 + 4;
constexpr qsizetype kMostDetail = 200; // characters of the reader's account kept
constexpr int kMostTwipsPerPixel = 1440;
constexpr int kMostAllocationMB = 4096;
constexpr int kMostFittedSide = 32767;
constexpr int kMostPixelsASide = 1 << 20;

void put32(QByteArray &out, quint32 value) {
    char word[4];
    qToLittleEndian(value, word);
    out.append(word, 4);
}

// Checks no bounds itself: the caller must know that at + 4 lies within the frame. The offset need
// not be aligned, as in answers, whose numbers start at byte 1.
quint32 at32(const QByteArray &frame, qsizetype at) {
    return qFromLittleEndian<quint32>(frame.constData() + at);
}

// Both bounds must be zero or more, since they are compared as unsigned. A negative int written by
// put32 comes back huge and fails: -1 arrives as 4294967295.
bool within(quint32 value, int low, int high) {
    return value >= quint32(low) && value <= quint32(high);
}

} // namespace

QByteArray encodeRequest(const Request &request, const QByteArray &bytes) {
    QByteArray out;
    out.reserve(kRequestHead + bytes.size());
    put32(out, quint32(request.kind));
    put32(out, quint32(request.twipsPerPixelX));
    put32(out, quint32(request.twipsPerPixelY));
    put32(out, quint32(request.allocationLimitMB));
    put32(out, quint32(request.fittedSide));
    put32(out, request.ground);
    put32(out, quint32(request.asked));
    out.append(bytes);
    return out;
}

bool decodeRequest(const QByteArray &frame, Request &request, QByteArray &bytes) {
    if (frame.size() < kRequestHead)
        return false;
    const quint32 kind = at32(frame, 0), twipsX = at32(frame, 4), twipsY = at32(frame, 8),
                  limit = at32(frame, 12), side = at32(frame, 16), asked = at32(frame, 24);
    // The enumerators of Kind (1, 2) and Asked (0, 1) have no gaps, so a range check is enough
    // before the casts below. On false, request and bytes are left as they were.
    if (!within(kind, int(Kind::Metafile), int(Kind::Svg)) || !within(twipsX, 1, kMostTwipsPerPixel) ||
        !within(twipsY, 1, kMostTwipsPerPixel) || !within(limit, 1, kMostAllocationMB) ||
        !within(side, 0, kMostFittedSide) || !within(asked, int(Asked::Pixels), int(Asked::Size)))
        return false;
    // The values follow the order of Request's members. The ground is taken unchecked, as any 32
    // bits make a colour.
    request = {Kind(kind), int(twipsX), int(twipsY), int(limit), int(side), at32(frame, 20), Asked(asked)};
    bytes = frame.mid(kRequestHead);
    return true;
}

QByteArray encodePicture(const QImage &picture) {
    // Fixes four bytes a pixel, which row and decodeAnswer both count on. A null picture is
    // written as 0 x 0, which decodeAnswer takes for no picture.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qsizetype row = qsizetype(pixels.width()) * 4;
    QByteArray out;
    out.reserve(kPictureHead + row * pixels.height());
    out.append('P');
    put32(out, quint32(pixels.width()));
    put32(out, quint32(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y)
        out.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), row);
    return out;
}

QByteArray encodeSize(const QSize &size) {
    QByteArray out(1, 'S');
    // An invalid QSize is -1 by -1; raised to 0 x 0, it is what decodeAnswer turns back into
    // QSize().
    put32(out, quint32(std::max(size.width(), 0)));
    put32(out, quint32(std::max(size.height(), 0)));
    return out;
}

QByteArray encodeRefusal(const Refusal &refusal) {
    QByteArray out(1, 'R');
    put32(out, quint32(refusal.reason));
    out.append(refusal.detail.toUtf8());
    return out;
}

Answer decodeAnswer(const QByteArray &frame) {
    Answer answer;
    if (frame.startsWith('R')) {
        // The account is cut after it is decoded, so the cut counts UTF-16 units and cannot split
        // a UTF-8 sequence. A frame of exactly five bytes gives an empty account.
        if (frame.size() >= kRefusalHead)
            answer.refusal = Refusal{RefusalReason(at32(frame, 1)),
                                     QString::fromUtf8(frame.mid(kRefusalHead)).left(kMostDetail)};
        return answer;
    }
    if (frame.startsWith('S')) {
        if (frame.size() != kSizeAnswer)
            return answer;
        const quint32 width = at32(frame, 1), height = at32(frame, 5);
        // 0 x 0 sets the optional to an invalid size, which differs from leaving it unset. A frame
        // of 0 x 5 fits neither case and counts as unreadable.
        if (width == 0 && height == 0)
            answer.size = QSize();
        else if (within(width, 1, kMostPixelsASide) && within(height, 1, kMostPixelsASide))
            answer.size = QSize(int(width), int(height));
        return answer;
    }
    if (!frame.startsWith('P') || frame.size() < kPictureHead)
        return answer;
    const quint32 width = at32(frame, 1), height = at32(frame, 5);
    // The sides are checked first, which keeps the product within 2^42 for a 64-bit qsizetype. The
    // length must match exactly: 3 x 2 pixels need 24 bytes after the head, a frame of 33.
    if (!within(width, 1, kMostPixelsASide) || !within(height, 1, kMostPixelsASide) ||
        frame.size() - kPictureHead != qsizetype(width) * height * 4)
        return answer;
    QImage picture(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    // QImage is null when its memory cannot be had; scanLine must not be written to then.
    if (picture.isNull())
        return answer;
    const qsizetype row = qsizetype(width) * 4;
    for (int y = 0; y < int(height); ++y)
        std::memcpy(picture.scanLine(y), frame.constData() + kPictureHead + y * row, size_t(row));
    answer.picture = picture;
    return answer;
}

} // namespace pictures::drawing
