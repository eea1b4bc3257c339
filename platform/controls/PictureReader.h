// PictureReader.h - the one reader process of the program that draws pictures which need
// drawing (Windows metafiles, SVG drawings from outside) into pixels, under its bounds of
// time and memory: this program never draws such a drawing itself. The reader starts with
// the first such picture and serves picture after picture; one that crashes, hangs or
// oversteps on a picture is killed, that picture refused, and the next picture starts a
// fresh reader. An idle reader ends by itself, and with the program.
#pragma once

#include "platform/controls/DrawingProtocol.h"
#include "platform/win/ServingHelper.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <atomic>

namespace controls {

// The whole time one picture may take, a reader's start included.
inline constexpr qint64 kDrawingMilliseconds = 15000;
// How long a reader waits for the next picture before it ends.
inline constexpr qint64 kIdleReaderMilliseconds = 5000;

class PictureReader {
public:
    // The program's reader.
    static PictureReader &instance();

    // The picture the request asks of bytes (outside input), drawn by the reader. Error
    // 481 (PictureError.h) naming `what` (a path, "The stored picture") when the reader
    // refuses it, stops on it, runs past its time, or would answer with more pixels than
    // the request allows.
    QImage draw(const drawing::Request &request, const QByteArray &bytes, const QString &what);

    // Tests shorten the time a picture may take and the time a reader stays idle.
    qint64 milliseconds() const { return m_milliseconds; }
    void setMilliseconds(qint64 milliseconds) { m_milliseconds = milliseconds; }
    void setIdleMilliseconds(qint64 milliseconds);

private:
    PictureReader();

    win::ServingHelper m_reader;
    std::atomic<qint64> m_milliseconds{kDrawingMilliseconds};
};

} // namespace controls
