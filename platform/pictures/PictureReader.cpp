// PictureReader.cpp - pictures handed to the reader process and its answers read back.
#include "platform/pictures/PictureReader.h"

#include "platform/pictures/MetafileReader.h"
#include "platform/pictures/Picture.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <csignal>
#include <sys/resource.h>

namespace pictures {

namespace {

const QString kReaderName = QStringLiteral("kv_metafile_reader");

QStringList serveArguments(qint64 idleMilliseconds) {
    return {QStringLiteral("serve"), QString::number(idleMilliseconds)};
}

// The busy pointer while the window thread waits on the reader, put back however the wait
// ends. Only that thread may set it; a wait on another thread leaves it as it is.
class BusyPointer {
public:
    BusyPointer() {
        if (m_set)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyPointer() {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    const bool m_set = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
                       QThread::currentThread() == QCoreApplication::instance()->thread();
};

// The hard bound on processor time in seconds that a reader inherits from the program; -1
// for none.
qint64 hardProcessorBound() {
    rlimit bound{};
    if (getrlimit(RLIMIT_CPU, &bound) != 0 || bound.rlim_max == RLIM_INFINITY)
        return -1;
    return qint64(bound.rlim_max);
}

// Whether this thread draws pictures later (PictureFill.h).
thread_local bool t_drawsLater = false;

} // namespace

RefusalReason ReaderSignalRefusal(int signal, qint64 processorMilliseconds, qint64 boundSeconds) {
    // The kernel looks at processor time on its clock ticks: a reader ended at its hard
    // bound has spent about all of it.
    constexpr qint64 kBoundNearMilliseconds = 500;
    switch (signal) {
    case SIGXCPU:
        return RefusalReason::TookTooLong;
    case SIGKILL:
        if (boundSeconds >= 0 && processorMilliseconds >= boundSeconds * 1000 - kBoundNearMilliseconds)
            return RefusalReason::TookTooLong;
        return RefusalReason::ReaderEnded;
    // The reader's only pipe is its socket to the program: a hang-up, an interrupt, a quit
    // and a broken pipe come from outside, never from a drawing.
    case SIGTERM:
    case SIGHUP:
    case SIGINT:
    case SIGQUIT:
    case SIGPIPE:
        return RefusalReason::ReaderEnded;
    default:
        return RefusalReason::DrawingFailed;
    }
}

PictureReader &PictureReader::instance() {
    static PictureReader reader;
    return reader;
}

PictureReader::PictureReader()
    : m_reader(win::helperProgram(kReaderName), serveArguments(kIdleReaderMilliseconds)),
      m_laterReader(win::helperProgram(kReaderName), serveArguments(kIdleReaderMilliseconds)) {}

void PictureReader::setDrawsLater(bool later) {
    t_drawsLater = later;
}

void PictureReader::setMilliseconds(qint64 milliseconds) {
    m_milliseconds = milliseconds;
    m_waits.forget();
}

void PictureReader::setIdleMilliseconds(qint64 milliseconds) {
    m_reader.restartWith(serveArguments(milliseconds));
    m_laterReader.restartWith(serveArguments(milliseconds));
}

QImage PictureReader::draw(const drawing::Request &request, const QByteArray &bytes, const QString &what) {
    return answerTo(request, bytes, what).picture;
}

QSize PictureReader::size(drawing::Request request, const QByteArray &bytes, const QString &what) {
    request.asked = drawing::Asked::Size;
    return *answerTo(request, bytes, what).size;
}

drawing::Answer PictureReader::answerTo(const drawing::Request &request, const QByteArray &bytes,
                                        const QString &what) {
    if (size_t(bytes.size()) > metafile::kInputLimit)
        RaiseUnshowablePicture(what, RefusalReason::TooLarge,
                               QStringLiteral("it is larger than %1 MB").arg(metafile::kInputLimit >> 20));
    const QByteArray frame = drawing::encodeRequest(request, bytes);
    drawing::Answer answered;
    m_waits.wait(frame, what, m_milliseconds, [&](qint64 time, win::HelperAnswer &ended) {
        answered = ask(request, frame, what, time, ended);
    });
    return answered;
}

drawing::Answer PictureReader::ask(const drawing::Request &request, const QByteArray &frame,
                                   const QString &what, qint64 time, win::HelperAnswer &ended) {
    // The pixels (or a size) and the answer's few words around them.
    const qint64 pixelLimit =
        request.asked == drawing::Asked::Pixels ? qint64(request.allocationLimitMB) << 20 : 0;
    const qint64 answerLimit = pixelLimit + 4096;
    const win::HelperAnswer answer = [&] {
        const BusyPointer busy;
        return (t_drawsLater ? m_laterReader : m_reader).ask(frame, {time, answerLimit});
    }();
    ended = {answer.ending, answer.code, {}, answer.processorMilliseconds};
    switch (answer.ending) {
    case win::HelperAnswer::NotStarted:
        RaiseUnshowablePicture(
            what, RefusalReason::ReaderNotStarted,
            QStringLiteral("the picture reader %1 does not start").arg(win::helperProgram(kReaderName)));
    case win::HelperAnswer::TooLong:
        RaiseUnshowablePicture(what, RefusalReason::TookTooLong,
                               QStringLiteral("the picture reader did not finish within %1 ms").arg(time));
    case win::HelperAnswer::TooLarge:
        RaiseUnshowablePicture(what, RefusalReason::TooLarge,
                               QStringLiteral("its drawing grew past %1 MB").arg(request.allocationLimitMB));
    case win::HelperAnswer::Crashed:
        switch (const RefusalReason why = ReaderSignalRefusal(answer.code, answer.helperProcessorMilliseconds,
                                                              hardProcessorBound())) {
        case RefusalReason::TookTooLong: // a drawing that runs away
            RaiseUnshowablePicture(what, why,
                                   QStringLiteral("the picture reader used up its processor time on it"));
        case RefusalReason::ReaderEnded:
            RaiseUnshowablePicture(
                what, why,
                QStringLiteral("the picture reader was ended from outside (signal %1)").arg(answer.code));
        default:
            RaiseUnshowablePicture(
                what, why, QStringLiteral("the picture reader stopped on it (signal %1)").arg(answer.code));
        }
    case win::HelperAnswer::Ended:
        RaiseUnshowablePicture(
            what, RefusalReason::DrawingFailed,
            QStringLiteral("the picture reader ended on it (exit status %1)").arg(answer.code));
    case win::HelperAnswer::Answered:
        break;
    }
    const drawing::Answer drawn = drawing::decodeAnswer(answer.frame);
    if (drawn.refusal)
        RaiseUnshowablePicture(what, drawn.refusal->reason, drawn.refusal->detail);
    const bool answered = request.asked == drawing::Asked::Size
                              ? drawn.size.has_value()
                              : !drawn.picture.isNull() && drawn.picture.sizeInBytes() <= pixelLimit;
    if (!answered)
        RaiseUnshowablePicture(what, RefusalReason::DrawingFailed,
                               QStringLiteral("the picture reader's answer cannot be read"));
    return drawn;
}

} // namespace pictures
