// Gzip.cpp - gzip unpacked by zlib, block by block, so that a small file that claims a
// huge drawing is stopped at the bound rather than after it.
#include "platform/pictures/reader/Gzip.h"

#include <zlib.h>

namespace pictures::reader {

bool IsGzip(const QByteArray &bytes) {
    return bytes.startsWith("\x1f\x8b");
}

bool Gunzip(const QByteArray &packed, QByteArray &unpacked, qsizetype limit) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) // a gzip header and trailer
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    unpacked.clear();
    char block[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(block);
        stream.avail_out = sizeof block;
        status = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof block - stream.avail_out);
        if ((status != Z_OK && status != Z_STREAM_END) || unpacked.size() + produced > limit) {
            status = Z_DATA_ERROR;
            break;
        }
        unpacked.append(block, produced);
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

} // namespace pictures::reader
