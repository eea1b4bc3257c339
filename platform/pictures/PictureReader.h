// PictureReader.h - the one reader process of the program that draws pictures which need
// drawing (Windows metafiles, SVG drawings from outside) into pixels, under its bounds of
// time and memory: this program never draws such a drawing itself. The reader starts with
// the first such picture and serves picture after picture; one that crashes, hangs or
// oversteps on a picture is killed, that picture refused, and the next picture starts a
// fresh reader. An idle reader ends by itself, and with the program. A drawing it refused
// is not asked for again, and the drawings of one open wait at most one picture's time
// together (DrawingWaits.h). While the program's window thread waits on the reader, the
// busy pointer shows. Pictures drawn later (PictureFill.h) have a reader process of their
// own, so that the window's own drawings never wait behind them; the refusals are shared.
#pragma once

#include "platform/pictures/DrawingProtocol.h"
#include "platform/pictures/DrawingWaits.h"
#include "platform/win/ServingHelper.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>

namespace pictures {

// The whole time one picture may take, a reader's start included.
inline constexpr qint64 kDrawingMilliseconds = 15000;
// How long a reader waits for the next picture before it ends.
inline constexpr qint64 kIdleReaderMilliseconds = 5000;

// Why a drawing is refused whose reader the signal ended, the reader having spent
// processorMilliseconds in all (-1: not told) under a hard bound of boundSeconds on its
// processor time (less than 0: none). The reader's own bound is the drawing's time: its
// soft bound ends it by SIGXCPU, and the kernel ends it by SIGKILL at a hard bound it
// inherited. A SIGKILL or SIGTERM else, and a SIGHUP, SIGINT, SIGQUIT or SIGPIPE, came
// from outside (a kill, a hang-up, the machine short of memory), which leaves the picture
// sound; any other signal is a crash on the picture.
RefusalReason ReaderSignalRefusal(int signal, qint64 processorMilliseconds, qint64 boundSeconds);

class PictureReader {
public:
    // The program's reader.
    static PictureReader &instance();

    // The picture the request asks of bytes (outside input), drawn by the reader. Error
    // 481 (PictureError.h) naming `what` (a path, "The stored picture") when the reader refuses it, stops on
    // it, runs past its time, or would answer with more pixels than the request allows;
    // when it refused the same before; and when the drawings of its open have taken the
    // time of one picture already.
    QImage draw(const drawing::Request &request, const QByteArray &bytes, const QString &what);
    // The size draw would give the picture the request asks of bytes, which the reader finds
    // without drawing it (DrawingProtocol.h): empty when only drawing it would tell. Errors
    // as draw, for what refuses the picture before it is drawn.
    QSize size(drawing::Request request, const QByteArray &bytes, const QString &what);

    // Whether the calling thread draws pictures later: its drawings go to the later reader.
    static void setDrawsLater(bool later);
    // Ends what the later reader is drawing at once (the program is closing).
    void interruptLater() { m_laterReader.interrupt(); }

    // Tests shorten the time a picture may take, which forgets the refusals kept, and the
    // time a reader stays idle.
    qint64 milliseconds() const { return m_milliseconds; }
    void setMilliseconds(qint64 milliseconds);
    void setIdleMilliseconds(qint64 milliseconds);
    // The refusals kept and the opens' waits, for tests to check.
    DrawingWaits &waits() { return m_waits; }

private:
    PictureReader();
    // The reader's answer to the request of bytes, within the time its open leaves it.
    drawing::Answer answerTo(const drawing::Request &request, const QByteArray &bytes, const QString &what);
    // The answer asked of the reader within time; ended tells how its answer ended.
    drawing::Answer ask(const drawing::Request &request, const QByteArray &frame, const QString &what,
                        qint64 time, win::HelperAnswer &ended);

    win::ServingHelper m_reader;
    win::ServingHelper m_laterReader; // for the threads that draw later
    DrawingWaits m_waits;
    std::atomic<qint64> m_milliseconds{kDrawingMilliseconds};
};

} // namespace pictures
